// A store that starts and ends empty, with real files in a fresh directory.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "settings/settings_store.h"
#include "tests/support/run_process.h"

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { SettingsDiscard(); }
  void TearDown() override { SettingsDiscard(); }

  // Writes the bytes as kalvex.cfg and loads it.
  void Load(const std::string& bytes) {
    WriteFileBytes(cfg, bytes);
    SettingsLoad(cfg.c_str());
  }

  // Saves the store to a second file and gives its bytes.
  std::string Saved() {
    const std::string out = dir.file("saved.cfg");
    EXPECT_FALSE(Failed(SettingsSave(out.c_str())));
    return ReadFileBytes(out);
  }

  TempDir dir;
  const std::string cfg = dir.file("kalvex.cfg");
};
