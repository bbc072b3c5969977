// The commands of docs/monitoring.md and of README.md's logging section, run
// as written, in document order, by /bin/sh in a fresh home folder; cron
// lines run their command as cron would (sh, in $HOME). Only these are
// substituted, each by what stands for it on this machine:
//   the sample folder /usr/share/kalvex/workdir    the sources' workdir/
//   /usr/share/doc/kalvex/examples                 the sources' packaging/
//   /usr/bin/kalvlog (and kalvlog on PATH)         the built kalvlog
//   the USB adapter's /dev/serial/by-id/ path      sim:20
//   /var/lib/prometheus/node-exporter              a folder of the test
//   the broker hosts broker.home and localhost     127.0.0.1 and a free port
//                                                  of a mosquitto started here
// A [Logger] or [Journal] block is added to ~/kalvlog/kalvex.cfg, as the
// text says. What needs root, systemd's manager or a system-wide install
// (sudo, addgroup, chgrp, systemctl, loginctl) is not run; the test lists
// each such command with its reason. The unit files, the doc's and the
// package's, pass systemd-analyze verify.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/logger/engine_processes.h"
#include "tests/support/run_process.h"

namespace {

enum class Kind { Shell, Cron, Settings, Unit };

struct DocCommand {
  Kind kind;
  std::string text;  // the command, the settings block or the unit file
  std::string name;  // a unit's file name
};

// Commands left out, by how they start, with the reason.
struct Skip {
  const char* start;
  const char* reason;
};
const Skip Skips[] = {
    {"sudo ", "root"},
    {"addgroup ", "root"},
    {"chgrp ", "root"},
    {"systemctl ", "the user's systemd manager"},
    {"loginctl ", "the user's systemd manager"},
};

std::string SourceFile(const std::string& name) {
  return ReadFileBytes(std::string(KALVEX_SOURCE_DIR) + "/" + name);
}

// The part of README.md under its heading, up to the next heading.
std::string Section(const std::string& text, const std::string& heading) {
  const std::size_t start = text.find("\n" + heading + "\n");
  if (start == std::string::npos) return "";
  const std::size_t end = text.find("\n## ", start + 1);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The unit file's name: the last `...service` or `...timer` named in the
// text line above its block.
std::string UnitName(const std::string& lineAbove) {
  static const std::regex name(R"(`[^`]*/([a-z_.-]+\.(service|timer))`)");
  std::string found;
  for (std::sregex_iterator i(lineAbove.begin(), lineAbove.end(), name), end; i != end; ++i)
    found = (*i)[1];
  return found;
}

// True when the command as written starts kalvlog (not only names ~/kalvlog).
bool StartsKalvlog(const std::string& command) {
  static const std::regex program(R"((^|\s)(/usr/bin/)?kalvlog(\s|$))");
  return std::regex_search(command, program);
}

std::vector<DocCommand> ReadCommands(const std::string& markdown) {
  static const std::regex cron(R"(^([-*0-9/,]+ ){5}(.+)$)");
  std::vector<DocCommand> commands;
  std::istringstream lines(markdown);
  std::string line, fence, block, lineAbove;
  bool inFence = false;
  while (std::getline(lines, line)) {
    if (line.rfind("```", 0) == 0) {
      if (inFence && fence == "ini") commands.push_back({Kind::Unit, block, UnitName(lineAbove)});
      if (inFence && fence.empty() &&
          (block.rfind("[Logger]", 0) == 0 || block.rfind("[Journal]", 0) == 0))
        commands.push_back({Kind::Settings, block, ""});
      if (!inFence) fence = line.substr(3);
      inFence = !inFence;
      block.clear();
      continue;
    }
    if (!inFence) {
      if (!line.empty()) lineAbove = line;
      continue;
    }
    block += line + "\n";
    std::smatch match;
    if (fence == "sh" && !line.empty() && line[0] != '#')
      commands.push_back({Kind::Shell, line, ""});
    if (fence.empty() && line.rfind("$ ", 0) == 0)
      commands.push_back({Kind::Shell, line.substr(2), ""});
    if (fence.empty() && std::regex_match(line, match, cron))
      commands.push_back({Kind::Cron, match[2], ""});
  }
  return commands;
}

class DocumentedCommands : public ::testing::Test {
 protected:
  TempDir home, textfiles, units;
  int port = FreeLoopbackPort();
  std::unique_ptr<EngineProcess> broker;
  std::vector<std::pair<std::string, std::string>> substitutions;

  void SetUp() override {
    WriteFileBytes(units.file("mosquitto.conf"), "listener " + std::to_string(port) +
                                                     " 127.0.0.1\nallow_anonymous true\n"
                                                     "persistence false\n");
    broker = std::make_unique<EngineProcess>(
        std::vector<std::string>{"mosquitto", "-c", units.file("mosquitto.conf")},
        units.file("broker.log"));
    ASSERT_TRUE(PortAnswers(port, 20)) << ReadFileBytes(units.file("broker.log"));
    const std::string url = "mqtt://127.0.0.1:" + std::to_string(port);
    substitutions = {
        {"/usr/share/kalvex/workdir", std::string(KALVEX_SOURCE_DIR) + "/workdir"},
        {"/usr/share/doc/kalvex/examples", std::string(KALVEX_SOURCE_DIR) + "/packaging"},
        {"/usr/bin/kalvlog", KALVLOG_PROGRAM},
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10XYZ12-if00-port0", "sim:20"},
        {"/var/lib/prometheus/node-exporter", textfiles.path()},
        {"mqtt://broker.home", url},
        {"mqtt://localhost", url},
    };
  }

  std::string Substituted(std::string text) const {
    for (const auto& [written, here] : substitutions)
      for (std::size_t at = text.find(written); at != std::string::npos;
           at = text.find(written, at + here.size()))
        text.replace(at, written.size(), here);
    return text;
  }

  ProcessRun Shell(const std::string& command) const {
    ProcessPlan plan;
    plan.program = "/bin/sh";
    plan.args = {"-c", command};
    plan.workDir = home.path();
    const std::string programs = std::string(KALVLOG_PROGRAM);
    plan.env = {"HOME=" + home.path(),
                "PATH=" + programs.substr(0, programs.rfind('/')) + ":/usr/bin:/bin"};
    plan.unsetEnv = {"PAL_COM1",
                     "CGAGRAPH",
                     "DISPLAY",
                     "WAYLAND_DISPLAY",
                     "PAL_SNAPSHOT",
                     "PAL_BATTERY",
                     "KALVEX_MQTT_USERNAME",
                     "KALVEX_MQTT_PASSWORD"};
    plan.timeoutSeconds = 30;
    return RunProcess(plan);
  }

  // A kalvlog line must name its device, on the line or in kalvex.cfg: else
  // it would read the machine's first serial port.
  bool NamesTheDevice(const std::string& command) const {
    if (!StartsKalvlog(command) || command.find(" -d ") != std::string::npos) return true;
    return ReadFileBytes(home.file("kalvlog/kalvex.cfg")).find("\nDevice=") != std::string::npos;
  }

  // Runs the document's commands in order; returns how many ran.
  int RunAll(const std::vector<DocCommand>& commands, std::vector<std::string>& skipped) {
    int ran = 0;
    for (const DocCommand& c : commands) {
      const std::string text = Substituted(c.text);
      if (c.kind == Kind::Settings) {
        const std::string cfg = home.file("kalvlog/kalvex.cfg");
        WriteFileBytes(cfg, ReadFileBytes(cfg) + "\r\n" + text);
        continue;
      }
      if (c.kind == Kind::Unit) {
        EXPECT_FALSE(c.name.empty()) << "a unit block without its file name:\n" << c.text;
        if (!c.name.empty()) WriteFileBytes(units.file(c.name), text);
        continue;
      }
      const Skip* skip = nullptr;
      for (const Skip& s : Skips)
        if (c.text.rfind(s.start, 0) == 0) skip = &s;
      if (skip != nullptr) {
        skipped.push_back(c.text + "  (" + skip->reason + ")");
        continue;
      }
      if (!NamesTheDevice(c.text)) {
        ADD_FAILURE() << "names no device: " << c.text;
        continue;
      }
      ProcessRun r = Shell(text);
      EXPECT_EQ(r.exitStatus, 0) << c.text << "\n" << r.err;
      if (StartsKalvlog(c.text)) {
        EXPECT_EQ(r.err, "") << c.text;
      }
      ++ran;
    }
    return ran;
  }

  // systemd-analyze verify of the unit files, the man page they name
  // looked up in the sources.
  void Verify(const std::vector<std::string>& files) {
    std::string command = "mkdir -p man/man1 && cp '" + std::string(KALVEX_SOURCE_DIR) +
                          "/man/kalvlog.1' man/man1/ && MANPATH=" + units.path() +
                          "/man systemd-analyze verify";
    for (const std::string& file : files) command += " '" + file + "'";
    ProcessPlan plan;
    plan.program = "/bin/sh";
    plan.args = {"-c", command};
    plan.workDir = units.path();
    ProcessRun r = RunProcess(plan);
    EXPECT_EQ(r.exitStatus, 0) << command << "\n" << r.err;
    EXPECT_EQ(r.err, "") << command;
  }

  std::string Retained(const std::string& topic) {
    ProcessPlan plan;
    plan.program = "/usr/bin/mosquitto_sub";
    plan.args = {"-h", "127.0.0.1", "-p", std::to_string(port), "-t", topic, "-C", "1", "-W", "5"};
    plan.timeoutSeconds = 20;
    return RunProcess(plan).out;
  }
};

TEST_F(DocumentedCommands, MonitoringGuideRunsAsWritten) {
  std::vector<std::string> skipped;
  const std::vector<DocCommand> commands = ReadCommands(SourceFile("docs/monitoring.md"));
  EXPECT_GE(RunAll(commands, skipped), 10);
  std::string list;
  for (const std::string& s : skipped) list += "  " + s + "\n";
  std::cout << "not run:\n" << list;
  EXPECT_EQ(skipped.size(), 5u) << list;
  // What the lines promise is there.
  EXPECT_NE(ReadFileBytes(home.file("kalvlog/journal.csv")).find(",lab,19.98,"), std::string::npos);
  EXPECT_NE(ReadFileBytes(textfiles.file("kalvex.prom")).find("{sensor=\"lab\"} 19.98"),
            std::string::npos);
  EXPECT_NE(Retained("kalvex/lab/state").find("\"name\":\"lab\""), std::string::npos);
  EXPECT_NE(Retained("homeassistant/sensor/kalvex_lab/temperature/config").find("expire_after"),
            std::string::npos);
  Verify({units.file("kalvlog.service"), units.file("kalvlog.timer")});
}

TEST_F(DocumentedCommands, ReadmeLoggingSectionRunsAsWritten) {
  std::vector<std::string> skipped;
  const std::vector<DocCommand> commands =
      ReadCommands(Section(SourceFile("README.md"), "## Logging with kalvlog"));
  EXPECT_GE(RunAll(commands, skipped), 4);
  EXPECT_EQ(skipped.size(), 2u);
  EXPECT_EQ(ReadFileBytes(home.file("kalvlog/temperat.dat")), "20.0 \r\n");
  EXPECT_TRUE(FileExists(home.file(".config/systemd/user/kalvlog.timer")));
}

// The package's units, with kalvlog where this build has it.
TEST_F(DocumentedCommands, PackagedUnitsPassVerification) {
  for (const char* name : {"kalvlog.service", "kalvlog.timer"})
    WriteFileBytes(units.file(name), Substituted(SourceFile(std::string("packaging/") + name)));
  Verify({units.file("kalvlog.service"), units.file("kalvlog.timer")});
}

}  // namespace

namespace {

// kalvlog(1) names every option and exit status that --help, made from the
// program's own tables, names.
TEST(KalvlogManual, NamesEveryOptionAndStatusOfTheHelp) {
  ProcessPlan plan;
  plan.program = KALVLOG_PROGRAM;
  plan.args = {"--help"};
  const std::string help = RunProcess(plan).out;
  std::string manual = SourceFile("man/kalvlog.1");
  for (std::size_t at = manual.find("\\-"); at != std::string::npos; at = manual.find("\\-", at))
    manual.erase(at, 1);
  const std::regex option(R"((^|\s)(--?[a-zA-Z][a-z-]*))");
  int options = 0;
  for (std::sregex_iterator i(help.begin(), help.end(), option), end; i != end; ++i, ++options)
    EXPECT_NE(manual.find((*i)[2].str()), std::string::npos) << (*i)[2];
  EXPECT_GE(options, 15);
  const std::string statuses = help.substr(help.find("Exit status:"));
  const std::string section = manual.substr(manual.find(".SH EXIT STATUS"));
  const std::regex status(R"((:|,)\s(\d+) )");
  int count = 0;
  for (std::sregex_iterator i(statuses.begin(), statuses.end(), status), end; i != end;
       ++i, ++count)
    EXPECT_TRUE(std::regex_search(section, std::regex("(^|\n)" + (*i)[2].str() + " (when|for)")))
        << (*i)[2];
  EXPECT_EQ(count, 8);
}

}  // namespace
