// A long series at full speed on the simulated sensor runs to its end and
// writes every line. Its memory is measured by the process benchmark.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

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

}  // namespace
