/*
 * Shares one screen through a function-local static, zero-filled on first call.
 */
#include "platform/base/framebuffer.h"

Framebuffer& TheFramebuffer() {
  static Framebuffer screen;
  return screen;
}
