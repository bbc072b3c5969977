// Times whole runs of the programs against /bin/true and reports their peak
// memory: start-up cost is what a scheduler and a user feel.
//
//   process_bench KALVEX KALVLOG WORKDIR
//
// The logger's outputs are timed too; a --mqtt publish goes to a mosquitto
// started here on a free loopback port.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/logger/engine_processes.h"

namespace {

struct RunCost {
  double milliseconds;
  long peakKilobytes;
};

RunCost RunOnce(const std::string& program, const std::string& input,
                const std::vector<std::string>& args) {
  std::vector<std::string> store{program};
  store.insert(store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  int in[2];
  if (pipe(in) != 0) std::exit(2);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[0]);
    close(in[1]);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) std::exit(2);
  close(in[1]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", program.c_str(), status);
    std::exit(1);
  }
  return {ms, usage.ru_maxrss};
}

RunCost Median(const std::string& program, const std::string& input, int runs,
               const std::vector<std::string>& args = {}) {
  std::vector<double> times;
  long peak = 0;
  for (int i = 0; i < runs; ++i) {
    RunCost c = RunOnce(program, input, args);
    times.push_back(c.milliseconds);
    peak = std::max(peak, c.peakKilobytes);
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], peak};
}

// The program's median time over /bin/true's, the two run in turns so that
// both meet the same load from the rest of the machine.
double RatioToTrue(const std::string& program, const std::vector<std::string>& args, int runs) {
  std::vector<double> times, references;
  for (int i = 0; i < runs; ++i) {
    references.push_back(RunOnce("/bin/true", "", {}).milliseconds);
    times.push_back(RunOnce(program, "", args).milliseconds);
  }
  std::sort(times.begin(), times.end());
  std::sort(references.begin(), references.end());
  return times[times.size() / 2] / references[references.size() / 2];
}

bool Report(const char* what, double value, double bound, const char* unit) {
  bool ok = value <= bound;
  std::printf("%-44s %8.2f %-8s bound %6.2f  %s\n", what, value, unit, bound, ok ? "ok" : "OVER");
  return ok;
}

// Peak memory of kalvex running a series of that many readings without
// delay or plot; rewrites the working folder's kalvex.cfg for it.
RunCost SeriesCost(const std::string& kalvex, int readings) {
  std::FILE* cfg = std::fopen("kalvex.cfg", "wb");
  if (!cfg) std::exit(2);
  std::fprintf(cfg,
               "[Physics]\r\nm=3.181543e+03\r\nb=-2.335759e+00\r\n[Series]\r\nNumber=%d\r\n"
               "Delay=0\r\nWriteToFile=1\r\nDimension=1\r\nFilename=temperat.dat\r\n"
               "ExecuteGnuplot=0\r\n",
               readings);
  std::fclose(cfg);
  return Median(kalvex, "F4\nF10\n", 11);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: process_bench KALVEX KALVLOG WORKDIR\n");
    return 2;
  }
  if (chdir(argv[3]) != 0) return 2;
  setenv("CGAGRAPH", "headless", 1);
  setenv("PAL_COM1", "sim:20", 1);
  constexpr int Runs = 101;
  RunCost reference = Median("/bin/true", "", Runs);
  RunCost logger = Median(argv[2], "", Runs);
  RunCost thermometer = Median(argv[1], "F10\n", Runs);
  std::printf("/bin/true: %.3f ms; kalvlog: %.3f ms; kalvex to F10: %.3f ms\n",
              reference.milliseconds, logger.milliseconds, thermometer.milliseconds);
  bool ok = Report("kalvlog on sim:20 / /bin/true", RatioToTrue(argv[2], {}, Runs), 2, "x");
  ok &= Report("kalvlog --print=json --textfile / /bin/true",
               RatioToTrue(argv[2], {"--print=json", "--textfile", "bench.prom"}, Runs), 2.5, "x");
  // Six readings and a report, no screen: as cheap as one plain reading.
  ok &= Report("kalvlog --check on sim:20 / /bin/true", RatioToTrue(argv[2], {"--check"}, Runs), 2,
               "x");
  {
    int port = FreeLoopbackPort();
    std::FILE* conf = std::fopen("bench-mosquitto.conf", "wb");
    if (!conf) std::exit(2);
    std::fprintf(conf, "user root\nallow_anonymous true\npersistence false\nlistener %d 127.0.0.1\n",
                 port);
    std::fclose(conf);
    EngineProcess broker({"mosquitto", "-c", "bench-mosquitto.conf"}, "bench-mosquitto.log");
    if (!PortAnswers(port, 20)) std::exit(2);
    RunCost publish = Median(argv[2], "", Runs, {"--mqtt", "mqtt://127.0.0.1:" + std::to_string(port)});
    std::printf("kalvlog --mqtt to a loopback broker: %.3f ms (%.2f x /bin/true)\n",
                publish.milliseconds, publish.milliseconds / reference.milliseconds);
  }
  ok &= Report("kalvex start to F10 / /bin/true",
               thermometer.milliseconds / reference.milliseconds, 4, "x");
  ok &= Report("kalvex peak resident memory", thermometer.peakKilobytes / 1024.0, 8, "MiB");
  // A long series must not grow: its peak against a short one's.
  RunCost shortSeries = SeriesCost(argv[1], 10);
  RunCost longSeries = SeriesCost(argv[1], 1000);
  ok &= Report("series of 1,000 over 10 readings, peak memory",
               (longSeries.peakKilobytes - shortSeries.peakKilobytes) / 1024.0, 1, "MiB");
  return ok ? 0 : 1;
}
