// Our PCX encoder and the loader agree: a picture written as PCX loads as
// the same image, inverted when the keep flag is 0 as the program loads it.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/kit/image_loading.h"
#include "tests/platform/kit/images/case_name.h"
#include "tests/support/run_process.h"
#include "tools/imagegen/image_record_writer.h"
#include "tools/imagegen/pcx_encoder.h"
#include "tools/imagegen/pictures.h"

namespace {

// Every kind of row the encoder meets: odd widths, runs longer than 63 bytes,
// lone bytes of C0h and above, and ink in the last, partial byte.
Bitmap PatternPicture(int width, int height) {
  Bitmap bitmap = BlankBitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool ink = y % 3 == 0 ? x < width / 2 : (x * 7 + y * 3) % 11 < 2 || x == width - 1;
      PutPixel(bitmap, x, y, ink ? 1 : 0);
    }
  }
  return bitmap;
}

struct RoundTripCase {
  const char* what;
  Bitmap picture;
};

void PrintTo(const RoundTripCase& testCase, std::ostream* out) { *out << testCase.what; }

class PcxRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PcxRoundTrip, LoadsAsTheSamePicture) {
  const RoundTripCase& c = GetParam();
  TempDir dir;
  WriteFileBytes(dir.file("picture.kvx"), EncodePcx(c.picture));
  const std::string record = EncodeImageRecord(c.picture);

  const ImageRecord inverted = LoadPcxImage(dir.file("picture.kvx").c_str(), 0);
  EXPECT_EQ(std::string(inverted.begin(), inverted.end()), record) << c.what;

  std::string kept = record;
  for (size_t i = 8; i < kept.size(); ++i) kept[i] = static_cast<char>(~kept[i]);
  const ImageRecord asStored = LoadPcxImage(dir.file("picture.kvx").c_str(), 1);
  EXPECT_EQ(std::string(asStored.begin(), asStored.end()), kept) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PcxRoundTrip,
                         ::testing::Values(RoundTripCase{"one pixel", PatternPicture(1, 1)},
                                           RoundTripCase{"17 x 5", PatternPicture(17, 5)},
                                           RoundTripCase{"1001 x 9, long runs", PatternPicture(1001, 9)},
                                           RoundTripCase{"the title", TitlePicture()},
                                           RoundTripCase{"the thermometer", ThermometerPicture()}),
    [](const auto& testCase) { return CaseName(testCase.param.what); });

}  // namespace
