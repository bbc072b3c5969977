#include "platform/kit/image_loading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/kit/private/image_extent.h"

namespace {

// The palmtop hands out memory in blocks of at most this many bytes. No image
// of ours needs more, so a file that asks for more is taken as unreadable
// rather than as a request for a huge allocation.
constexpr uint64_t LargestBlock = 65535;
constexpr size_t PcxHeaderSize = 128;

struct RegularFile {
  FILE* stream = nullptr;  // null when the file could not be opened
  uint64_t size = 0;
};

// Opens a regular file for reading. Directories, pipes and devices are
// refused, so that no image name can crash or stall the start-up.
RegularFile OpenRegularFile(const char* fileName) {
  RegularFile file;
  const int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return file;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return file;
  }
  file.stream = fdopen(fd, "rb");
  if (!file.stream) {
    close(fd);
    return file;
  }
  file.size = static_cast<uint64_t>(info.st_size);
  return file;
}

uint16_t ReadWord(const uint8_t* bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

void WriteWord(ImageRecord& image, size_t offset, uint16_t value) {
  image[offset] = static_cast<uint8_t>(value & 0xFF);
  image[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// The run-length decoder: one stream over all rows of one file. Its state
// starts afresh with every file, so a run that overshoots the last row of one
// image cannot leak into the next one loaded.
struct PcxDecoder {
  FILE* stream;
  unsigned remaining = 0;
  uint8_t current = 0;
};

// A file cut short reads as zeros from its end on.
uint8_t ReadFileByte(FILE* stream) {
  const int c = getc(stream);
  return c == EOF ? 0 : static_cast<uint8_t>(c);
}

bool PastEndOfFile(const PcxDecoder& decoder) {
  return decoder.remaining == 0 && (feof(decoder.stream) || ferror(decoder.stream));
}

// Starts the next run: a byte C0h..FFh repeats the byte after it as often as
// its low six bits say, any other byte stands once. False for the marker C0h,
// a run of nothing, which no encoder writes: the file is unreadable.
bool StartRun(PcxDecoder& decoder) {
  decoder.current = ReadFileByte(decoder.stream);
  decoder.remaining = 1;
  if (decoder.current >= 0xC0) {
    decoder.remaining = decoder.current & 0x3Fu;
    decoder.current = ReadFileByte(decoder.stream);
  }
  return decoder.remaining != 0;
}

bool NextDecodedByte(PcxDecoder& decoder, uint8_t& byte) {
  if (decoder.remaining == 0 && !StartRun(decoder)) return false;
  --decoder.remaining;
  byte = decoder.current;
  return true;
}

// Passes over the padding at the end of a row a run at a time, and not at
// all past the end of the file, so that a huge BytesPerLine costs no more
// time than the file has runs.
bool SkipDecodedBytes(PcxDecoder& decoder, uint32_t count) {
  while (count > 0 && !PastEndOfFile(decoder)) {
    if (decoder.remaining == 0 && !StartRun(decoder)) return false;
    const unsigned step = std::min<uint32_t>(decoder.remaining, count);
    decoder.remaining -= step;
    count -= step;
  }
  return true;
}

struct PcxLayout {
  uint32_t height;        // rows
  uint16_t rowLength;     // image bytes per row in the record
  uint16_t bytesPerLine;  // decoded bytes per row in the file
};

// Fills the rows of the record. A row that the file gives fewer bytes than
// the record holds gets zeros for the rest, like a file cut short; bytes
// beyond the record's row are padding and dropped.
bool DecodeRows(PcxDecoder& decoder, const PcxLayout& layout, uint8_t mask, ImageRecord& image) {
  size_t at = ImageHeaderBytes;
  const uint16_t received = std::min(layout.rowLength, layout.bytesPerLine);
  for (uint32_t row = 0; row < layout.height; ++row) {
    for (uint16_t i = 0; i < layout.rowLength; ++i) {
      uint8_t byte = 0;
      if (i < received && !NextDecodedByte(decoder, byte)) return false;
      image[at++] = static_cast<uint8_t>(byte ^ mask);
    }
    if (layout.bytesPerLine > layout.rowLength &&
        !SkipDecodedBytes(decoder, layout.bytesPerLine - layout.rowLength)) {
      return false;
    }
  }
  return true;
}

}  // namespace

ImageRecord LoadPcxImage(const char* fileName, int keepFlag) {
  const uint8_t mask = keepFlag == 0 ? 0xFF : 0x00;
  RegularFile file = OpenRegularFile(fileName);
  if (!file.stream) return {};
  uint8_t header[PcxHeaderSize];
  if (fread(header, 1, sizeof header, file.stream) != sizeof header) {
    fclose(file.stream);
    return {};
  }
  const uint16_t xmin = ReadWord(header, 4);
  const uint16_t xmax = ReadWord(header, 8);
  const uint16_t ymax = ReadWord(header, 10);
  PcxLayout layout;
  layout.height = uint32_t{ymax} + 1;
  // Unsigned 16-bit arithmetic, as the palmtop computed it.
  layout.rowLength = static_cast<uint16_t>(static_cast<uint16_t>(xmax - xmin + 8) / 8);
  layout.bytesPerLine = ReadWord(header, 66);
  const uint64_t size = ImageHeaderBytes + uint64_t{layout.height} * layout.rowLength;
  // A width or height of 65,536 has no place in the record's 16-bit words.
  if (xmax == 0xFFFF || ymax == 0xFFFF || size > LargestBlock) {
    fclose(file.stream);
    return {};
  }
  ImageRecord image(size);
  PcxDecoder decoder{file.stream};
  const bool readable = DecodeRows(decoder, layout, mask, image);
  fclose(file.stream);
  if (!readable) return {};
  WriteWord(image, 0, 1);
  WriteWord(image, 2, 1);
  WriteWord(image, 4, static_cast<uint16_t>(xmax + 1));
  WriteWord(image, 6, static_cast<uint16_t>(ymax + 1));
  return image;
}

ImageRecord LoadImageFile(const char* fileName) {
  RegularFile file = OpenRegularFile(fileName);
  if (!file.stream) return {};
  if (file.size > LargestBlock) {
    fclose(file.stream);
    return {};
  }
  ImageRecord image(file.size);
  const size_t got = fread(image.data(), 1, image.size(), file.stream);
  fclose(file.stream);
  if (got != image.size()) return {};
  return image;
}
