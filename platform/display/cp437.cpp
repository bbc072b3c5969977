#include "platform/display/private/cp437.h"

const char Cp437LowGlyphs[] = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
// 7Fh..BFh, then C0h..FFh (FFh is the no-break space).
const char Cp437HighGlyphs[] =
    "⌂ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

namespace {
// Look-alikes people type for a few of the high bytes.
struct Alias {
  uint16_t codePoint;
  uint8_t byte;
};
constexpr Alias Aliases[] = {{0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}};

// Finds the code point among the glyphs, which stand for the bytes from
// `first` on, one character a byte.
bool FindGlyph(const char* glyphs, int first, uint32_t codePoint, uint8_t* byte) {
  const std::string text = glyphs;
  size_t at = 0;
  for (int b = first; at < text.size(); ++b) {
    uint32_t shown = 0;
    size_t length = 1;
    if (DecodeUtf8Character(text, at, &shown, &length) == Utf8Step::Character && shown == codePoint) {
      *byte = static_cast<uint8_t>(b);
      return true;
    }
    at += length;
  }
  return false;
}
}  // namespace

bool Cp437FromUnicode(uint32_t codePoint, uint8_t* byte) {
  if (codePoint < 0x80) {
    *byte = static_cast<uint8_t>(codePoint);
    return true;
  }
  // Every code point from 80h up stands for one byte at most.
  if (FindGlyph(Cp437HighGlyphs, 0x7F, codePoint, byte) || FindGlyph(Cp437LowGlyphs, 0x01, codePoint, byte))
    return true;
  for (const Alias& alias : Aliases) {
    if (alias.codePoint == codePoint) {
      *byte = alias.byte;
      return true;
    }
  }
  return false;
}

Utf8Step DecodeUtf8Character(const std::string& text, size_t at, uint32_t* codePoint,
                             size_t* length) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  size_t wanted = 1;
  uint32_t value = lead;
  if (lead >= 0x80) {
    if (lead >= 0xC2 && lead <= 0xDF) {
      wanted = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      wanted = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      wanted = 4;
      value = lead & 0x07;
    } else {
      *length = 1;
      return Utf8Step::Malformed;
    }
  }
  const size_t have = text.size() - at < wanted ? text.size() - at : wanted;
  for (size_t i = 1; i < have; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      *length = i;
      return Utf8Step::Malformed;
    }
    value = value << 6 | (next & 0x3F);
  }
  *length = have;
  if (have < wanted) return Utf8Step::Incomplete;
  *codePoint = value;
  return Utf8Step::Character;
}
