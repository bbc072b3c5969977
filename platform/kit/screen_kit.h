// The screen kit: the palmtop's graphics kit rebuilt on Linux.
//
// Principles: one 640 x 200 one-bit framebuffer (framebuffer.h) is the
// screen, and every drawing operation works on it alone; a display service
// (platform/display) only presents it and delivers keys, and presenting
// changes no pixel. The drawing state (ink, rule, font, fill pattern) is the
// kit's, as on the palmtop.
//
// Interface: drawing.h (state, pixels, boxes, text, images), windows.h
// (windows and the key bar), screen_session.h (open, close, keys, waits);
// beside them image_loading.h (PCX and raw image files), snapshot.h,
// later_notices.h, kit_allocator.h and command_interpreter.h.
//
// May call: platform/display (display_service.h, display_choice.h) and
// platform/port (environment_check.h) for the start-up check.
// Called by: the programs, platform/dialog, and the display services for
// the framebuffer and snapshots.
#pragma once
#include "platform/kit/drawing.h"
#include "platform/kit/screen_session.h"
#include "platform/kit/windows.h"
