// A long series at full speed on the simulated sensor runs to its end and
// writes every line, also while logger runs append to the same file. Its
// memory is measured by the process benchmark.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/workdir_run.h"

namespace {

TEST(LongSeries, ThousandReadingsWithoutDelayWriteThousandLines) {
  WorkdirRun work;
  work.setSetting("Number", "1000");
  work.setSetting("Delay", "0");
  work.setSetting("ExecuteGnuplot", "0");
  ProcessRun r = work.run(KALVEX_PROGRAM, "F4\nF10\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  std::istringstream lines(ReadFileBytes(work.dir.file("temperat.dat")));
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    ASSERT_EQ(line, std::to_string(count) + " 20.0 \r");
  }
  EXPECT_EQ(count, 1000);
}

long FileSize(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// A series writes the same file that logger runs, four at a time, append to:
// every series line and every logger line must be there, whole, the series
// lines in their order.
TEST(LongSeries, LoggerRunsBesideASeriesLoseNoLine) {
  constexpr int SeriesLines = 20000;
  constexpr int LoggerRuns = 400;
  WorkdirRun work;
  work.setSetting("Number", std::to_string(SeriesLines));
  work.setSetting("Delay", "0");
  work.setSetting("ExecuteGnuplot", "0");
  const std::string data = work.dir.file("temperat.dat");
  ProcessRun series;
  std::thread seriesThread([&] { series = work.run(KALVEX_PROGRAM, "F4\nF10\n"); });
  // The loggers start once the series has emptied the file and written to it.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (FileSize(data) <= 0 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ProcessPlan loggers;
  loggers.program = "/usr/bin/xargs";
  // -I: one run per input line, and the line is not passed as an argument.
  loggers.args = {"-P4", "-I{}", KALVLOG_PROGRAM};
  for (int i = 0; i < LoggerRuns; ++i) loggers.input += "run\n";
  loggers.workDir = work.dir.path();
  loggers.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20"};
  loggers.unsetEnv = {"PAL_SNAPSHOT", "PAL_BATTERY"};
  const ProcessRun logged = RunProcess(loggers);
  const long sizeWhenLoggersEnded = FileSize(data);
  seriesThread.join();
  ASSERT_EQ(series.exitStatus, 0) << series.err;
  ASSERT_EQ(logged.exitStatus, 0) << logged.err;

  const std::string text = ReadFileBytes(data);
  // The loggers must have run while the series was still writing.
  ASSERT_LT(sizeWhenLoggersEnded, static_cast<long>(text.size()));
  int seriesCount = 0;
  int loggerCount = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "a broken last line: " << text.substr(start);
    const std::string line = text.substr(start, end + 2 - start);
    if (line == "20.0 \r\n") {
      ++loggerCount;
    } else {
      ++seriesCount;
      ASSERT_EQ(line, std::to_string(seriesCount) + " 20.0 \r\n") << "at byte " << start;
    }
    start = end + 2;
  }
  EXPECT_EQ(seriesCount, SeriesLines);
  EXPECT_EQ(loggerCount, LoggerRuns);
}

}  // namespace
