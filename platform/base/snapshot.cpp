/*
 * Writes a framebuffer as a picture whose format follows the path's ending. ".pbm" gives a raw P4
 * bitmap copied byte for byte; ".png" gives a one-bit grey PNG through libpng. WriteSnapshot
 * checks the ending, opens the file with OpenPlainFile, wraps the descriptor in a stdio stream and
 * hands it to the writer. It reports the first failure it sees.
 */
#include "platform/base/snapshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "files/plain_file.h"

namespace {
bool EndsWith(const char* path, const char* ending) {
  const size_t length = std::strlen(path), endingLength = std::strlen(ending);
  // The length check keeps the pointer arithmetic inside the string.
  return length >= endingLength && std::strcmp(path + length - endingLength, ending) == 0;
}

// PBM's bit 1 is black, as the framebuffer's ink.
bool WritePbm(const Framebuffer& screen, std::FILE* file) {
  std::fprintf(file, "P4\n%d %d\n", ScreenWidth, ScreenHeight);
  // Each row is already 80 packed bytes with the leftmost pixel in the high bit, the same layout
  // as P4, so the whole array goes out in one write.
  return std::fwrite(screen.bits, sizeof screen.bits, 1, file) == 1;
}

// A one-bit grey PNG, where 0 is black: the ink bits are flipped.
bool WritePng(const Framebuffer& screen, std::FILE* file) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on any later error, so this branch also frees the structures after a
  // failed write.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_byte row[ScreenRowBytes];
  for (int y = 0; y < ScreenHeight; ++y) {
    // Grey value 0 is black in PNG, while ink is 1 here, so every byte is inverted.
    for (int i = 0; i < ScreenRowBytes; ++i) row[i] = static_cast<png_byte>(~screen.bits[y][i]);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

bool SnapshotFormatKnown(const char* path) {
  return path && (EndsWith(path, ".pbm") || EndsWith(path, ".png"));
}

Failure WriteSnapshot(const Framebuffer& screen, const char* path) {
  // A null path or an unknown ending gives EINVAL before any file is touched.
  if (!SnapshotFormatKnown(path)) return FileFailure(EINVAL, path != nullptr ? path : "");
  // Opened as the data file is: a named pipe would hang the program's end.
  int fd = -1;
  Failure failure = OpenPlainFile(path, O_WRONLY | O_CREAT | O_TRUNC, 0666, fd);
  if (Failed(failure)) return failure;
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    failure = FailureOf(path);
    close(fd);
    return failure;
  }
  const bool written = EndsWith(path, ".pbm") ? WritePbm(screen, file) : WritePng(screen, file);
  if (!written) failure = FailureOf(path);
  // A failed fclose is reported only when the write succeeded, so an earlier cause is kept.
  if (std::fclose(file) != 0 && written) failure = FailureOf(path);
  return failure;
}
