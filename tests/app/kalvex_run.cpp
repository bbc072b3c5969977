/*
 * KalvexRun copies each file of the ready working folder into a fresh temporary folder and runs
 * kalvex there. The key script goes on standard input, the display is headless and the port is
 * simulated. PAL_SNAPSHOT and PAL_BATTERY are removed first, so only the test's env sets them.
 */
#include "tests/app/kalvex_run.h"

#include <filesystem>

KalvexRun::KalvexRun() {
  for (const auto& entry : std::filesystem::directory_iterator(KALVEX_WORKDIR_SOURCE))
    std::filesystem::copy_file(entry.path(), dir.file(entry.path().filename().string()));
}

ProcessRun KalvexRun::run(const std::string& keyScript, const std::vector<std::string>& env) const {
  ProcessSpec spec;
  spec.program = KALVEX_PROGRAM;
  spec.workDir = dir.path();
  spec.input = keyScript;
  spec.env = {"CGAGRAPH=headless", "PAL_COM1=sim:20"};
  // Test entries come after the defaults, so a second PAL_COM1 follows the default one.
  spec.env.insert(spec.env.end(), env.begin(), env.end());
  spec.unsetEnv = {"PAL_SNAPSHOT", "PAL_BATTERY"};
  return RunProcess(spec);
}
