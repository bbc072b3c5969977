// Key words as NextKey returns them: scan code high, character low. The one
// place that turns function keys, character keys, key names and typed text
// into key words, for every display service.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t KeyF1 = 0x3B00;
constexpr uint16_t KeyF3 = 0x3D00;
constexpr uint16_t KeyF4 = 0x3E00;
constexpr uint16_t KeyF7 = 0x4100;
constexpr uint16_t KeyF8 = 0x4200;
constexpr uint16_t KeyF9 = 0x4300;
constexpr uint16_t KeyF10 = 0x4400;
constexpr uint16_t KeyShiftF1 = 0x5400;
constexpr uint16_t KeyCtrlF1 = 0x5E00;
constexpr uint16_t KeyAltF1 = 0x6800;
constexpr uint16_t KeyEnter = 0x1C0D;
constexpr uint16_t KeyEsc = 0x011B;
constexpr uint16_t KeyTab = 0x0F09;
constexpr uint16_t KeyShiftTab = 0x0F00;
constexpr uint16_t KeyBackspace = 0x0E08;
constexpr uint16_t KeySpace = 0x3920;
constexpr uint16_t KeyUp = 0x4800;
constexpr uint16_t KeyDown = 0x5000;
constexpr uint16_t KeyLeft = 0x4B00;
constexpr uint16_t KeyRight = 0x4D00;
constexpr uint16_t KeyHome = 0x4700;
constexpr uint16_t KeyEnd = 0x4F00;
constexpr uint16_t KeyPgUp = 0x4900;
constexpr uint16_t KeyPgDn = 0x5100;
constexpr uint16_t KeyIns = 0x5200;
constexpr uint16_t KeyDel = 0x5300;

// FunctionKeyWord's modifiers.
constexpr int ModifierShift = 1;
constexpr int ModifierCtrl = 2;
constexpr int ModifierAlt = 4;

// F1..F10 (number 1..10) with modifiers; like the BIOS, Alt wins over Ctrl,
// and Ctrl over Shift.
uint16_t FunctionKeyWord(int number, int modifiers);
// The key word of a typed character: the scan code of its key on a US
// keyboard in the high byte where there is one, else 00h; the byte low.
uint16_t CharacterKeyWord(uint8_t cp437);
// "F3", "Shift-F3", "Ctrl-F1", "Alt-F10", "Enter", "Esc", "Tab", "Shift-Tab",
// "Backspace", "Space", "Up", "Down", "Left", "Right", "Home", "End", "PgUp",
// "PgDn", "Ins", "Del", in any case. False for anything else.
bool KeyWordFromName(const char* name, uint16_t* word);
// UTF-8 text as character keys; characters without a code page 437 byte and
// malformed or unfinished sequences are dropped, and so are the control
// bytes 00h..1Fh and 7Fh unless keepControls.
std::vector<uint16_t> KeysOfText(const std::string& text, bool keepControls);
