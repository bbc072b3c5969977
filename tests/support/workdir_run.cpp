/*
 * Each test gets its own copy of the working folder. The constructor copies every file of
 * KALVEX_WORKDIR_SOURCE into the temporary folder, run starts a program there with the key script
 * as standard input, and setSetting edits the copied kalvex.cfg between runs.
 */
#include "tests/support/workdir_run.h"

#include <filesystem>

WorkdirRun::WorkdirRun() {
  for (const auto& entry : std::filesystem::directory_iterator(KALVEX_WORKDIR_SOURCE))
    std::filesystem::copy_file(entry.path(), dir.file(entry.path().filename().string()));
}

ProcessRun WorkdirRun::run(const std::string& program, const std::string& keyScript,
                           const std::vector<std::string>& env,
                           const std::vector<std::string>& args) const {
  ProcessPlan plan;
  plan.program = program;
  plan.args = args;
  plan.workDir = dir.path();
  plan.input = keyScript;
  for (std::string entry : {"CGAGRAPH=headless", "PAL_COM1=sim:20"}) {
    // The name keeps its '=', so a caller's "CGAGRAPH=x" replaces the default but a longer name
    // such as "CGAGRAPHX=1" does not.
    std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const auto& e : env) replaced = replaced || e.compare(0, name.size(), name) == 0;
    if (!replaced) plan.env.push_back(entry);
  }
  plan.env.insert(plan.env.end(), env.begin(), env.end());
  // Without a graphical display the working folder's gnuplot.bat opens no
  // plot window to wait for.
  plan.unsetEnv = {"PAL_SNAPSHOT", "PAL_BATTERY", "DISPLAY", "WAYLAND_DISPLAY"};
  return RunProcess(plan);
}

void WorkdirRun::setSetting(const std::string& key, const std::string& value) const {
  std::string cfg = ReadFileBytes(dir.file("kalvex.cfg"));
  // The leading newline means only a key that starts a line is found; if the key is not there, the
  // file is left unchanged.
  size_t at = cfg.find("\n" + key + "=");
  if (at == std::string::npos) return;
  size_t start = at + 1 + key.size() + 1;
  // The value is taken to end at the next '\r'; with none, end is npos and everything up to the
  // file's end is replaced.
  size_t end = cfg.find('\r', start);
  cfg.replace(start, end - start, value);
  WriteFileBytes(dir.file("kalvex.cfg"), cfg);
}
