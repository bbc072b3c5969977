// Runs kalvex headless in a fresh copy of the ready working folder.
#pragma once
#include <string>
#include <vector>

#include "tests/support/run_process.h"

struct KalvexRun {
  TempDir dir;
  KalvexRun();  // the working folder's files copied into dir
  // The key script on standard input; env adds to the defaults
  // CGAGRAPH=headless, PAL_COM1=sim:20.
  ProcessRun run(const std::string& keyScript, const std::vector<std::string>& env = {}) const;
};
