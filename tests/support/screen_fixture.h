// A blank screen and the drawing state ScreenOpen leaves, for each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/kit/drawing.h"
#include "platform/base/framebuffer.h"

class BlankScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    TheFramebuffer() = Framebuffer{};
    ResetDrawingState();
  }
  static bool Ink(int x, int y) { return PixelIsInk(TheFramebuffer(), x, y); }
  static int CountInk(int x1, int y1, int x2, int y2) {
    int count = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) count += Ink(x, y);
    return count;
  }
  static int CountAllInk() { return CountInk(0, 0, ScreenWidth - 1, ScreenHeight - 1); }
  static void FillScreen(uint8_t byte) { std::memset(TheFramebuffer().bits, byte, sizeof TheFramebuffer().bits); }
  // A screen full of detail, so every pixel drawn over can be told apart.
  static void DrawBusyScreen() {
    uint32_t seed = 12345;
    for (auto& row : TheFramebuffer().bits)
      for (uint8_t& byte : row) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(seed >> 16);
      }
  }
  // Ink of the screen-aligned checker: rows with even y 55h, odd y AAh.
  static bool CheckerInk(int x, int y) { return ((y & 1) == 0) == ((x & 1) == 1); }
};
