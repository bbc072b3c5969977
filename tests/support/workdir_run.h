// Runs kalvex or kalvlog headless in a fresh copy of the ready working folder.
#pragma once
#include <string>
#include <vector>

#include "tests/support/run_process.h"

struct WorkdirRun {
  TempDir dir;
  WorkdirRun();  // the working folder's files copied into dir
  // The key script on standard input; env adds to, or replaces, the defaults
  // CGAGRAPH=headless, PAL_COM1=sim:20; args follow the program's name.
  ProcessRun run(const std::string& program, const std::string& keyScript,
                 const std::vector<std::string>& env = {},
                 const std::vector<std::string>& args = {}) const;
  // Replaces "Key=old" by "Key=value" in the copied kalvex.cfg.
  void setSetting(const std::string& key, const std::string& value) const;
};
