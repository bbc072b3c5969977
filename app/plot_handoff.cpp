#include "app/plot_handoff.h"

#include <cstring>

#include "app/main_screen.h"
#include "platform/kit/command_interpreter.h"
#include "files/publish_file.h"
#include "platform/base/later_notices.h"

namespace {

// Names gnuplot does not take as a file: "<cmd" runs a shell, "$name" is a
// data block, "-" the script's own lines, "+" and "++" made-up samples. In
// the folder, "./" before them is the same file.
bool NeedsFolderPrefix(const std::string& name) {
  return name == "-" || name == "+" || name == "++" ||
         (!name.empty() && (name[0] == '<' || name[0] == '$'));
}

// Inside double quotes gnuplot runs `commands`, and no escape stops it.
bool FitsDoubleQuotes(const std::string& name) {
  return name.find('`') == std::string::npos && !NeedsFolderPrefix(name);
}

// The text in quotes, the escape before each of the special characters.
std::string Enclosed(const std::string& text, char quote, const char* special, char escape) {
  std::string enclosed(1, quote);
  for (char c : text) {
    if (std::strchr(special, c) != nullptr) enclosed += escape;
    enclosed += c;
  }
  return enclosed + quote;
}

bool WritePlotScript(const char* fileName) {
  const Failure failure = ReplaceFileContents("thermo.gnu", PlotScriptFor(fileName));
  if (!Failed(failure)) return true;
  KeepNoticeForLater(FailureText(FailureAs(FailureWhat::PlotScript, failure)).c_str());
  return false;
}

}  // namespace

std::string PlotScriptFor(const char* fileName) {
  const std::string name = fileName;
  // A single-quoted string is taken as it stands; only its quote is doubled.
  const std::string quoted =
      FitsDoubleQuotes(name)
          ? Enclosed(name, '"', "\\\"", '\\')
          : Enclosed((NeedsFolderPrefix(name) ? "./" : "") + name, '\'', "'", '\'');
  return "plot " + quoted + " w l \r\nwait";
}

void RunPlotHandoff(AppState& state) {
  ScreenClose(ScreenGraphicsMode);
  // Without a data file name there is nothing to plot, and no script may
  // name a file that does not exist. gnuplot never runs on a script that was
  // not written whole: an old one would plot the wrong file.
  bool scriptFailed = false;
  if (state.settings.Filename != nullptr) {
    scriptFailed = !WritePlotScript(state.settings.Filename);
    if (!scriptFailed) RunBatchFile("gnuplot.bat");
  }
  OpenScreenOrFail();
  RedrawMainScreen(state);
  if (scriptFailed) ShowStatus("plot script not written");
}
