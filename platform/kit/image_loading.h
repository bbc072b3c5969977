// The two image loaders: monochrome PCX files and raw image records.
#pragma once
#include "platform/kit/drawing.h"  // ImageRecord

// Reads a one-plane, one-bit, run-length encoded PCX file into an image
// record. Keep flag 0 inverts every image byte, so that the black of a PCX
// palette becomes ink. None when the file cannot be opened, is shorter than
// its 128-byte header, holds a run marker with a count of 0, is 65,536
// pixels wide or high, or would give a record larger than 65,535 bytes.
constexpr int PcxInvertBytes = 0;  // keep flags
constexpr int PcxKeepBytes = 1;
ImageRecord LoadPcxImage(const char* fileName, int keepFlag);

// Reads a raw image file, one image record byte for byte, without looking at
// any of its fields. None when the file cannot be opened or read whole, is
// not a regular file, or is larger than 65,535 bytes.
ImageRecord LoadImageFile(const char* fileName);
