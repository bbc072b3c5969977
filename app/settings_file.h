// kalvex.cfg as kalvex and kalvlog take it: loaded, with a notice for the
// user when it was refused or read only in part.
#pragma once

// The settings file, in the working folder.
constexpr const char* SettingsFileName = "kalvex.cfg";

// SettingsLoad of SettingsFileName; the notice waits until the display is given
// back, so that it does not spoil the screen.
void LoadSettingsFile();
