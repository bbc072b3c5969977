// Any bytes as an image file: both loaders must give an image or none, and
// the screen kit must draw whatever they give, also partly off the screen.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/image_loading.h"
#include "platform/screen_kit.h"

namespace {

const std::string& ImagePath() {
  static const std::string path = [] {
    char name[] = "/tmp/fuzz_images_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  return path;
}

void DrawEverywhere(const ImageRecord& image) {
  static const int places[][2] = {{0, 0}, {530, 5}, {600, 180}, {-20, -7}, {639, 199}, {-70000, 3}};
  for (const auto& place : places) DrawImageAt(place[0], place[1], 0, image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(ImagePath().c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  for (int keepFlag : {0, 1}) {
    const ImageRecord image = LoadPcxImage(ImagePath().c_str(), keepFlag);
    if (!image.empty() && (image.size() < 8 || image.size() > 65535)) std::abort();
    DrawEverywhere(image);
  }
  const ImageRecord raw = LoadImageFile(ImagePath().c_str());
  if (raw.size() != size && !(raw.empty() && size > 65535)) std::abort();
  DrawEverywhere(raw);
  return 0;
}
