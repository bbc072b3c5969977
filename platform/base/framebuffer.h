// The one screen every drawing operation works on.
#pragma once
#include <cstdint>

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 200;
constexpr int ScreenRowBytes = ScreenWidth / 8;

// Row-major, most significant bit leftmost, bit 1 = ink.
struct Framebuffer {
  uint8_t bits[ScreenHeight][ScreenRowBytes];
};

Framebuffer& TheFramebuffer();

inline bool PixelIsInk(const Framebuffer& screen, int x, int y) {
  return (screen.bits[y][x >> 3] >> (7 - (x & 7))) & 1;
}
