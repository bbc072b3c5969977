// One line of the headless service's key script.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class KeyScriptLineKind {
  Keys,     // a key name, "0xHHHH" or "type TEXT": the keys in order
  Snap,     // "snap FILE": write the screen to the file
  Ignored,  // empty or a "#" comment
  Unknown,  // anything else
};

struct KeyScriptLine {
  KeyScriptLineKind kind;
  std::vector<uint16_t> keys;
  std::string path;
};

// The line without its line end (a trailing CR is dropped here).
KeyScriptLine ParseKeyScriptLine(const std::string& line);
