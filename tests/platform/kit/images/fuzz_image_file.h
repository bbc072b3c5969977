// What both image fuzz targets share: the input as a file, and drawing a
// loaded image at places on and off the screen.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/kit/screen_kit.h"

// The input written to a file in memory (/dev/shm where there is one);
// returns its path.
const char* WriteFuzzImageFile(const uint8_t* data, size_t size);
void DrawEverywhere(const ImageRecord& image);
