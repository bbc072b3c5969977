// Any bytes as a raw image file: the loader takes it byte for byte when it
// fits one block, and the screen kit draws it without reading past it.
#include <cstdlib>

#include "platform/kit/image_loading.h"
#include "tests/platform/kit/images/fuzz_image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ImageRecord raw = LoadImageFile(WriteFuzzImageFile(data, size));
  if (raw.size() != size && !(raw.empty() && size > 65535)) std::abort();
  DrawEverywhere(raw);
  return 0;
}
