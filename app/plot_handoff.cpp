#include "app/plot_handoff.h"

#include <cstdio>

#include "app/main_screen.h"
#include "platform/kit/command_interpreter.h"

std::string PlotScriptFor(const char* fileName) {
  std::string script = "plot \"";
  for (const char* c = fileName; *c; ++c) {
    if (*c == '\\' || *c == '"') script += '\\';
    script += *c;
  }
  script += "\" w l \r\nwait";
  return script;
}

namespace {

void WritePlotScript(const char* fileName) {
  std::FILE* f = std::fopen("thermo.gnu", "wb");
  if (!f) return;
  std::string script = PlotScriptFor(fileName);
  std::fwrite(script.data(), 1, script.size(), f);
  std::fclose(f);
}

}  // namespace

void RunPlotHandoff(AppState& state) {
  ScreenClose(ScreenGraphicsMode);
  // Without a data file name there is nothing to plot, and no script may
  // name a file that does not exist.
  if (state.settings.Filename != nullptr) {
    WritePlotScript(state.settings.Filename);
    RunBatchFile("gnuplot.bat");
  }
  OpenScreenOrFail();
  RedrawMainScreen(state);
}
