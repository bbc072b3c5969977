/*
 * Starts and stops background servers for tests and probes them over TCP on 127.0.0.1. A free port
 * comes from binding port 0, reading back the number the kernel chose, then closing the socket.
 * PortAnswers polls by connecting every 50 ms, and HttpGet sends one HTTP/1.0 request and reads
 * until the server closes. EngineProcess forks and execs a server in its own session, with stdin
 * from /dev/null and both outputs in a log. running() reaps it without blocking, and the
 * destructor sends SIGTERM, waits, then sends SIGKILL.
 */
#include "tests/logger/engine_processes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Returns a connected descriptor that the caller must close, or -1 with no descriptor left open.
int ConnectLoopback(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

}  // namespace

int LoopbackListener(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      listen(fd, 8) == 0 && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    *port = ntohs(address.sin_port);
    return fd;
  }
  if (fd >= 0) close(fd);
  return -1;
}

// The listener is closed before this returns, so another process may take the port before the
// caller binds it.
int FreeLoopbackPort() {
  int port = -1;
  int fd = LoopbackListener(&port);
  if (fd >= 0) close(fd);
  return port;
}

bool PortAnswers(int port, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int fd = ConnectLoopback(port);
    if (fd >= 0) {
      close(fd);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string HttpGet(int port, const std::string& path) {
  int fd = ConnectLoopback(port);
  if (fd < 0) return "";
  timeval timeout{5, 0};
  // Without the five-second receive timeout, a server that kept the connection open would block
  // the read loop.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  std::string reply;
  // HTTP/1.0 asks the server to close after its reply, which is what ends the read loop at a
  // zero-byte read.
  if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    char buffer[8192];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
      reply.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  size_t body = reply.find("\r\n\r\n");
  // Only a 200 status line, in 1.0 or 1.1, yields a body; a failed write or an empty reply also
  // gives "".
  if (reply.compare(0, 12, "HTTP/1.0 200") != 0 && reply.compare(0, 12, "HTTP/1.1 200") != 0)
    return "";
  return body == std::string::npos ? "" : reply.substr(body + 4);
}

EngineProcess::EngineProcess(const std::vector<std::string>& argv, const std::string& logFile) {
  std::vector<std::string> store = argv;
  std::vector<char*> args;
  for (auto& a : store) args.push_back(a.data());
  args.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int none = open("/dev/null", O_RDONLY);
    dup2(none, 0);
    dup2(log, 1);
    dup2(log, 2);
    // setsid puts the server in a session of its own, apart from the test's terminal.
    setsid();
    execvp(args[0], args.data());
    // If execvp fails, the child exits with status 127, so running() then reports the server as
    // ended.
    _exit(127);
  }
}

bool EngineProcess::running() {
  if (pid_ <= 0) return false;
  if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
  pid_ = -1;  // reaped: its number may soon be another process's
  return false;
}

bool EngineProcess::answers(int port, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (running() && std::chrono::steady_clock::now() < deadline) {
    if (PortAnswers(port, 1)) return true;
  }
  return false;
}

EngineProcess::~EngineProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // 100 waits of 50 ms give the server about five seconds to exit on SIGTERM before SIGKILL.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) != 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}
