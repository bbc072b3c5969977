// The key decoder: exact sequences from the table first, then the xterm
// forms by their parts, then single bytes and UTF-8 text.
#include "platform/display/terminal_keys.h"

#include "platform/display/cp437.h"
#include "platform/display/keys.h"

namespace {

constexpr char Escape = 0x1B;

// F1..F10 with xterm's modifier parameter (1 + shift 1, alt 2, ctrl 4).
uint16_t XtermFunctionKeyWord(int number, int modifier) {
  // xterm sends 1 plus a bit mask, and 1 or an absent parameter (0) means no modifier. For
  // example, 6 gives bits 5, which is Shift and Ctrl, and FunctionKeyWord then lets Ctrl win.
  const int bits = modifier > 1 ? modifier - 1 : 0;
  return FunctionKeyWord(number, ((bits & 1) ? ModifierShift : 0) | ((bits & 2) ? ModifierAlt : 0) |
                                     ((bits & 4) ? ModifierCtrl : 0));
}

// The key of a final letter as in ESC [ A or ESC O P; 0 for none.
uint16_t LetterKeyWord(char final, int modifier) {
  switch (final) {
    case 'A': return KeyUp;
    case 'B': return KeyDown;
    case 'C': return KeyRight;
    case 'D': return KeyLeft;
    case 'H': return KeyHome;
    case 'F': return KeyEnd;
    case 'P': return XtermFunctionKeyWord(1, modifier);
    case 'Q': return XtermFunctionKeyWord(2, modifier);
    case 'R': return XtermFunctionKeyWord(3, modifier);
    case 'S': return XtermFunctionKeyWord(4, modifier);
    case 'M': return KeyEnter;  // keypad Enter in application mode
    case 'Z': return KeyShiftTab;
    default: return 0;
  }
}

// The key of ESC [ number ~; 0 for none.
uint16_t TildeKeyWord(int number, int modifier) {
  switch (number) {
    case 1: case 7: return KeyHome;
    case 4: case 8: return KeyEnd;
    case 2: return KeyIns;
    case 3: return KeyDel;
    case 5: return KeyPgUp;
    case 6: return KeyPgDn;
    default: break;
  }
  // xterm numbers F1..F5 as 11..15 and F6..F10 as 17..21, skipping 16, so ESC [ 17 ~ is F6.
  if (number >= 11 && number <= 15) return XtermFunctionKeyWord(number - 10, modifier);
  if (number >= 17 && number <= 21) return XtermFunctionKeyWord(number - 11, modifier);
  return 0;
}

// The length bytes are consumed either way, and a found word of 0 means they are dropped rather
// than kept for another try.
KeyDecode Finish(uint16_t found, size_t length, uint16_t* word, size_t* used) {
  *used = length;
  if (found == 0) return KeyDecode::Dropped;
  *word = found;
  return KeyDecode::Key;
}

// ESC [ params final, ESC O [digit] final, or the Linux console's ESC [ [ A..E.
KeyDecode DecodeEscapeForm(const std::string& pending, bool timedOut, uint16_t* word,
                           size_t* used) {
  const bool csi = pending[1] == '[';
  // In ESC [ [ letter, the letters A..E are F1..F5 without modifiers. Four bytes are needed, and
  // at the timeout a three-byte start is dropped.
  if (csi && pending.size() >= 3 && pending[2] == '[') {
    if (pending.size() < 4) {
      if (!timedOut) return KeyDecode::NeedMore;
      return Finish(0, pending.size(), word, used);
    }
    char letter = pending[3];
    uint16_t found = letter >= 'A' && letter <= 'E' ? XtermFunctionKeyWord(letter - 'A' + 1, 1) : 0;
    return Finish(found, 4, word, used);
  }
  // Up to two numeric parameters are kept. A number stops growing once it reaches 1000, so it
  // cannot overflow.
  int numbers[2] = {0, 0};
  int count = 0;
  bool digits = false;
  for (size_t at = 2; at < pending.size(); ++at) {
    unsigned char byte = static_cast<unsigned char>(pending[at]);
    if (byte >= '0' && byte <= '9') {
      if (count < 2 && numbers[count] < 1000) numbers[count] = numbers[count] * 10 + (byte - '0');
      digits = true;
      continue;
    }
    if (byte == ';') {
      ++count;
      digits = false;
      continue;
    }
    if (byte >= 0x20 && byte <= 0x3F) continue;  // other parameter or intermediate bytes
    // The final byte.
    if (digits || count > 0) ++count;
    char final = static_cast<char>(byte);
    size_t length = at + 1;
    // An ESC O form takes a digit before its letter as the modifier, so ESC O 2 P is Shift-F1.
    if (!csi) return Finish(LetterKeyWord(final, numbers[0]), length, word, used);
    int modifier = count > 1 ? numbers[1] : 1;
    if (final == '~') return Finish(TildeKeyWord(numbers[0], modifier), length, word, used);
    if (final == 'M') return Finish(0, length, word, used);  // a mouse report, not keypad Enter
    return Finish(LetterKeyWord(final, modifier), length, word, used);
  }
  // No final byte has come yet, so the code waits, or drops the whole unfinished sequence once
  // input has paused.
  if (!timedOut) return KeyDecode::NeedMore;
  return Finish(0, pending.size(), word, used);
}

KeyDecode DecodeEscape(const KeySequenceTable& table, const std::string& pending, bool timedOut,
                       uint16_t* word, size_t* used) {
  // The longest table entry that pending starts with wins. mayGrow is set when pending is itself
  // the start of a longer entry.
  const KeySequence* longest = nullptr;
  bool mayGrow = false;
  for (const KeySequence& sequence : table) {
    if (pending.compare(0, sequence.bytes.size(), sequence.bytes) == 0) {
      if (!longest || sequence.bytes.size() > longest->bytes.size()) longest = &sequence;
    } else if (sequence.bytes.compare(0, pending.size(), pending) == 0) {
      mayGrow = true;
    }
  }
  // Before the timeout, a possible longer match is awaited even when a shorter entry already
  // matches completely.
  if (mayGrow && !timedOut) return KeyDecode::NeedMore;
  if (longest) return Finish(longest->word, longest->bytes.size(), word, used);
  // ESC also starts every sequence, so a lone ESC becomes the Esc key only after the timeout.
  if (pending.size() == 1) {
    if (!timedOut) return KeyDecode::NeedMore;
    return Finish(KeyEsc, 1, word, used);
  }
  if (pending[1] == '[' || pending[1] == 'O') return DecodeEscapeForm(pending, timedOut, word, used);
  // ESC before anything else: the Esc key, then the next byte on its own.
  return Finish(KeyEsc, 1, word, used);
}

KeyDecode DecodeText(const std::string& pending, bool timedOut, uint16_t* word, size_t* used) {
  uint32_t codePoint = 0;
  size_t length = 0;
  const Utf8Step step = DecodeUtf8Character(pending, 0, &codePoint, &length);
  // An unfinished UTF-8 character waits for its remaining bytes, and at the timeout those length
  // bytes are dropped.
  if (step == Utf8Step::Incomplete && !timedOut) return KeyDecode::NeedMore;
  uint8_t byte = 0;
  // A character with a code page 437 byte becomes that byte's key word (° gives F8h). Malformed
  // sequences and characters without such a byte are dropped.
  if (step != Utf8Step::Character || !Cp437FromUnicode(codePoint, &byte)) return Finish(0, length, word, used);
  return Finish(CharacterKeyWord(byte), length, word, used);
}

}  // namespace

KeyDecode DecodeTerminalKey(const KeySequenceTable& table, const std::string& pending,
                            bool timedOut, uint16_t* word, size_t* used) {
  *used = 0;
  if (pending.empty()) return KeyDecode::NeedMore;
  unsigned char byte = static_cast<unsigned char>(pending[0]);
  switch (byte) {
    case Escape: return DecodeEscape(table, pending, timedOut, word, used);
    // Ctrl-C and Ctrl-Z consume their byte without setting *word.
    case 0x03: *used = 1; return KeyDecode::EndInput;
    case 0x1A: *used = 1; return KeyDecode::Suspend;
    case 0x0D: case 0x0A: return Finish(KeyEnter, 1, word, used);
    case 0x09: return Finish(KeyTab, 1, word, used);
    case 0x7F: case 0x08: return Finish(KeyBackspace, 1, word, used);
    default: break;
  }
  // Any other control byte is dropped on its own, and 20h..7Eh is its own code page 437 byte.
  if (byte < 0x20) return Finish(0, 1, word, used);
  if (byte < 0x80) return Finish(CharacterKeyWord(byte), 1, word, used);
  return DecodeText(pending, timedOut, word, used);
}
