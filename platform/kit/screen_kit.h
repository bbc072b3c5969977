// The screen kit: the operations the programs draw and read keys with.
// One 640 x 200 one-bit framebuffer (framebuffer.h) holds the screen; a
// display service (display_service.h) only presents it and delivers keys.
#pragma once
#include <cstdint>
#include <vector>

// Font codes: high byte the cell width, low byte the cell height.
constexpr int FontLarge = 0x100C;   // 16 x 12
constexpr int FontMedium = 0x0A0B;  // 10 x 11
constexpr int FontSmall = 0x0808;   // 8 x 8

// WindowOpen flags besides the frame thickness in bits 0..3.
constexpr int WindowShadow = 0x10;
constexpr int WindowSmallTitle = 0x20;
constexpr int WindowSaveUnder = 0x40;

// A monochrome image as the kit takes it, little-endian: the 16-bit words
// 1, 1, width, height, then the rows, each (width + 7) / 8 bytes, most
// significant bit leftmost, 1 = ink. An empty block stands for no image.
using ImageRecord = std::vector<uint8_t>;

// 0 when no display service can be had; otherwise a blank screen with ink 1,
// rule replace and FontMedium. Checks the platform's environment first.
int ScreenOpen(int flag);
// Gives the display back (and writes PAL_SNAPSHOT when it is set).
void ScreenClose(int flag);
// Gives the display back, writes "Fatal error: %s\n" to stderr and exits.
[[noreturn]] void FailAndExit(const char* text, int exitCode);

void UseFont(int fontCode);
void SetInk(int colour);
void DrawTextAt(int x, int y, const char* text);
// Style 0 outline, 1 solid, 2 the current fill pattern; both corners included.
void FillBox(int x1, int y1, int x2, int y2, int style);
void EraseBox(int x1, int y1, int x2, int y2, int colour);
void DrawImageAt(int x, int y, int rule, const ImageRecord& image);
// Ten labels, F1 first; nullptr or "" leaves a box plain.
void ShowKeyBar(const char* const labels[10]);

// The palmtop's 16-bit key word (keys.h). Ends the program, display given
// back and nothing saved, when the user closes the window, presses Ctrl-C or
// the key script ends.
uint16_t NextKey();
// Sleeps n div 55 ticks of 55 ms; keys pressed meanwhile are kept.
void PauseMs(uint16_t milliseconds);

int WindowOpen(int flags, int x1, int y1, int x2, int y2, const char* title);
void WindowText(int window, int x, int y, const char* text);
void WindowClose(int window);
