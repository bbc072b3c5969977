#include "tests/platform/kit/images/fuzz_image_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/kit/private/image_extent.h"

namespace {
// One file for the whole run, in memory where possible: on disk the writes
// alone would cost more than the loading. Removed when the run ends
// normally; a finding ends it at once, and the file stays.
char fuzzImagePath[64];

void RemoveFuzzImageFile() { unlink(fuzzImagePath); }

const char* FuzzImagePath() {
  if (fuzzImagePath[0] != '\0') return fuzzImagePath;
  for (const char* pattern : {"/dev/shm/fuzz_image_XXXXXX", "/tmp/fuzz_image_XXXXXX"}) {
    std::snprintf(fuzzImagePath, sizeof fuzzImagePath, "%s", pattern);
    const int fd = mkstemp(fuzzImagePath);
    if (fd < 0) continue;
    close(fd);
    std::atexit(RemoveFuzzImageFile);
    return fuzzImagePath;
  }
  std::abort();
}
}  // namespace

const char* WriteFuzzImageFile(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(FuzzImagePath(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return FuzzImagePath();
}

void DrawEverywhere(const ImageRecord& image) {
  const ImageExtent extent = DrawableExtent(image);
  // Over the right and bottom edges, its far corner over the top-left
  // corner, on the last pixel, and wholly beside the screen. A few pixels
  // land on the screen each time, so that a large image costs no more to
  // draw than a small one: the clipping, not the copying, is what can fail.
  const int places[][2] = {{630, 190}, {10 - extent.width, 10 - extent.rows}, {639, 199}, {-70000, 3}};
  for (const auto& place : places) DrawImageAt(place[0], place[1], 0, image);
}
