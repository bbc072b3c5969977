// The start-up that kalvex and kalvlog share: the screen, the pictures and
// the main screen drawn before any reading.
#pragma once
#include "app/app_state.h"

extern const char* const MainKeyLabels[10];

// Opens the screen; ends the program when no display service can be had.
void OpenScreenOrFail();
// The title, thermometer and low-battery pictures; a missing one stays empty.
void LoadScreenImages(ScreenImages& images);
// Key bar, title and thermometer pictures, and the label "Temperature:".
void DrawStartScreen(const ScreenImages& images);
// Draws an image unless its file was missing or unreadable.
void DrawImageIfAny(int x, int y, const ImageRecord& image);
