// What a terminal redraw costs: a full redraw of a busy screen, and the
// redraw after one changed text line (time, and bytes sent per redraw).
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/display/private/braille_cells.h"

namespace {

Framebuffer BusyScreen() {
  Framebuffer screen;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int byte = 0; byte < ScreenRowBytes; ++byte) {
      screen.bits[y][byte] = static_cast<uint8_t>((y * 37 + byte * 11) ^ (byte << 3));
    }
  }
  return screen;
}

const BrailleLayout Full = ChooseBrailleLayout(330, 60);

void FullRedraw(benchmark::State& state) {
  const Framebuffer screen = BusyScreen();
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> shown;
    std::string out;
    AppendCellChanges(CellsFromFramebuffer(screen, Full), Full.columns, &shown, &out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMicrosecond);

void OneTextLineChanged(benchmark::State& state) {
  const Framebuffer before = BusyScreen();
  Framebuffer after = before;
  for (int y = 120; y < 131; ++y) std::memset(&after.bits[y][5], 0x5A, 40);  // a line of text, 11 pixels high
  const std::vector<uint8_t> shownBefore = CellsFromFramebuffer(before, Full);
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<uint8_t> shown = shownBefore;
    state.ResumeTiming();
    std::string out;
    AppendCellChanges(CellsFromFramebuffer(after, Full), Full.columns, &shown, &out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}
BENCHMARK(OneTextLineChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
