// The monitoring engines the logger feeds (broker, exporter, Prometheus), run
// as real processes on loopback and free ports, stopped when the test ends.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// A socket listening on 127.0.0.1 at a free port, which goes to `port`;
// it accepts nothing itself, so connections wait in its backlog. -1 on failure.
int LoopbackListener(int* port);
// A port on 127.0.0.1 that nothing listens on just now.
int FreeLoopbackPort();
// True once 127.0.0.1:port accepts a connection, polled for at most `seconds`.
bool PortAnswers(int port, int seconds);
// The body of an HTTP GET of 127.0.0.1:port/path; "" when there is no 200.
std::string HttpGet(int port, const std::string& path);

// A server started in the background, its output in `logFile`; stopped
// with SIGTERM (SIGKILL after a few seconds) when the object goes.
class EngineProcess {
 public:
  EngineProcess(const std::vector<std::string>& argv, const std::string& logFile);
  ~EngineProcess();
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;
  bool running();
  // True once 127.0.0.1:port accepts a connection, polled for at most
  // `seconds`; false at once when the server has ended (a port it could
  // not bind, since a free port may be taken before the server binds it).
  bool answers(int port, int seconds);

 private:
  pid_t pid_ = -1;
};
