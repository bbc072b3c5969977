// One DSR poll on the simulated port against the cheapest pass there is, a
// volatile double addition: the poll must stay within three such additions,
// so that a pass of the count loop is dominated by the loop itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/port/serial_port.h"
#include "tests/support/port_scripted.h"

namespace {
void BM_VolatileAddition(benchmark::State& state) {
  volatile double counter = 1.0;
  for (auto _ : state) counter = counter + 1.0;
}
BENCHMARK(BM_VolatileAddition);

void BM_SimulatedPoll(benchmark::State& state) {
  setenv("PAL_COM1", "sim:none", 1);
  UsePortOfVariable();
  uint8_t receive[1024] = {}, transmit[1024] = {};
  PortOpen('1', 2400, 'N', '8', '1', 1024, receive, 1024, transmit);
  PortSetModemLine(ModemLineDtr, 1);
  for (auto _ : state) benchmark::DoNotOptimize(PortModemStatus());
  PortClose();
}
BENCHMARK(BM_SimulatedPoll);

// Keeps each benchmark's time per iteration for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nanoseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.iterations > 0)
        nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double poll = reporter.nanoseconds["BM_SimulatedPoll"];
  double addition = reporter.nanoseconds["BM_VolatileAddition"];
  if (poll > 0 && addition > 0)
    std::printf("simulated poll / volatile addition: %.2f (at most 3)\n", poll / addition);
  return 0;
}
