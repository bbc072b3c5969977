// Key words as NextKey returns them: scan code high, character low.
#pragma once
#include <cstdint>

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
