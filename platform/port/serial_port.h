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
// A port that does not open says why in a failure record (files/failure.h),
// which the program's top words for the screen, stderr or --check.
//
// The device lock: while a reading runs, a serial device is locked against
// other processes with flock on its descriptor. The sensor's steps open and
// close the port around each phase, so the device kind takes the lock at an
// open (waiting in the kernel while another process's reading goes on, up
// to PortLockWaitMs in which its lines do not move, then the open fails as
// "in use"; an ending signal ends the wait too) and gives it back at the
// close, except after the discharge that begins a reading and after a
// charge: the discharge after a charge ends the reading, so the lock is free
// between readings (for PortLockGapMs at least, before the same process
// takes it again) and an idle program never holds it. Simulated ports need
// no lock.
//
// Interface: this file, battery.h, environment_check.h; private/port_choice.h
// and private/port_kind.h are the port's own and its tests'.
// May call: platform/base (the clock, the ending signals), files/failure.h.
// Called by: the sensor, the programs, and the display's ScreenOpen (the check).
#pragma once
#include <cstdint>
#include <string>

#include "files/failure.h"

constexpr int ModemLineDtr = 0x01;  // modem control register bits
constexpr int ModemLineRts = 0x02;
constexpr int ModemStatusDsr = 0x20;  // modem status byte: DSR's line state
constexpr int ModemStatusDeltaDsr = 0x02;  // DSR changed since the last read

// The law both simulated networks (sim:, rc:) obey, ln t = b + m / T
// (t = 5000 at 20 °C, 2500 at 40 °C): a kalvex.cfg with these m and b reads
// their temperature back.
constexpr double SimulatedNetworkM = 3181.543;
constexpr double SimulatedNetworkB = -2.335759;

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

// The port's clock in microseconds (PortKind's clockMicroseconds): real
// time for a device and rc:, a count of status reads for sim:. 0 with no
// port chosen that has one.
double PortClockMicroseconds();
// Lets that much of the port's clock pass: sleeps on a real-time port.
void PortPassMicroseconds(double microseconds);

// How long an open waits for another process's reading to end while the
// holder moves none of the port's lines.
constexpr int PortLockWaitMs = 10000;
// How long the lock stays free between two readings of one process, so
// that a process waiting for it gets it.
constexpr int PortLockGapMs = 5;

// Why the last PortOpen left COM1 closed: a failure record of a Port kind
// naming the device, to be taken right after the PortOpen that gave 0, as
// errno is after a failed call. Nothing failed when the port opened, and
// where the kind of port cannot tell why not.
Failure PortOpenFailure();

// What stands behind COM1 as PAL_COM1 names it: its value, or the default
// device when it is unset.
const char* Com1PortName();
// The Linux driver of the serial device PAL_COM1 names, as sysfs gives it
// (/sys/class/tty/NAME/device/driver): "serial8250", "ftdi_sio", ... "" for
// a simulated port or where Linux names none.
std::string PortDriverName();
// Makes `device` PAL_COM1's value (kalvlog -d), for the start-up check and
// the port's choice that follow.
void SetPortVariable(const char* device);
// Puts `device` (any value PAL_COM1 takes) behind COM1 when PAL_COM1 is
// unset. It becomes PAL_COM1's value, as the platform reads the port there;
// a value the choice cannot take leaves a port that never opens.
void UseDeviceUnlessVariableSet(const char* device);
