// The first serial port as the sensor sees it: open, modem-control lines,
// the latched modem status, close. Which port stands behind COM1 (a serial
// device, a simulated sensor network) is chosen once per run from PAL_COM1.
#pragma once
#include <cstdint>

constexpr int ModemLineDtr = 0x01;  // modem control register bits
constexpr int ModemLineRts = 0x02;
constexpr int ModemStatusDsr = 0x20;  // modem status byte: DSR's line state
constexpr int ModemStatusDeltaDsr = 0x02;  // DSR changed since the last read

// Opens COM1 (port '1'). Returns 1 to 4 (the kind of UART) when the port is
// open, 0 when it cannot be opened and -1 for a parameter it cannot take.
// DTR and RTS stay as they were. The buffers stay the caller's; no data is
// ever sent or received, so they are never touched.
int PortOpen(char port, int32_t baud, char parity, char dataBits, char stopBits,
             int rxSize, uint8_t* rxBuffer, int txSize, uint8_t* txBuffer);
// Sets (on != 0) or clears the modem-control lines in the mask. Returns 0, or
// -1 with no port open (then nothing changes).
int PortSetModemLine(int lines, int on);
// The latched modem status (line states in the high four bits, change flags
// in the low four), after which the change flags are cleared. -1 with no port
// open.
int PortModemStatus();
// Marks the port closed; DTR and RTS keep their state. Nothing with no port open.
void PortClose();
