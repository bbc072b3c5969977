// Any bytes as a PCX image file: the loader gives an image that fits one
// block, or none, and the screen kit draws whatever it gives.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/kit/image_loading.h"
#include "tests/platform/kit/images/fuzz_image_file.h"

namespace {
// The keep flag changes the rows' bytes only, each to its inverse. Compared a
// word at a time: a byte at a time, the check of a 64 KB image costs more
// than loading it.
bool RowsAreInverse(const ImageRecord& kept, const ImageRecord& inverted) {
  if (std::memcmp(kept.data(), inverted.data(), 8) != 0) return false;
  size_t at = 8;
  for (; at + 8 <= kept.size(); at += 8) {
    uint64_t a, b;
    std::memcpy(&a, kept.data() + at, 8);
    std::memcpy(&b, inverted.data() + at, 8);
    if ((a ^ b) != ~uint64_t{0}) return false;
  }
  for (; at < kept.size(); ++at)
    if ((kept[at] ^ inverted[at]) != 0xFF) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = WriteFuzzImageFile(data, size);
  const ImageRecord inverted = LoadPcxImage(path, 0);
  const ImageRecord kept = LoadPcxImage(path, 1);
  if (inverted.size() != kept.size()) std::abort();
  if (kept.empty()) return 0;
  if (kept.size() < 8 || kept.size() > 65535) std::abort();
  if (!RowsAreInverse(kept, inverted)) std::abort();
  // The two differ in their rows' bytes only, so drawing one shows both.
  DrawEverywhere(inverted);
  return 0;
}
