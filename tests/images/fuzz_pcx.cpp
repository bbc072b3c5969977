// Any bytes as a PCX image file: the loader gives an image that fits one
// block, or none, and the screen kit draws whatever it gives.
#include <cstdlib>

#include "app/image_loading.h"
#include "tests/images/fuzz_image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = WriteFuzzImageFile(data, size);
  const ImageRecord inverted = LoadPcxImage(path, 0);
  const ImageRecord kept = LoadPcxImage(path, 1);
  if (inverted.size() != kept.size()) std::abort();
  if (!kept.empty() && (kept.size() < 8 || kept.size() > 65535)) std::abort();
  for (size_t i = 0; i < kept.size(); ++i)
    if ((kept[i] ^ inverted[i]) != (i < 8 ? 0x00 : 0xFF)) std::abort();
  // The two differ in their rows' bytes only, so drawing one shows both.
  DrawEverywhere(inverted);
  return 0;
}
