// ScreenOpen and ScreenClose in this process, on the headless service.
#include <chrono>
#include <cstdlib>

#include "platform/display/private/display_choice.h"
#include "platform/display/screen_session.h"
#include "platform/kit/screen_kit.h"
#include "tests/support/run_process.h"
#include "tests/support/screen_fixture.h"

namespace {
// Every test runs on the headless service with no snapshot file. TearDown forgets the chosen
// service, since a run keeps its first choice, so the next test chooses again.
class ScreenSessionTest : public BlankScreen {
 protected:
  void SetUp() override {
    BlankScreen::SetUp();
    setenv("CGAGRAPH", "headless", 1);
    unsetenv("PAL_SNAPSHOT");
  }
  void TearDown() override {
    unsetenv("CGAGRAPH");
    ForgetDisplayChoice();
  }
};

TEST_F(ScreenSessionTest, ASecondOpenAfterCloseStartsBlankWithTheDefaultState) {
  ASSERT_NE(ScreenOpen(1), 0);
  FillBox(0, 0, 100, 100, 1);
  SetInk(0);
  UseFont(FontLarge);
  ScreenClose(1);
  ASSERT_NE(ScreenOpen(1), 0);
  // Nothing from the first session survives: no ink, and the default colour, rule and font again.
  EXPECT_EQ(CountAllInk(), 0);
  EXPECT_EQ(TheDrawingState().colour, 1);
  EXPECT_EQ(TheDrawingState().rule, RuleReplace);
  EXPECT_EQ(TheDrawingState().fontCode, FontMedium);
  ScreenClose(1);
}

TEST_F(ScreenSessionTest, CloseWritesTheSnapshotVariable) {
  TempDir dir;
  setenv("PAL_SNAPSHOT", dir.file("close.pbm").c_str(), 1);
  ASSERT_NE(ScreenOpen(1), 0);
  FillBox(0, 0, 7, 0, 1);
  ScreenClose(1);
  unsetenv("PAL_SNAPSHOT");
  const std::string bytes = ReadFileBytes(dir.file("close.pbm"));
  // 11 header bytes, then one bit per pixel. The eight inked pixels make the first data byte 0xFF
  // and leave the next 0x00.
  ASSERT_EQ(bytes.size(), 11u + 16000u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[11]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[12]), 0x00);
}

// After the plot hand-off a run comes back on the service it started on.
TEST_F(ScreenSessionTest, TheServiceIsChosenOncePerRun) {
  ASSERT_NE(ScreenOpen(1), 0);
  ScreenClose(1);
  setenv("CGAGRAPH", "nonsense", 1);
  // It opens despite the bad name because the service chosen earlier in the run is reused.
  EXPECT_NE(ScreenOpen(1), 0);
  ScreenClose(1);
}

TEST_F(ScreenSessionTest, UnknownServiceNamesOpenNothing) {
  // Names match exactly, so case and surrounding spaces count.
  for (const char* value : {"nonsense", "", "Headless", "headless "}) {
    setenv("CGAGRAPH", value, 1);
    EXPECT_EQ(ScreenOpen(1), 0) << "\"" << value << "\"";
  }
}

TEST_F(ScreenSessionTest, PauseSleepsWholeTicks) {
  ASSERT_NE(ScreenOpen(1), 0);
  const auto start = std::chrono::steady_clock::now();
  PauseMs(54);  // less than one tick: no wait at all
  PauseMs(120);  // two ticks
  const auto waited = std::chrono::steady_clock::now() - start;
  // This is only a lower bound, since a busy machine may wait longer.
  EXPECT_GE(waited, std::chrono::milliseconds(110));
  ScreenClose(1);
}
}  // namespace
