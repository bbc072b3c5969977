// Load, read every setting, change the dialog's keys and save, for files of
// growing length: the cost per line should stay flat.
#include <benchmark/benchmark.h>

#include <string>

#include "settings/settings_store.h"
#include "settings/settings_values.h"
#include "tests/support/run_process.h"

namespace {

// Sections of ten key lines with a remark and a blank line; the program's
// own sections come last, so that every lookup walks the whole store.
std::string SettingsFileOfLines(long lines) {
  std::string text;
  long written = 0;
  for (long section = 0; written < lines; ++section) {
    text += "[Section" + std::to_string(section) + "]\r\n; remark of the section\r\n";
    for (int key = 0; key < 10; ++key) text += "Key" + std::to_string(key) + " = value " + std::to_string(key) + "\r\n";
    text += "\r\n";
    written += 13;
  }
  text += "[Physics]\r\nb=-2.335759\r\nm=3181.543\r\n[Series]\r\nNumber=10\r\nFilename='data.txt'\r\n[Calibration]\r\n";
  return text;
}

void BM_LoadReadSave(benchmark::State& state) {
  TempDir dir;
  const std::string cfg = dir.file("kalvex.cfg");
  const std::string out = dir.file("saved.cfg");
  WriteFileBytes(cfg, SettingsFileOfLines(state.range(0)));
  for (auto _ : state) {
    SettingsLoad(cfg.c_str());
    SettingsValues values;
    TakeSettings(values);
    benchmark::DoNotOptimize(values);
    SettingsSet("Series", "Number", "3");
    SettingsSet("Series", "Delay", "5");
    SettingsSet("Series", "Dimension", "1");
    SettingsSet("Series", "Filename", "data.txt");
    SettingsSet("Series", "ExecuteGnuplot", "0");
    SettingsSet("Calibration", "ShowTime", "1");
    if (Failed(SettingsSave(out.c_str()))) state.SkipWithError("save failed");
    SettingsDiscard();
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both within the 1 MiB that is read of a settings file (about 18 bytes a line).
BENCHMARK(BM_LoadReadSave)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
