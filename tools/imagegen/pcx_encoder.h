// Writes a bitmap as a monochrome PCX file: one plane, one bit per pixel,
// run-length encoded, with a black-and-white palette.
#pragma once
#include <string>

#include "tools/imagegen/bitmap.h"

// The program loads PCX files inverted, so ink is written as a 0 bit (black
// in the palette) and background as a 1 bit (white); padding bits and bytes
// are background. Runs stay within a row, and the data ends with the last
// byte of the last row.
std::string EncodePcx(const Bitmap& bitmap);
