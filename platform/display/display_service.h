// What a display service does: present the framebuffer and deliver keys.
// It never changes a pixel. One service is chosen by ScreenOpen (CGAGRAPH).
#pragma once
#include "platform/kit/framebuffer.h"

constexpr int KeyEndOfInput = -1;  // window closed, Ctrl-C, key script ended

struct DisplayService {
  const char* name;
  bool (*start)();                      // false: the service cannot start
  void (*stop)();                       // gives the display back
  void (*present)(const Framebuffer&);  // shows the screen as it stands
  int (*waitKey)();                     // a key word, or KeyEndOfInput
  void (*sleepMs)(unsigned milliseconds);  // sleeps; keys pressed are kept
};

const DisplayService& HeadlessDisplay();
const DisplayService& TerminalDisplay();
const DisplayService& WindowDisplay();
