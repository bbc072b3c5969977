// The X server that the window tests of one ctest run share, started and
// stopped by the run's fixture tests:
//   x_server start FILE   an Xvfb on a free display; FILE gets its name
//                         (":3") and the id of the process that keeps it
//   x_server stop FILE    ends that server and removes FILE
// A server comes and goes once per run, not once per test. The keeping
// process ends the server when stopped, when the ctest that started it is
// gone (a run broken off), or after MaxKeepSeconds.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "display_test_support.h"
#include "tests/support/run_process.h"

namespace {

constexpr int MaxKeepSeconds = 4 * 3600;

// True while `pid` is a running (not ended, not zombie) x_server process.
bool IsKeeper(pid_t pid) {
  if (pid <= 0) return false;
  const std::string stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z') return false;
  const std::string command = ReadFileBytes("/proc/" + std::to_string(pid) + "/cmdline");
  const std::string program = command.substr(0, command.find('\0'));
  return program.size() >= 8 && program.compare(program.size() - 8, 8, "x_server") == 0;
}

pid_t KeeperOf(const std::string& file) {
  const std::string text = ReadFileBytes(file);
  const size_t line = text.find('\n');
  return line == std::string::npos ? 0 : static_cast<pid_t>(std::atoi(text.c_str() + line + 1));
}

// The keeping process: the server is its child, ended when it leaves.
void Keep(pid_t runner, int readyPipe) {
  setsid();
  const int devNull = open("/dev/null", O_RDWR);
  dup2(devNull, 0);
  dup2(devNull, 1);
  dup2(devNull, 2);
  const VirtualDisplay display;
  // Taken only after the server started, which must not inherit the block;
  // no one knows this process before the name below is written.
  sigset_t endings;
  sigemptyset(&endings);
  sigaddset(&endings, SIGTERM);
  sigaddset(&endings, SIGINT);
  sigaddset(&endings, SIGHUP);
  sigprocmask(SIG_BLOCK, &endings, nullptr);
  const std::string name = display.name() + "\n";
  if (write(readyPipe, name.data(), name.size()) < 0) return;
  close(readyPipe);
  if (!display.ok()) return;
  const timespec second = {1, 0};
  for (int waited = 0; waited < MaxKeepSeconds && kill(runner, 0) == 0; ++waited)
    if (sigtimedwait(&endings, nullptr, &second) > 0) break;
}

int Start(const std::string& file) {
  // A repeated start (ctest --repeat) keeps the server that runs.
  if (IsKeeper(KeeperOf(file))) return 0;
  int ready[2];
  if (pipe(ready) != 0) return 1;
  const pid_t runner = getppid();
  const pid_t keeper = fork();
  if (keeper < 0) return 1;
  if (keeper == 0) {
    close(ready[0]);
    Keep(runner, ready[1]);
    _exit(0);
  }
  close(ready[1]);
  std::string name;
  pollfd readable = {ready[0], POLLIN, 0};
  char byte;
  while (poll(&readable, 1, 30000) > 0 && read(ready[0], &byte, 1) == 1 && byte != '\n') name += byte;
  close(ready[0]);
  if (name.empty()) {
    std::fprintf(stderr, "x_server: Xvfb did not start\n");
    return 1;
  }
  WriteFileBytes(file, name + "\n" + std::to_string(keeper) + "\n");
  std::printf("X server %s kept by process %d\n", name.c_str(), static_cast<int>(keeper));
  return 0;
}

int Stop(const std::string& file) {
  const pid_t keeper = KeeperOf(file);
  std::remove(file.c_str());
  if (!IsKeeper(keeper)) return 0;
  kill(keeper, SIGTERM);
  // The keeper stops the server within its own bounded wait.
  if (WaitFor([&] { return !IsKeeper(keeper); }, 15000)) return 0;
  std::fprintf(stderr, "x_server: process %d did not end\n", static_cast<int>(keeper));
  kill(keeper, SIGKILL);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "start") == 0) return Start(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "stop") == 0) return Stop(argv[2]);
  std::fprintf(stderr, "usage: x_server start|stop FILE\n");
  return 2;
}
