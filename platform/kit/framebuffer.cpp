/*
 * Hands out the single framebuffer, created on first use and shared.
 */
#include "platform/kit/framebuffer.h"

Framebuffer& TheFramebuffer() {
  static Framebuffer screen;
  return screen;
}
