/*
 * Builds the palmtop's key words: a scan code in the high byte and a code page 437 character in
 * the low byte, or a function key's word. Key-script names, function numbers with modifiers and
 * UTF-8 text all end in CharacterKeyWord or FunctionKeyWord. Text goes through cp437.h first, so a
 * character without a code page 437 byte yields no key.
 */
#include "platform/display/keys.h"

#include <cctype>
#include <cstring>

#include "platform/display/private/cp437.h"

namespace {
// Scan codes of the US keyboard for the printable ASCII bytes 20h..7Eh.
constexpr uint8_t PrintableScanCodes[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //   ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 .. 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A .. G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H .. O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P .. W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a .. g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h .. o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p .. w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29};       // x y z { | } ~

struct NamedKey {
  const char* name;
  uint16_t word;
};
constexpr NamedKey NamedKeys[] = {
    {"enter", KeyEnter}, {"esc", KeyEsc},     {"tab", KeyTab},
    {"shift-tab", KeyShiftTab}, {"backspace", KeyBackspace},
    {"space", KeySpace}, {"up", KeyUp},       {"down", KeyDown},
    {"left", KeyLeft},   {"right", KeyRight}, {"home", KeyHome},
    {"end", KeyEnd},     {"pgup", KeyPgUp},   {"pgdn", KeyPgDn},
    {"ins", KeyIns},     {"del", KeyDel}};

struct FunctionKeyName {
  const char* prefix;
  int modifiers;
};
constexpr FunctionKeyName FunctionKeyNames[] = {
    {"f", 0}, {"shift-f", ModifierShift}, {"ctrl-f", ModifierCtrl}, {"alt-f", ModifierAlt}};

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != *b) return false;
  return *a == *b;
}

bool StartsIgnoringCase(const char* text, const char* prefix, const char** rest) {
  for (; *prefix; ++text, ++prefix)
    if (std::tolower(static_cast<unsigned char>(*text)) != *prefix) return false;
  *rest = text;
  return true;
}

// "1".."10" exactly, no signs, spaces or leading zeros.
int FunctionNumber(const char* digits) {
  // "10" is checked first because the one-digit test needs the string to end after its first
  // digit.
  if (std::strcmp(digits, "10") == 0) return 10;
  if (digits[0] >= '1' && digits[0] <= '9' && digits[1] == '\0') return digits[0] - '0';
  return 0;
}
}  // namespace

// Each modifier has its own run of ten scan codes.
uint16_t FunctionKeyWord(int number, int modifiers) {
  uint16_t f1 = KeyF1;
  // Alt wins over Ctrl and Ctrl over Shift, so a mix of modifiers gives the run of one of them
  // only.
  if (modifiers & ModifierAlt) {
    f1 = KeyAltF1;
  } else if (modifiers & ModifierCtrl) {
    f1 = KeyCtrlF1;
  } else if (modifiers & ModifierShift) {
    f1 = KeyShiftF1;
  }
  // Number 3 with no modifier gives KeyF1 + 0x200: one step of the high scan-code byte per key.
  return static_cast<uint16_t>(f1 + (number - 1) * 0x100);
}

uint16_t CharacterKeyWord(uint8_t cp437) {
  switch (cp437) {
    case 0x08: return KeyBackspace;
    case 0x09: return KeyTab;
    case 0x0D: return KeyEnter;
    case 0x1B: return KeyEsc;
    default: break;
  }
  uint8_t scan = 0;
  if (cp437 >= 0x20 && cp437 <= 0x7E) scan = PrintableScanCodes[cp437 - 0x20];
  // Ctrl with a letter gives 01h..1Ah on the letter's key.
  if (cp437 >= 0x01 && cp437 <= 0x1A) scan = PrintableScanCodes['a' - 0x20 + cp437 - 1];
  // 0x01 (Ctrl-A) takes the table entry of 'a'; bytes outside both ranges, such as 0x7F or 0x80
  // and above, get scan code 0.
  return static_cast<uint16_t>(scan << 8 | cp437);
}

bool KeyWordFromName(const char* name, uint16_t* word) {
  for (const NamedKey& key : NamedKeys) {
    if (SameIgnoringCase(name, key.name)) {
      *word = key.word;
      return true;
    }
  }
  for (const FunctionKeyName& function : FunctionKeyNames) {
    const char* digits = nullptr;
    if (!StartsIgnoringCase(name, function.prefix, &digits)) continue;
    int number = FunctionNumber(digits);
    // In "f11" the prefix "f" matches but the number does not, and no other prefix matches, so the
    // name is rejected.
    if (number == 0) continue;
    *word = FunctionKeyWord(number, function.modifiers);
    return true;
  }
  return false;
}

std::vector<uint16_t> KeysOfText(const std::string& text, bool keepControls) {
  std::vector<uint16_t> keys;
  size_t at = 0;
  while (at < text.size()) {
    const unsigned char first = static_cast<unsigned char>(text[at]);
    // With keepControls false, control bytes and DEL are skipped one byte at a time before
    // decoding, so a CR in the text never becomes Enter.
    if (!keepControls && (first < 0x20 || first == 0x7F)) {
      ++at;
      continue;
    }
    uint32_t codePoint = 0;
    size_t length = 1;
    uint8_t byte = 0;
    // A character with no code page 437 byte is dropped, yet at still moves on by length, which
    // starts at one byte.
    if (DecodeUtf8Character(text, at, &codePoint, &length) == Utf8Step::Character &&
        Cp437FromUnicode(codePoint, &byte))
      keys.push_back(CharacterKeyWord(byte));
    at += length;
  }
  return keys;
}
