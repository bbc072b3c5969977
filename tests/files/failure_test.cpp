// The failure record: filled where a call fails (the errno and the name the
// user gave), worded once by FailureText.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "files/failure.h"
#include "files/plain_file.h"
#include "files/publish_file.h"
#include "tests/support/run_process.h"

namespace {

struct WordsCase {
  Failure failure;
  std::string words;
};

const std::string NoSuchFile = std::strerror(ENOENT);
const std::string NotPlain = "not a regular file (a named pipe, socket or device)";

const WordsCase WordsCases[] = {
    {{}, ""},
    {{FailureWhat::File, ENOENT, "a.txt"}, "a.txt: " + NoSuchFile},
    {{FailureWhat::DataFile, ENOENT, "t.dat"}, "cannot write the data file t.dat: " + NoSuchFile},
    {{FailureWhat::DataFile, ENOENT, ""}, "no data file: kalvex.cfg sets no Filename in [Series]"},
    {{FailureWhat::Journal, NotPlainFileError, "j.csv"}, "cannot write the journal j.csv: " + NotPlain},
    {{FailureWhat::MetricsFile, ENOENT, "/m/k.prom"},
     "cannot write the metrics file /m/k.prom: " + NoSuchFile},
    {{FailureWhat::PlotScript, EISDIR, "thermo.gnu"},
     "thermo.gnu: cannot be written: " + std::string(std::strerror(EISDIR)) +
         "; gnuplot.bat not run"},
    {{FailureWhat::Snapshot, ENOENT, "s.pbm"},
     "PAL_SNAPSHOT=s.pbm: the snapshot cannot be written: " + NoSuchFile},
    {{FailureWhat::SettingsOpen, NotPlainFileError, "kalvex.cfg"}, "kalvex.cfg: " + NotPlain + "; not read"},
    {{FailureWhat::SettingsRead, EIO, "kalvex.cfg"},
     "kalvex.cfg: cannot be read whole: " + std::string(std::strerror(EIO)) +
         "; settings are not saved"},
    {{FailureWhat::SettingsCut, 0, "kalvex.cfg"},
     "kalvex.cfg: larger than 1 MiB; only its first 1 MiB is read, and settings are not saved"},
    {{FailureWhat::PointsFile, ENOENT, "p.txt"}, "cannot write the points file p.txt: " + NoSuchFile},
    {{FailureWhat::ReadFile, ENOENT, "p.txt"}, "cannot read p.txt: " + NoSuchFile},
    {{FailureWhat::WriteFile, ENOENT, "p.txt"}, "cannot write p.txt: " + NoSuchFile},
};

TEST(FailureText, EachKindHasItsWords) {
  for (const WordsCase& c : WordsCases) EXPECT_EQ(FailureText(c.failure), c.words);
}

// Where the call fails, the record names the file as the user gave it and
// the reason; no errno is left to be read afterwards.
TEST(FailureRecord, FilledWhereTheCallFails) {
  TempDir dir;
  const std::string pipe = dir.file("pipe"), folder = dir.file("folder");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  int fd = 0;
  Failure failure = OpenPlainFile(pipe.c_str(), O_WRONLY | O_CREAT, 0666, fd);
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(failure.what, FailureWhat::File);
  EXPECT_EQ(failure.error, NotPlainFileError);
  EXPECT_EQ(failure.name, pipe);
  failure = OpenPlainFile(dir.file("absent/x").c_str(), O_RDONLY, 0, fd);
  EXPECT_EQ(failure.error, ENOENT);
  failure = PublishByRename(folder.c_str(), "bytes", 0644);
  EXPECT_EQ(failure.error, EISDIR);
  EXPECT_EQ(failure.name, folder);
  failure = ReplaceFileContents(pipe.c_str(), "bytes");
  EXPECT_EQ(failure.error, NotPlainFileError);
  EXPECT_EQ(failure.name, pipe);
  EXPECT_FALSE(Failed(PublishByRename(dir.file("new.prom").c_str(), "bytes", 0644)));
  EXPECT_FALSE(Failed(OpenPlainFile(dir.file("new.prom").c_str(), O_RDONLY, 0, fd)));
  EXPECT_GE(fd, 0);
  close(fd);
}

}  // namespace
