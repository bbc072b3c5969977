#include "tests/images/fuzz_image_file.h"

#include <unistd.h>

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
  // Inside, over the right and bottom edges, over the top-left corner, on the
  // last pixel, and wholly beside the screen.
  static const int places[][2] = {{530, 5}, {-20, -7}, {639, 199}, {-70000, 3}};
  for (const auto& place : places) DrawImageAt(place[0], place[1], 0, image);
}
