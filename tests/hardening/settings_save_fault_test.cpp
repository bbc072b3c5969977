// Accepting the settings dialog when kalvex.cfg cannot be written: the old
// file stays as it was, no temporary file is left, and the screen says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/hardening/full_storage.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

const char* const AcceptAndLook = "F7\ntype 7\nF10\nsnap SNAP\nF10\n";

std::string Script(const std::string& snapshot) {
  std::string script = AcceptAndLook;
  script.replace(script.find("SNAP"), 4, snapshot);
  return script;
}

// The names in a folder, hidden ones included: a temporary file left shows.
std::set<std::string> FileNames(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

void ExpectNotSavedOnScreen(const std::string& snapshot) {
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(snapshot, screen));
  EXPECT_TRUE(AreaShowsText(screen, 50, 170, FontMedium, "settings not saved"));
}

TEST(SettingsSaveFault, FullFileSystemKeepsTheOldFile) {
  WorkdirRun work;
  const std::string mountPoint = work.dir.file("full");
  SmallTmpfs storage(mountPoint);
  if (!storage.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  const std::string cfg = ReadFileBytes(work.dir.file("kalvex.cfg"));
  WriteFileBytes(mountPoint + "/kalvex.cfg", cfg);
  storage.fill();
  const std::set<std::string> before = FileNames(mountPoint);

  ProcessPlan plan;
  plan.program = KALVEX_PROGRAM;
  plan.workDir = mountPoint;
  plan.input = Script(work.dir.file("shot.pbm"));  // outside the full file system
  plan.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20"};
  ProcessRun r = RunProcess(plan);

  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(mountPoint + "/kalvex.cfg"), cfg);
  EXPECT_EQ(FileNames(mountPoint), before);
  ExpectNotSavedOnScreen(work.dir.file("shot.pbm"));
}

TEST(SettingsSaveFault, FileSizeLimitKeepsTheOldFile) {
  WorkdirRun work;
  // A settings file larger than the limit, a snapshot (16,000 bytes and a
  // header) smaller: only the save runs into the limit.
  std::string cfg = ReadFileBytes(work.dir.file("kalvex.cfg"));
  for (int i = 0; i < 2000; ++i) cfg += "; a note of the user\r\n";
  WriteFileBytes(work.dir.file("kalvex.cfg"), cfg);
  ASSERT_GT(cfg.size(), 20000u);
  std::set<std::string> expectedNames = FileNames(work.dir.path());
  expectedNames.insert("shot.pbm");

  ProcessPlan plan;
  plan.program = KALVEX_PROGRAM;
  plan.workDir = work.dir.path();
  plan.input = Script("shot.pbm");
  plan.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20"};
  plan.fileSizeLimit = 17000;
  ProcessRun r = RunProcess(plan);

  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(ReadFileBytes(work.dir.file("kalvex.cfg")), cfg);
  EXPECT_EQ(FileNames(work.dir.path()), expectedNames);
  ExpectNotSavedOnScreen(work.dir.file("shot.pbm"));
}

}  // namespace
