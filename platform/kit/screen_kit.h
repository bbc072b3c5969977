// The screen kit: the palmtop's graphics kit rebuilt on Linux.
//
// Principles: one 640 x 200 one-bit framebuffer (framebuffer.h) is the
// screen, and every drawing operation works on it alone; a display service
// (platform/display) only presents it and delivers keys, and presenting
// changes no pixel. The drawing state (ink, rule, font, fill pattern) is the
// kit's, as on the palmtop.
//
// Interface: drawing.h (state, pixels, boxes, text, images), windows.h
// (windows and the key bar); beside them image_loading.h (PCX and raw image
// files) and command_interpreter.h. Opening and closing the screen, keys and
// waits are the display's (platform/display/screen_session.h).
//
// May call: platform/base (the framebuffer, the ending signals).
// Called by: the programs, platform/dialog, and the display's screen session.
#pragma once
#include "platform/kit/drawing.h"
#include "platform/kit/windows.h"
