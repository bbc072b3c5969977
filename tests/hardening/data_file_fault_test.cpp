// A data file that cannot take a line: full storage, a size limit, a
// directory of that name, a missing folder. No partial line may remain, and
// the user is told, with the reason.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/kit/screen_kit.h"
#include "tests/hardening/full_storage.h"
#include "tests/support/screen_checks.h"
#include "tests/support/workdir_run.h"

namespace {

enum class Storage { DevFull, FullTmpfs, SizeLimit, SizeLimitMidLine, Directory, MissingFolder };

struct StorageCase {
  const char* name;
  Storage storage;
  const char* reason;  // as the logger gives it
};

// A data file that already holds whole series lines, 4,095 bytes of them:
// one byte short of a page, so that the next line is cut at the page end.
std::string EarlierLines() {
  std::string lines;
  for (int i = 0; i < 455; ++i) lines += "1 19.0 \r\n";
  return lines;
}

class DataFileFault : public ::testing::TestWithParam<StorageCase> {
 protected:
  WorkdirRun work;
  std::string dataPath;           // where the data file is, "" for none
  std::unique_ptr<SmallTmpfs> storage;
  long fileSizeLimit = -1;

  // Prepares the storage; false (and the test skipped) where it cannot be.
  bool Prepare(long limitForLines) {
    switch (GetParam().storage) {
      case Storage::DevFull:
        work.setSetting("Filename", "/dev/full");
        return true;
      case Storage::FullTmpfs:
        storage = std::make_unique<SmallTmpfs>(work.dir.file("full"));
        if (!storage->mounted()) return false;
        dataPath = work.dir.file("full/t.dat");
        WriteFileBytes(dataPath, EarlierLines());
        storage->fill();
        work.setSetting("Filename", dataPath);
        return true;
      case Storage::SizeLimit:
      case Storage::SizeLimitMidLine:
        dataPath = work.dir.file("temperat.dat");
        WriteFileBytes(dataPath, EarlierLines());
        // Two bytes on, a line is cut short: a short write, which sets no
        // errno, must still be told as the size limit.
        fileSizeLimit = limitForLines + (GetParam().storage == Storage::SizeLimitMidLine ? 2 : 0);
        return true;
      case Storage::Directory:
        mkdir(work.dir.file("temperat.dat").c_str(), 0755);
        return true;
      case Storage::MissingFolder:
        work.setSetting("Filename", "no-such-folder/t.dat");
        return true;
    }
    return false;
  }

  ProcessRun Run(const char* program, const std::string& script) {
    ProcessPlan plan;
    plan.program = program;
    plan.workDir = work.dir.path();
    plan.input = script;
    plan.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20"};
    plan.unsetEnv = {"PAL_SNAPSHOT", "PAL_BATTERY"};
    plan.fileSizeLimit = fileSizeLimit;
    return RunProcess(plan);
  }
};

TEST_P(DataFileFault, LoggerLeavesNoPartialLineAndSaysWhy) {
  // A limit at the file's end: the write itself is refused (EFBIG).
  if (!Prepare(4095)) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  const std::string before = dataPath.empty() ? "" : ReadFileBytes(dataPath);
  ProcessRun r = Run(KALVLOG_PROGRAM, "");
  EXPECT_EQ(r.exitStatus, 4) << r.err;
  // The name of the file and the reason, on one line.
  EXPECT_NE(r.err.find("data file"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(std::string(": ") + GetParam().reason + "\n"), std::string::npos) << r.err;
  if (!dataPath.empty()) {
    EXPECT_EQ(ReadFileBytes(dataPath), before);
  }
}

TEST_P(DataFileFault, SeriesLeavesNoPartialLineAndShowsIt) {
  // Enough readings to outgrow a freed page, or the limit that still lets
  // the snapshot (16,000 bytes and a header) be written.
  work.setSetting("Number", "1600");
  work.setSetting("Delay", "0");
  work.setSetting("ExecuteGnuplot", "0");
  if (!Prepare(17000)) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
  ProcessRun r = Run(KALVEX_PROGRAM, "F4\nsnap " + work.dir.file("shot.pbm") + "\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  // The reason waits until the display is given back.
  EXPECT_NE(r.err.find(std::string(": ") + GetParam().reason + "\n"), std::string::npos) << r.err;
  if (!dataPath.empty()) {
    const std::string lines = ReadFileBytes(dataPath);
    EXPECT_TRUE(OnlyWholeLines(lines)) << lines.substr(lines.size() > 40 ? lines.size() - 40 : 0);
    EXPECT_GT(lines.size(), 0u);
  }
  Framebuffer screen{};
  ASSERT_TRUE(ReadPbmSnapshot(work.dir.file("shot.pbm"), screen));
  EXPECT_TRUE(AreaShowsText(screen, 50, 170, FontMedium, "data file not written"));
}

INSTANTIATE_TEST_SUITE_P(
    Storages, DataFileFault,
    ::testing::Values(
        StorageCase{"DevFull", Storage::DevFull, "No space left on device"},
        StorageCase{"FullTmpfs", Storage::FullTmpfs, "No space left on device"},
        StorageCase{"SizeLimit", Storage::SizeLimit, "File too large"},
        StorageCase{"SizeLimitMidLine", Storage::SizeLimitMidLine, "File too large"},
        StorageCase{"Directory", Storage::Directory, "Is a directory"},
        StorageCase{"MissingFolder", Storage::MissingFolder, "No such file or directory"}),
    [](const ::testing::TestParamInfo<StorageCase>& c) { return std::string(c.param.name); });

}  // namespace
