// kit_probe as a real process on the headless service, driven by key scripts.
#include <algorithm>
#include <string>

#include "platform/kit/screen_kit.h"
#include "probe_scene.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/run_process.h"

namespace {
class KitProbeTest : public BlankScreen {
 protected:
  // The PAL variables are unset so the test run's own environment cannot steer the probe; the
  // script goes in as input and snapshots land in the temporary directory.
  ProcessRun Run(const std::string& script, std::vector<std::string> env = {"CGAGRAPH=headless"}) {
    ProcessPlan plan;
    plan.program = KIT_PROBE_PATH;
    plan.env = std::move(env);
    plan.unsetEnv = {"PAL_SNAPSHOT", "PAL_COM1", "PAL_BATTERY"};
    plan.input = script;
    plan.workDir = dir.path();
    return RunProcess(plan);
  }
  // The PBM the probe's picture gives, drawn here on the same kit.
  static std::string ExpectedSceneSnapshot() {
    DrawProbeScene();
    // P4 is binary PBM: the 11-byte header, then 640 / 8 × 200 = 16,000 bytes of bits.
    return "P4\n640 200\n" + std::string(reinterpret_cast<const char*>(TheFramebuffer().bits), 16000);
  }
  TempDir dir;
};

TEST_F(KitProbeTest, KeyScriptDrivesTheProgramAndSnapsTheScreen) {
  const ProcessRun run = Run(
      "# a comment\n"
      "F3\n"
      "snap scene.pbm\n"
      "\n"
      "type a\xC2\xB0\n"
      "0x1234\n"
      "bogus line\n"
      "F9\n"
      "snap window.pbm\n"
      "Esc\n"
      "snap after.pbm\n"
      "F10\n"
      "F4\n");
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // Each key line echoes its code: "a" gives 1E61, the UTF-8 degree sign becomes 00F8 and 0x1234
  // passes as written; comments, the blank line and the bogus line echo nothing, and F10 ends the
  // run before F4 is read.
  EXPECT_EQ(run.out, "3D00\n1E61\n00F8\n1234\n4300\n011B\n4400\n");
  EXPECT_NE(run.err.find("bogus line"), std::string::npos) << run.err;
  const std::string expected = ExpectedSceneSnapshot();
  EXPECT_EQ(ReadFileBytes(dir.file("scene.pbm")), expected);
  EXPECT_EQ(ReadFileBytes(dir.file("after.pbm")), expected);  // the window gave the screen back
  const std::string window = ReadFileBytes(dir.file("window.pbm"));
  ASSERT_EQ(window.size(), expected.size());
  // PBM packs the leftmost pixel in the high bit, so x 30 and 31 are the low two bits of byte 3
  // and x 32 to 39 are byte 4.
  const size_t titleBarRow = 11 + 30 * 80;  // the bar starts at x 30 of row 30
  EXPECT_EQ(static_cast<uint8_t>(window[titleBarRow + 3]) & 0x03, 0x03);
  EXPECT_EQ(static_cast<uint8_t>(window[titleBarRow + 4]), 0xFF);
}

TEST_F(KitProbeTest, SnapshotVariableIsWrittenAtClose) {
  // Only F10 runs, so the screen at close is the probe's scene.
  const ProcessRun run = Run("F10\n", {"CGAGRAPH=headless", "PAL_SNAPSHOT=" + dir.file("end.pbm")});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(dir.file("end.pbm")), ExpectedSceneSnapshot());
}

// The script's end is an end of the program like any other: the screen as
// it stands goes to PAL_SNAPSHOT.
TEST_F(KitProbeTest, EndOfScriptEndsAtOnceWithSnapshot) {
  const ProcessRun run = Run("F3\nF4\n", {"CGAGRAPH=headless", "PAL_SNAPSHOT=" + dir.file("end.png")});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "3D00\n3E00\n");
  // A name ending .png gives a file that starts with the PNG signature.
  EXPECT_EQ(ReadFileBytes(dir.file("end.png")).compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
}

TEST_F(KitProbeTest, UnsetServiceWithoutDisplayOrTerminalIsHeadless) {
  ProcessPlan plan;
  plan.program = KIT_PROBE_PATH;
  // With no service named and no display variables set, the probe must choose headless and run.
  plan.unsetEnv = {"CGAGRAPH", "DISPLAY", "WAYLAND_DISPLAY", "PAL_SNAPSHOT", "PAL_COM1", "PAL_BATTERY"};
  plan.input = "F10\n";
  const ProcessRun run = RunProcess(plan);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "4400\n");
}

TEST_F(KitProbeTest, UnknownServiceFailsAsAMissingGraphicsService) {
  const ProcessRun run = Run("F10\n", {"CGAGRAPH=nonsense"});
  EXPECT_EQ(run.exitStatus, 1);
  // The design's line, then one that names the service, why and the values.
  EXPECT_EQ(run.err,
            "Fatal error: Init failed - CGAGRAPH not loaded ?\nCGAGRAPH=nonsense: no such display "
            "service; CGAGRAPH takes window, terminal or headless\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(KitProbeTest, UnusableSnapshotNameEndsWithStatusTwo) {
  const ProcessRun run = Run("F10\n", {"CGAGRAPH=headless", "PAL_SNAPSHOT=foo.txt"});
  // A name ending .txt is refused before the run: status 2, one line naming the variable and its
  // value, no key echoed and no file made.
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.err.find("PAL_SNAPSHOT"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("foo.txt"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(FileExists(dir.file("foo.txt")));
}
TEST_F(KitProbeTest, ExhaustedMemoryEndsWithTheKitsMessage) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer's operator new ends the process itself";
#endif
  // The run ends after F8's code is echoed, so F10's code never shows.
  const ProcessRun run = Run("F3\nF8\nF10\n");
  EXPECT_EQ(run.exitStatus, 99);
  EXPECT_EQ(run.err, "Fatal error: PalMemFail: Out of memory !\n");
  EXPECT_EQ(run.out, "3D00\n4200\n");
}
}  // namespace
