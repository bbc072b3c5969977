/*
 * Runs a program as a child process, with pipes on its standard input, output and error and an
 * environment built from ours with the plan's changes. It also applies an optional working
 * directory, a file-size limit, one timed signal and a kill deadline. A single poll loop feeds the
 * input and drains both outputs until each reaches end of file, and only then reaps the child.
 * Small helpers alongside it make a self-removing temporary directory, read and write whole files,
 * list a folder and pick a number out of output text.
 */
#include "tests/support/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// Example: ours holds PATH and HOME, with env {"HOME=/x"} and unsetEnv {"PATH"}. Both of ours are
// dropped and HOME=/x is appended, so unset names vanish and overrides land at the end.
std::vector<std::string> BuildEnvironment(const ProcessPlan& plan) {
  std::vector<std::string> result;
  // An entry without '=' yields the whole entry as its name.
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  auto overridden = [&](const std::string& name) {
    for (const auto& e : plan.env)
      if (nameOf(e) == name) return true;
    for (const auto& u : plan.unsetEnv)
      if (u == name) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!overridden(nameOf(*e))) result.emplace_back(*e);
  for (const auto& e : plan.env) result.push_back(e);
  return result;
}

}  // namespace

ProcessRun RunProcess(const ProcessPlan& plan) {
  ProcessRun run;
  int in[2], out[2], err[2];
  // If a pipe cannot be made, nothing is started and the run keeps exitStatus -1.
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return run;

  std::vector<std::string> env = BuildEnvironment(plan);
  std::vector<char*> envp;
  // The argument and environment arrays are built before fork, so the child only rearranges
  // descriptors and execs; the char pointers point into env and argStore, which must live until
  // execve.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore{plan.program};
  argStore.insert(argStore.end(), plan.args.begin(), plan.args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    setsid();  // no controlling terminal: the programs must not find ours
    // Setup failures in the child exit with 126 and a failed exec with 127, which is how they show
    // in exitStatus.
    if (!plan.workDir.empty() && chdir(plan.workDir.c_str()) != 0) _exit(126);
    if (plan.fileSizeLimit >= 0) {
      const rlim_t bytes = static_cast<rlim_t>(plan.fileSizeLimit);
      const rlimit limit{bytes, bytes};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // With SIGPIPE ignored, writing to a child that closed its input returns an error instead of
  // killing the test process; that error closes the input below. The setting stays for the rest of
  // the process.
  signal(SIGPIPE, SIG_IGN);

  size_t written = 0;
  int inFd = in[1];
  // Empty input closes the pipe at once, so the child reads end of file straight away.
  if (plan.input.empty()) {
    close(inFd);
    inFd = -1;
  }
  // Non-blocking ends, together with the 100 ms poll timeout, keep the loop turning, so the signal
  // and the deadline are checked even while the child is silent.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  fcntl(err[0], F_SETFL, O_NONBLOCK);
  if (inFd >= 0) fcntl(inFd, F_SETFL, O_NONBLOCK);

  const auto start = std::chrono::steady_clock::now();
  auto deadline = start + std::chrono::seconds(plan.timeoutSeconds);
  const auto signalTime = start + std::chrono::milliseconds(plan.signalAfterMs);
  // A signalNumber of 0 counts as already sent, so no signal goes out.
  bool signalled = plan.signalNumber == 0;
  bool outOpen = true, errOpen = true, killed = false;
  while (outOpen || errOpen) {
    pollfd fds[3];
    int n = 0;
    if (outOpen) fds[n++] = {out[0], POLLIN, 0};
    if (errOpen) fds[n++] = {err[0], POLLIN, 0};
    if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
    poll(fds, static_cast<nfds_t>(n), 100);
    char buf[65536];
    for (int i = 0; i < n; ++i) {
      if (fds[i].fd == inFd && (fds[i].revents & (POLLOUT | POLLERR | POLLHUP))) {
        ssize_t w = write(inFd, plan.input.data() + written, plan.input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        if (w < 0 || written == plan.input.size()) {
          close(inFd);
          inFd = -1;
        }
      } else if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
        ssize_t r = read(fds[i].fd, buf, sizeof buf);
        if (r > 0) {
          (fds[i].fd == out[0] ? run.out : run.err).append(buf, static_cast<size_t>(r));
        } else if (r == 0) {
          (fds[i].fd == out[0] ? outOpen : errOpen) = false;
        }
      }
    }
    if (!signalled && std::chrono::steady_clock::now() >= signalTime) {
      kill(pid, plan.signalNumber);
      signalled = true;
    }
    // After SIGKILL the loop keeps draining until both pipes close, so output written before the
    // kill is kept.
    if (!killed && std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      killed = true;
    }
  }
  if (inFd >= 0) close(inFd);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by signal 9 gives 137.
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kalvex-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place. On failure the path is empty and the destructor removes
  // nothing.
  char* made = mkdtemp(pattern.data());
  path_ = made ? made : "";
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // Whole buffers, not a character at a time: some tests read tens of
  // megabytes, and unoptimised sanitizer builds crawl through iterators.
  std::ostringstream bytes;
  // A missing or unreadable file gives an empty string.
  if (f) bytes << f.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  // Creates or truncates the file; a failure to open or write is not reported.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string FolderListing(const std::string& dir) {
  std::string names;
  // directory_iterator throws if the folder is missing.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names += entry.path().filename().string() + "\n";
  return names;
}

double NumberAfter(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  // Parses from just after the first occurrence of key: in "took 1.5 s" with key "took " the
  // result is 1.5. Text with no number there gives 0, not NAN.
  return at == std::string::npos ? NAN : std::strtod(text.c_str() + at + key.size(), nullptr);
}
