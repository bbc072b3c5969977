// The life of the display: opening and closing the screen, keys and waits.
// The display service that presents the framebuffer is chosen once per run
// (CGAGRAPH) and started again by each ScreenOpen after a ScreenClose.
#pragma once
#include <cstdint>

#include "files/failure.h"

// 0 when no display service can be had; otherwise a blank screen with ink 1,
// rule replace and FontMedium. Checks the platform's environment first.
constexpr int ScreenGraphicsMode = 1;  // the one flag ScreenOpen and ScreenClose take
int ScreenOpen(int flag);
// Why the last ScreenOpen gave 0: a Display kind of failure naming the
// service asked for, to be taken right after it, as errno is after a failed
// call.
Failure ScreenOpenFailure();
// Gives the display back (and writes PAL_SNAPSHOT when it is set, as every
// other end of the program with a screen does).
void ScreenClose(int flag);
// Gives the display back, writes "Fatal error: %s\n" to stderr and exits.
[[noreturn]] void FailAndExit(const char* text, int exitCode);
// The status with which exhausted memory ends the program, after "Fatal
// error: PalMemFail: Out of memory !".
constexpr int OutOfMemoryExitStatus = 99;

// The palmtop's 16-bit key word (platform/display/keys.h). Ends the program,
// display given back and nothing saved, when the user closes the window,
// presses Ctrl-C or the key script ends.
uint16_t NextKey();
// False when the screen goes nowhere a person sees it: headless without
// PAL_SNAPSHOT.
bool ScreenIsSeen();
// Sleeps n div 55 ticks of 55 ms; keys pressed meanwhile are kept. Ends the
// program as NextKey does when the user ends it before or during the wait.
void PauseMs(uint16_t milliseconds);
