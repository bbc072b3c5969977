// The logger's outputs attacked, as an attacker or an unlucky user would:
// names that stand for devices and pipes, a reader that goes away, a broken
// broker library, a journal where hard links do not exist, a broker that
// stalls and a name server that does not answer while the run is stopped.
// Through real processes of kalvlog and kalvex, as root and as nobody.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/logger/engine_processes.h"
#include "tests/support/workdir_run.h"

namespace {

constexpr uid_t Nobody = 65534;
const char* const NotPlain = "not a regular file (a named pipe, socket or device)";
const char Header[] = "time,name,celsius,kelvin,fahrenheit,status\n";
const std::string JournalLine = "[0-9T:Z-]+,lab,19\\.98,293\\.13,67\\.96,ok\n";

// A run of kalvlog (or kalvex) in the working folder, as root or as nobody,
// with the preload's variables where a fault is wanted, perhaps signalled.
ProcessRun RunLogger(const WorkdirRun& work, const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {}, bool asNobody = false,
                     const std::string& program = KALVLOG_PROGRAM, const std::string& input = "",
                     int signalNumber = 0, int signalAfterMs = 0) {
  ProcessPlan plan;
  plan.program = program;
  plan.args = args;
  if (asNobody) {
    plan.program = "/usr/bin/setpriv";
    plan.args = {"--reuid=65534", "--regid=65534", "--clear-groups", program};
    plan.args.insert(plan.args.end(), args.begin(), args.end());
  }
  plan.workDir = work.dir.path();
  plan.input = input;
  plan.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20",
              // The preload comes before a sanitizer's runtime.
              "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
  plan.env.insert(plan.env.end(), env.begin(), env.end());
  plan.unsetEnv = {"PAL_SNAPSHOT", "PAL_BATTERY", "DISPLAY", "WAYLAND_DISPLAY"};
  plan.signalNumber = signalNumber;
  plan.signalAfterMs = signalAfterMs;
  plan.timeoutSeconds = 30;
  return RunProcess(plan);
}

// The folder handed to nobody, when the case runs as nobody.
bool GiveFolderTo(const WorkdirRun& work, bool asNobody) {
  if (!asNobody) return true;
  if (geteuid() != 0) return false;
  bool given = chown(work.dir.path().c_str(), Nobody, Nobody) == 0;
  for (const char* name : {"kalvex.cfg", "temperat.dat"})
    if (access(work.dir.file(name).c_str(), F_OK) == 0)
      given = given && chown(work.dir.file(name).c_str(), Nobody, Nobody) == 0;
  return given;
}

// ---- what stands at the metrics file's name --------------------------------

enum class Standing { DeviceNode, LinkToDevice, Fifo, Folder, LinkToPlainFile, LongName };

struct TextfileCase {
  const char* label;
  Standing standing;
  bool asNobody;
  bool replaced;  // else refused and left as it was
};

class MetricsTarget : public ::testing::TestWithParam<TextfileCase> {
 protected:
  WorkdirRun work;
};

// A device or link stays what it was, with its device numbers; a plain file
// behind a link is replaced, and so is a name of 255 bytes.
TEST_P(MetricsTarget, ReplacesOnlyPlainFiles) {
  const TextfileCase& c = GetParam();
  if (!GiveFolderTo(work, c.asNobody)) GTEST_SKIP() << "needs root";
  std::string name = "m.prom";
  const std::string path = work.dir.file(name);
  switch (c.standing) {
    case Standing::DeviceNode:  // a null device of our own, never the machine's
      if (geteuid() != 0) GTEST_SKIP() << "mknod needs root";
      ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
      break;
    case Standing::LinkToDevice:
      ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
      break;
    case Standing::Fifo:
      ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
      break;
    case Standing::Folder:
      ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
      break;
    case Standing::LinkToPlainFile:
      WriteFileBytes(work.dir.file("real.prom"), "old\n");
      ASSERT_EQ(symlink("real.prom", path.c_str()), 0);
      break;
    case Standing::LongName:
      name = std::string(250, 'm') + ".prom";
      break;
  }
  struct stat before {};
  lstat(work.dir.file(name).c_str(), &before);
  ProcessRun r = RunLogger(work, {"--textfile", name, "--name", "lab", "--journal", "j.csv"}, {},
                           c.asNobody);
  struct stat after {};
  ASSERT_EQ(lstat(work.dir.file(name).c_str(), &after), 0);
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "20.0 \r\n");
  EXPECT_TRUE(std::regex_match(ReadFileBytes(work.dir.file("j.csv")),
                               std::regex(std::string(Header) + JournalLine)));
  if (c.replaced) {
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(S_ISREG(after.st_mode));
    EXPECT_NE(ReadFileBytes(work.dir.file(name)).find("kalvex_sensor_up{sensor=\"lab\"} 1\n"),
              std::string::npos);
    return;
  }
  EXPECT_EQ(r.exitStatus, 5);
  const char* reason = c.standing == Standing::Folder ? "Is a directory" : NotPlain;
  EXPECT_EQ(r.err, "kalvlog: cannot write the metrics file m.prom in " + work.dir.path() + ": " +
                       reason + "\n");
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(after.st_ino, before.st_ino);
  struct stat null {};
  ASSERT_EQ(stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, MetricsTarget,
    ::testing::Values(TextfileCase{"DeviceNode", Standing::DeviceNode, false, false},
                      TextfileCase{"LinkToDevice", Standing::LinkToDevice, false, false},
                      TextfileCase{"LinkToDeviceAsNobody", Standing::LinkToDevice, true, false},
                      TextfileCase{"Fifo", Standing::Fifo, false, false},
                      TextfileCase{"FifoAsNobody", Standing::Fifo, true, false},
                      TextfileCase{"Folder", Standing::Folder, false, false},
                      TextfileCase{"LinkToPlainFile", Standing::LinkToPlainFile, false, true},
                      TextfileCase{"LongName", Standing::LongName, false, true},
                      TextfileCase{"LongNameAsNobody", Standing::LongName, true, true}),
    [](const auto& param) { return std::string(param.param.label); });

// ---- a reader that went away -------------------------------------------------

TEST(ClosedOutput, EveryOtherOutputIsWrittenAndTheRunEndsWithFive) {
  WorkdirRun work;
  // Standard output on a pipe whose reader is gone, as after `| head -c0`.
  ProcessRun r;
  {
    int pipeFds[2];
    // Close-on-exec: no other process the tests start may keep a reader.
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipeFds[0]);  // nobody reads: the first write breaks the pipe
      dup2(pipeFds[1], 1);
      const std::string err = work.dir.file("err.txt");
      const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(errFd, 2);
      if (chdir(work.dir.path().c_str()) != 0) _exit(126);
      setenv("CGAGRAPH", "headless", 1);
      setenv("PAL_COM1", "sim:20", 1);
      signal(SIGPIPE, SIG_DFL);  // as a shell's pipeline gives it
      execl(KALVLOG_PROGRAM, KALVLOG_PROGRAM, "--print", "--journal", "j.csv", "--textfile",
            "m.prom", "--name", "lab", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[0]);
    close(pipeFds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    r.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = ReadFileBytes(work.dir.file("err.txt"));
  }
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.err, "kalvlog: cannot write the reading to standard output: Broken pipe\n");
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "20.0 \r\n");
  EXPECT_TRUE(std::regex_match(ReadFileBytes(work.dir.file("j.csv")),
                               std::regex(std::string(Header) + JournalLine)));
  EXPECT_NE(ReadFileBytes(work.dir.file("m.prom")).find("kalvex_sensor_up{sensor=\"lab\"} 1\n"),
            std::string::npos);
}

// ---- named pipes where a file is wanted --------------------------------------

struct PipeCase {
  const char* label;
  std::vector<std::string> args;  // "P" stands for the pipe's name
  std::vector<std::string> env;
  const char* program;
  std::string input;
  int exitStatus;
  std::string message;  // DIR stands for the working folder
};

class NamedPipe : public ::testing::TestWithParam<PipeCase> {
 protected:
  WorkdirRun work;
};

// Refused at once with the name and the reason; a hang would take the
// test's whole time limit.
TEST_P(NamedPipe, IsRefusedAtOnce) {
  const PipeCase& c = GetParam();
  ASSERT_EQ(mkfifo(work.dir.file("p.pbm").c_str(), 0600), 0);
  WriteFileBytes(work.dir.file("kalvex.cfg"),
                 ReadFileBytes(work.dir.file("kalvex.cfg")) + "\r\n[Journal]\r\nFile=p.pbm\r\n");
  ProcessRun r = RunLogger(work, c.args, c.env, false, c.program, c.input);
  EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
  std::string message = c.message;
  const std::size_t folder = message.find("DIR");
  if (folder != std::string::npos) message.replace(folder, 3, work.dir.path());
  EXPECT_EQ(r.err, message);
  EXPECT_LT(r.seconds, 5);
}

const std::string Mqtt = "mqtt://127.0.0.1:" + std::to_string(FreeLoopbackPort());

INSTANTIATE_TEST_SUITE_P(
    Files, NamedPipe,
    ::testing::Values(
        PipeCase{"KalvlogJournal", {"--journal", "p.pbm"}, {}, KALVLOG_PROGRAM, "", 5,
                 "kalvlog: cannot write the journal p.pbm in DIR: " + std::string(NotPlain) + "\n"},
        PipeCase{"KalvexJournal", {}, {}, KALVEX_PROGRAM, "F3\nF10\n", 0,
                 "kalvex: cannot write the journal p.pbm: " + std::string(NotPlain) + "\n"},
        PipeCase{"Credentials", {"--journal", "j.csv", "--mqtt", Mqtt, "--mqtt-credentials", "p.pbm"},
                 {}, KALVLOG_PROGRAM, "", 5,
                 "kalvlog: MQTT: cannot read the credentials file p.pbm in DIR: " + std::string(NotPlain) +
                     "\n"},
        PipeCase{"Snapshot", {"--journal", "j.csv"}, {"PAL_SNAPSHOT=p.pbm"}, KALVLOG_PROGRAM, "", 0,
                 "PAL_SNAPSHOT=p.pbm: the snapshot cannot be written: " + std::string(NotPlain) +
                     "\n"}),
    [](const auto& param) { return std::string(param.param.label); });

// ---- the broker library without its functions -------------------------------

TEST(BrokerLibrary, ALibraryWithoutTheFunctionsIsNamed) {
  WorkdirRun work;
  ProcessRun r = RunLogger(work, {"--mqtt", Mqtt, "--journal", "j.csv", "--name", "lab"},
                           {std::string("LD_LIBRARY_PATH=") + MOSQUITTO_STUB_FOLDER});
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.err, std::string("kalvlog: MQTT: --mqtt needs libmosquitto1: ") +
                       MOSQUITTO_STUB_FOLDER +
                       "/libmosquitto.so.1: undefined symbol: mosquitto_new\n");
  EXPECT_TRUE(std::regex_match(ReadFileBytes(work.dir.file("j.csv")),
                               std::regex(std::string(Header) + JournalLine)));
}

// ---- the journal's header ----------------------------------------------------

struct HeaderCase {
  const char* label;
  bool startEmpty;  // else missing
  bool hardLinks;
  bool asNobody;
};

class JournalHeader : public ::testing::TestWithParam<HeaderCase> {
 protected:
  WorkdirRun work;
};

// Four runs at once, five times: the header once, on top, and every line whole.
TEST_P(JournalHeader, ComesOnceOnTop) {
  const HeaderCase& c = GetParam();
  if (c.startEmpty) WriteFileBytes(work.dir.file("j.csv"), "");
  if (!GiveFolderTo(work, c.asNobody)) GTEST_SKIP() << "needs root";
  if (c.asNobody && c.startEmpty) {
    ASSERT_EQ(chown(work.dir.file("j.csv").c_str(), Nobody, Nobody), 0);
  }
  std::vector<std::string> env;
  if (!c.hardLinks) env = {std::string("LD_PRELOAD=") + FAULT_PRELOAD, "KALVEX_FAULT_NO_LINK=1"};
  constexpr int Rounds = 5, AtOnce = 4;
  for (int round = 0; round < Rounds; ++round) {
    std::vector<pid_t> children;
    for (int k = 0; k < AtOnce; ++k) {
      pid_t pid = fork();
      if (pid == 0) _exit(RunLogger(work, {"--journal", "j.csv", "--name", "lab"}, env, c.asNobody).exitStatus);
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
  const std::string journal = ReadFileBytes(work.dir.file("j.csv"));
  EXPECT_TRUE(std::regex_match(journal, std::regex(std::string(Header) + "(" + JournalLine + "){20}")))
      << journal;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, JournalHeader,
    ::testing::Values(HeaderCase{"Missing", false, true, false},
                      HeaderCase{"MissingWithoutHardLinks", false, false, false},
                      HeaderCase{"MissingWithoutHardLinksAsNobody", false, false, true},
                      HeaderCase{"Empty", true, true, false},
                      HeaderCase{"EmptyAsNobody", true, true, true}),
    [](const auto& param) { return std::string(param.param.label); });

// ---- stopped while the broker is waited for ---------------------------------

enum class Stall { Broker, NameLookup };

struct StopCase {
  const char* label;
  Stall stall;
  int signalNumber;
  int exitStatus;  // by the signal, or 0 for Ctrl-C as platform.md gives it
};

class StoppedRun : public ::testing::TestWithParam<StopCase> {
 protected:
  WorkdirRun work;
};

// Ends within a second of the signal, the files before the broker whole.
TEST_P(StoppedRun, EndsAtOnceByTheSignal) {
  const StopCase& c = GetParam();
  int port = -1;
  const int listener = c.stall == Stall::Broker ? LoopbackListener(&port) : -1;
  std::vector<std::string> env;
  std::string url = "mqtt://127.0.0.1:" + std::to_string(port);
  if (c.stall == Stall::NameLookup) {
    env = {std::string("LD_PRELOAD=") + FAULT_PRELOAD, "KALVEX_FAULT_SLOW_LOOKUP=60"};
    url = "mqtt://broker.invalid";
  }
  constexpr int SignalAfterMs = 1500;
  ProcessRun r = RunLogger(
      work, {"--journal", "j.csv", "--textfile", "m.prom", "--name", "lab", "--mqtt", url}, env,
      false, KALVLOG_PROGRAM, "", c.signalNumber, SignalAfterMs);
  if (listener >= 0) close(listener);
  EXPECT_EQ(r.exitStatus, c.exitStatus) << r.err;
  EXPECT_LT(r.seconds, SignalAfterMs / 1000.0 + 1.0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFileBytes(work.dir.file("temperat.dat")), "20.0 \r\n");
  EXPECT_TRUE(std::regex_match(ReadFileBytes(work.dir.file("j.csv")),
                               std::regex(std::string(Header) + JournalLine)));
  EXPECT_NE(ReadFileBytes(work.dir.file("m.prom")).find("kalvex_sensor_up{sensor=\"lab\"} 1\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StoppedRun,
    ::testing::Values(StopCase{"BrokerSigterm", Stall::Broker, SIGTERM, 128 + SIGTERM},
                      StopCase{"BrokerSighup", Stall::Broker, SIGHUP, 128 + SIGHUP},
                      StopCase{"BrokerSigint", Stall::Broker, SIGINT, 0},
                      StopCase{"LookupSigterm", Stall::NameLookup, SIGTERM, 128 + SIGTERM},
                      StopCase{"LookupSigint", Stall::NameLookup, SIGINT, 0}),
    [](const auto& param) { return std::string(param.param.label); });

// A name server that does not answer costs the broker's 10 s, no more.
TEST(SlowNameLookup, CountsWithinTheTimeLimit) {
  WorkdirRun work;
  ProcessRun r = RunLogger(work, {"--journal", "j.csv", "--name", "lab", "--mqtt", "mqtt://broker.invalid"},
                {std::string("LD_PRELOAD=") + FAULT_PRELOAD, "KALVEX_FAULT_SLOW_LOOKUP=60"});
  EXPECT_EQ(r.exitStatus, 5);
  EXPECT_EQ(r.err,
            "kalvlog: MQTT: cannot reach the broker broker.invalid:1883: no answer in 10 s (the "
            "name lookup)\n");
  EXPECT_LT(r.seconds, 15);
  EXPECT_NE(ReadFileBytes(work.dir.file("j.csv")).find(",lab,"), std::string::npos);
}

}  // namespace
