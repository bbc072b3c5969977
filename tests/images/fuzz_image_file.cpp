#include "tests/images/fuzz_image_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// One file for the whole run, in memory where possible: on disk the writes
// alone would cost more than the loading.
const std::string& FuzzImagePath() {
  static const std::string path = [] {
    char inMemory[] = "/dev/shm/fuzz_image_XXXXXX";
    char onDisk[] = "/tmp/fuzz_image_XXXXXX";
    int fd = mkstemp(inMemory);
    const char* name = inMemory;
    if (fd < 0) {
      fd = mkstemp(onDisk);
      name = onDisk;
    }
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  return path;
}
}  // namespace

const char* WriteFuzzImageFile(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(FuzzImagePath().c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return FuzzImagePath().c_str();
}

void DrawEverywhere(const ImageRecord& image) {
  if (image.size() < 8) {
    DrawImageAt(0, 0, 0, image);
    return;
  }
  // The rows the block holds, at most as many as the header says.
  const int width = image[4] | image[5] << 8;
  const int rowBytes = (width + 7) / 8;
  const int held = rowBytes == 0 ? 0 : static_cast<int>((image.size() - 8) / rowBytes);
  const int rows = std::min(held, image[6] | image[7] << 8);
  // Over the right and bottom edges, its far corner over the top-left
  // corner, on the last pixel, and wholly beside the screen. A few pixels
  // land on the screen each time, so that a large image costs no more to
  // draw than a small one: the clipping, not the copying, is what can fail.
  const int places[][2] = {{630, 190}, {10 - width, 10 - rows}, {639, 199}, {-70000, 3}};
  for (const auto& place : places) DrawImageAt(place[0], place[1], 0, image);
}
