// LoadImageFile: a raw image record taken byte for byte.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/kit/image_loading.h"
#include "tests/support/run_process.h"

namespace {

// The zero and high bytes in the middle make the comparison catch a copy that stops at a NUL or
// alters a byte.
TEST(ImageFileLoading, TakesEveryByteAsItIs) {
  TempDir dir;
  // Not a well-formed record: the loader looks at no field.
  const std::string bytes("\x01\x00\x01\x00\x10\x00\x02\x00\xFF\x00\x80\x01\x00", 13);
  WriteFileBytes(dir.file("batt.kvx"), bytes);
  const ImageRecord image = LoadImageFile(dir.file("batt.kvx").c_str());
  EXPECT_EQ(std::string(image.begin(), image.end()), bytes);
}

TEST(ImageFileLoading, TakesTheLargestBlock) {
  TempDir dir;
  // 65,535 bytes is the most taken; one byte more gives no image, as the next test shows.
  std::string bytes(65535, '\0');
  // Each byte differs from its neighbours, so a dropped or doubled byte shows.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  WriteFileBytes(dir.file("big.icn"), bytes);
  const ImageRecord image = LoadImageFile(dir.file("big.icn").c_str());
  EXPECT_EQ(std::string(image.begin(), image.end()), bytes);
}

TEST(ImageFileLoading, NoImageFromWhatCannotBeTaken) {
  TempDir dir;
  WriteFileBytes(dir.file("empty.icn"), "");
  WriteFileBytes(dir.file("too_big.icn"), std::string(65536, '\x55'));
  ASSERT_EQ(mkdir(dir.file("folder.icn").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.file("pipe.icn").c_str(), 0644), 0);
  // Empty, one byte over the limit, a directory, a FIFO and a missing path each give an empty
  // record.
  for (const char* name : {"empty.icn", "too_big.icn", "folder.icn", "pipe.icn", "missing.icn"}) {
    EXPECT_TRUE(LoadImageFile(dir.file(name).c_str()).empty()) << name;
  }
}

}  // namespace
