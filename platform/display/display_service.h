// The display services: what stands in for the palmtop's screen and keyboard.
//
// Principles: a service presents the kit's framebuffer and delivers keys; it
// never changes a pixel. Three services share one table shape: the window
// (SDL2, opened at run time), the terminal (braille cells) and headless (a
// key script on standard input). One is chosen per run from CGAGRAPH
// (display_choice.h). Every service turns keys into the palmtop's key words
// through keys.h, and an interactive one keeps them in a key queue.
//
// Interface: this table, screen_session.h (open, close, keys, waits) and
// keys.h; the services, their choice and their helpers are in private/.
// May call: platform/base (framebuffer, snapshot, kept notices, clock,
// ending signals), the kit's drawing state, platform/port's start-up check
// of the environment (environment_check.h) and files/failure.h.
// Called by: the programs and platform/dialog, through screen_session.h.
#pragma once
#include "files/failure.h"
#include "platform/base/framebuffer.h"

constexpr int KeyEndOfInput = -1;  // window closed, Ctrl-C, key script ended

struct DisplayService {
  const char* name;  // the CGAGRAPH value that chooses it
  // Takes the display (again after a stop): nothing failed, or why the
  // service cannot start here (a Display kind of failure; the choice names
  // the service). Keys kept by an interactive service outlive a stop.
  Failure (*start)();
  // Gives the display back as it was found; harmless when not started.
  void (*stop)();
  // Shows the screen as it stands; changes no pixel of it.
  void (*present)(const Framebuffer& screen);
  // The next key word, waiting for one; KeyEndOfInput once the user ended
  // the program (window closed, Ctrl-C) or the key script ended.
  int (*waitKey)();
  // Sleeps that long with the display kept drawn; keys pressed are kept.
  // False, cut short, once the user asked to end as for KeyEndOfInput: a
  // series stops within its wait. 0 ms takes in what came and returns.
  bool (*sleepMs)(unsigned milliseconds);
};

const DisplayService& HeadlessDisplay();
const DisplayService& TerminalDisplay();
const DisplayService& WindowDisplay();
