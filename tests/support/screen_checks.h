// Reading snapshots and comparing screen areas, for tests of what the
// programs draw. Each check is a GoogleTest assertion result: on failure its
// message names the first wrong pixel and what was expected and found, and
// the expected and the found screen are written as PBM files into the
// test's output folder (ScreenCheckOutputFolder), so that a broken screen
// can be looked at.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/base/framebuffer.h"

// Reads a binary PBM (P4) of 640 x 200; false when it is not one.
bool ReadPbmSnapshot(const std::string& path, Framebuffer& screen);

// Succeeds when the cells of `text` drawn at (x, y) in `font` look in
// `screen` exactly as the kit draws that text on a blank screen. On failure
// the message also reads the cells back as the font's characters.
::testing::AssertionResult AreaShowsText(const Framebuffer& screen, int x, int y, int font,
                                         const char* text);

// Succeeds when every pixel of the rectangle (both corners included) is `ink`.
::testing::AssertionResult AreaIs(const Framebuffer& screen, int x1, int y1, int x2, int y2,
                                  bool ink);

// Succeeds when both screens are the same pixel for pixel; `expected` first.
::testing::AssertionResult SameScreen(const Framebuffer& expected, const Framebuffer& found);

// Where the current test's pictures go: build/ci/test-output/SUITE/TEST
// (characters other than letters, digits, '_' and '-' made '_').
std::string ScreenCheckOutputFolder();
