// Any bytes as a PCX image file: the loader gives an image that fits one
// block, or none, and the screen kit draws whatever it gives.
#include <cstdlib>

#include "app/image_loading.h"
#include "tests/images/fuzz_image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = WriteFuzzImageFile(data, size);
  for (int keepFlag : {0, 1}) {
    const ImageRecord image = LoadPcxImage(path, keepFlag);
    if (!image.empty() && (image.size() < 8 || image.size() > 65535)) std::abort();
    DrawEverywhere(image);
  }
  return 0;
}
