// COM1 and the battery: what stands in for the palmtop's serial-port library
// and its BIOS battery reading.
//
// Principles: the sensor sees one serial port with open, modem-control
// lines, the latched modem status and close. Which port stands behind COM1
// is chosen once per run from PAL_COM1 (port_choice.h): a serial device
// driven through its modem-line ioctls, or the simulated sensor network;
// each is a PortKind table (port_kind.h) whose operations take the port's
// record. A test puts its own port behind COM1 with PutPortBehindCom1.
// PAL_BATTERY gives the battery's raw values (battery.h), and the start-up
// check of both variables is environment_check.h.
//
// Interface: this file, battery.h, environment_check.h; port_choice.h and
// port_kind.h for the tests' ports.
// May call: the kit's later_notices.h (a device's permission problem).
// Called by: the sensor, the programs, and the kit's ScreenOpen (the check).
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
