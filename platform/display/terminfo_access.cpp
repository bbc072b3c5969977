// Terminfo behind a few plain functions. Kept apart: the terminfo header
// defines many short macro names.
#include "platform/display/private/terminfo_access.h"

#include <term.h>

#include "platform/display/keys.h"

namespace {

bool loaded = false;

const char* Capability(const char* name) {
  if (!loaded) return nullptr;
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1) || value[0] == '\0') return nullptr;
  return value;
}

void AddCapability(const char* name, uint16_t word, KeySequenceTable* table) {
  if (const char* value = Capability(name)) table->push_back({value, word});
}

}  // namespace

bool LoadTerminfo(int fd) {
  // Once only: every setupterm makes a new terminal description.
  static bool tried = false;
  if (!tried) {
    tried = true;
    int error = 0;
    loaded = setupterm(nullptr, fd, &error) == 0;  // OK
  }
  return loaded;
}

std::string TerminfoString(const char* name, const char* fallback) {
  const char* value = Capability(name);
  return value ? value : fallback;
}

KeySequenceTable TerminfoKeySequences() {
  KeySequenceTable table;
  const struct {
    const char* capability;
    uint16_t word;
  } named[] = {
      {"kcuu1", KeyUp},  {"kcud1", KeyDown}, {"kcub1", KeyLeft}, {"kcuf1", KeyRight},
      {"khome", KeyHome}, {"kend", KeyEnd},   {"kich1", KeyIns},  {"kdch1", KeyDel},
      {"kpp", KeyPgUp},  {"knp", KeyPgDn},   {"kcbt", KeyShiftTab},
  };
  for (const auto& key : named) AddCapability(key.capability, key.word, &table);
  // xterm numbers twelve function keys per modifier: kf13 is Shift-F1,
  // kf25 Ctrl-F1, kf49 Alt-F1.
  const struct {
    int first;
    uint16_t word;
  } groups[] = {{1, KeyF1}, {13, KeyShiftF1}, {25, KeyCtrlF1}, {49, KeyAltF1}};
  for (const auto& group : groups) {
    for (int key = 0; key < 10; ++key) {
      char capability[8];
      int number = group.first + key;
      capability[0] = 'k';
      capability[1] = 'f';
      int at = 2;
      if (number >= 10) capability[at++] = static_cast<char>('0' + number / 10);
      capability[at++] = static_cast<char>('0' + number % 10);
      capability[at] = '\0';
      AddCapability(capability, static_cast<uint16_t>(group.word + key * 0x100), &table);
    }
  }
  return table;
}
