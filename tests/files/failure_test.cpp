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

// Each case pairs a failure record with the exact text FailureText must give for it. The first
// case is a default record, which must give an empty string, so an unfilled record has no words at
// all.
struct WordsCase {
  Failure failure;
  std::string words;
};

// Taken from std::strerror at run time rather than spelled out, so the expected text follows the C
// library's own wording of ENOENT on the system running the tests.
const std::string NoSuchFile = std::strerror(ENOENT);
// NotPlainFileError stands in the errno slot for pipes, sockets and devices and has no strerror
// text of its own, so the expected wording is written out here.
const std::string NotPlain = "not a regular file (a named pipe, socket or device)";

// Entries are {what, error, name}, with an optional fourth detail such as the lock's seconds or
// the display library's message. One errno can be worded per kind: PortOpen with EISDIR reads "not
// a serial port" instead of strerror. A DataFile with an empty name describes the missing setting
// instead of a file.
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
    // A serial port: the reason, and what usually helps where anything does.
    {{FailureWhat::PortOpen, EACCES, "/dev/ttyUSB0"},
     "Serial port /dev/ttyUSB0: permission denied; membership of the \"dialout\" group is the "
     "usual fix"},
    {{FailureWhat::PortOpen, ENXIO, "/dev/ttyS4"},
     "Serial port /dev/ttyS4: no such device; check the name (ls /dev/serial/by-id/) and the "
     "cable or adapter"},
    {{FailureWhat::PortOpen, EIO, "/dev/ttyS4"},
     "Serial port /dev/ttyS4: " + std::string(std::strerror(EIO))},
    {{FailureWhat::PortOpen, EISDIR, "/"},
     "Serial port /: not a serial port; name a serial device such as /dev/ttyS0 or /dev/ttyUSB0"},
    {{FailureWhat::PortNotSerial, 0, "/dev/null"},
     "Serial port /dev/null: not a serial port; name a serial device such as /dev/ttyS0 or "
     "/dev/ttyUSB0"},
    {{FailureWhat::PortNoModemLines, 0, "/dev/pts/3"},
     "Serial port /dev/pts/3: no modem lines (a pseudo-terminal?); the sensor needs a serial port "
     "with DTR and DSR"},
    {{FailureWhat::PortLock, EWOULDBLOCK, "/dev/ttyS4", "10"},
     "Serial port /dev/ttyS4: in use by another program; another reading held its lock for 10 s; "
     "try again"},
    {{FailureWhat::PortLock, EINTR, "/dev/ttyS4"},
     "Serial port /dev/ttyS4: the wait for its lock was ended"},
    {{FailureWhat::PortGone, 0, "/dev/ttyUSB0"},
     "Serial port /dev/ttyUSB0: no such device; unplugged? check the cable or adapter"},
    // A display service, named as the user asked for it.
    {{FailureWhat::DisplayUnknown, 0, "CGAGRAPH=x"},
     "CGAGRAPH=x: no such display service; CGAGRAPH takes window, terminal or headless"},
    {{FailureWhat::DisplayNotOpened, 0, "CGAGRAPH unset", "No available video device"},
     "CGAGRAPH unset: the graphical display cannot be opened: No available video device; "
     "CGAGRAPH takes window, terminal or headless"},
    {{FailureWhat::DisplayTerminalModes, ENOTTY, "CGAGRAPH=terminal"},
     "CGAGRAPH=terminal: the terminal's modes cannot be read: " +
         std::string(std::strerror(ENOTTY)) + "; CGAGRAPH takes window, terminal or headless"},
};

// The whole string is compared, so any change of wording or punctuation in FailureText must be
// matched in the table.
TEST(FailureText, EachKindHasItsWords) {
  for (const WordsCase& c : WordsCases) EXPECT_EQ(FailureText(c.failure), c.words);
}

// Where the call fails, the record names the file as the user gave it and
// the reason; no errno is left to be read afterwards.
TEST(FailureRecord, FilledWhereTheCallFails) {
  // A fresh folder holds a FIFO and a subfolder, the two non-plain targets the calls below must
  // refuse.
  TempDir dir;
  const std::string pipe = dir.file("pipe"), folder = dir.file("folder");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // fd starts at 0 rather than -1, so seeing -1 afterwards proves OpenPlainFile wrote it on
  // failure.
  int fd = 0;
  // Even with O_CREAT, an existing FIFO must come back as kind File with NotPlainFileError and the
  // path exactly as passed.
  Failure failure = OpenPlainFile(pipe.c_str(), O_WRONLY | O_CREAT, 0666, fd);
  EXPECT_EQ(fd, -1);
  EXPECT_EQ(failure.what, FailureWhat::File);
  EXPECT_EQ(failure.error, NotPlainFileError);
  EXPECT_EQ(failure.name, pipe);
  // A path under a folder that does not exist gives the plain ENOENT from the system.
  failure = OpenPlainFile(dir.file("absent/x").c_str(), O_RDONLY, 0, fd);
  EXPECT_EQ(failure.error, ENOENT);
  // Publishing onto a name held by a directory must report EISDIR and name that directory.
  failure = PublishByRename(folder.c_str(), "bytes", 0644);
  EXPECT_EQ(failure.error, EISDIR);
  EXPECT_EQ(failure.name, folder);
  // Replacing a pipe's contents is refused with the same not-plain error as opening it.
  failure = ReplaceFileContents(pipe.c_str(), "bytes");
  EXPECT_EQ(failure.error, NotPlainFileError);
  EXPECT_EQ(failure.name, pipe);
  // Success is checked the other way round: the published file must then open for reading with a
  // valid descriptor, which is closed afterwards.
  EXPECT_FALSE(Failed(PublishByRename(dir.file("new.prom").c_str(), "bytes", 0644)));
  EXPECT_FALSE(Failed(OpenPlainFile(dir.file("new.prom").c_str(), O_RDONLY, 0, fd)));
  EXPECT_GE(fd, 0);
  close(fd);
}

}  // namespace
