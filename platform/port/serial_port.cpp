// COM1's four operations: they check the parameters and whether a port is
// open, and hand the rest to the kind of port chosen for this run.
#include "platform/port/serial_port.h"

#include <cstdlib>
#include <string>

#include "platform/port/private/port_choice.h"

namespace {
// Whether COM1 is open, and the port captured at that open; the modem calls use this copy rather
// than asking ChosenPort again.
struct OpenPort {
  bool open = false;
  Com1Port com1{};
};

OpenPort opened;

// Cleared before each call to the kind's open; a parameter rejected with -1 leaves the earlier
// record in place.
Failure openFailure;

// n & (n - 1) clears the lowest set bit, so it is zero only with one bit set: 1024 & 1023 = 0, but
// 12 & 11 = 8.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

bool ParametersUsable(char port, int32_t baud, char parity, char dataBits, char stopBits,
                      int rxSize, const uint8_t* rxBuffer, int txSize, const uint8_t* txBuffer) {
  return port == '1' && baud > 0 && (parity == 'N' || parity == 'E' || parity == 'O') &&
         dataBits >= '5' && dataBits <= '8' && (stopBits == '1' || stopBits == '2') &&
         IsPowerOfTwo(rxSize) && rxBuffer != nullptr && IsPowerOfTwo(txSize) &&
         txBuffer != nullptr;
}
}  // namespace

int PortOpen(char port, int32_t baud, char parity, char dataBits, char stopBits,
             int rxSize, uint8_t* rxBuffer, int txSize, uint8_t* txBuffer) {
  // Any earlier opening is closed first, so a rejected or failed open leaves COM1 closed.
  PortClose();
  if (!ParametersUsable(port, baud, parity, dataBits, stopBits, rxSize, rxBuffer, txSize,
                        txBuffer))
    return -1;
  opened.com1 = ChosenPort();
  openFailure = Failure{};
  int uart = opened.com1.kind->open(opened.com1.port, &openFailure);
  // A kind's 0 leaves COM1 closed, so the modem calls then return -1.
  opened.open = uart > 0;
  return uart;
}

int PortSetModemLine(int lines, int on) {
  if (!opened.open) return -1;
  // Only DTR and RTS reach the kind; other bits of the mask are dropped.
  opened.com1.kind->setModemLines(opened.com1.port, lines & (ModemLineDtr | ModemLineRts), on != 0);
  return 0;
}

int PortModemStatus() {
  if (!opened.open) return -1;
  return opened.com1.kind->readModemStatus(opened.com1.port);
}

void PortClose() {
  if (!opened.open) return;
  opened.com1.kind->close(opened.com1.port);
  opened.open = false;
}

// Needs no open port: it asks whichever port is chosen now.
double PortClockMicroseconds() {
  const Com1Port com1 = ChosenPort();
  return com1.kind->clockMicroseconds(com1.port);
}

void PortPassMicroseconds(double microseconds) {
  // The negated test also returns for NaN.
  if (!(microseconds > 0)) return;
  const Com1Port com1 = ChosenPort();
  com1.kind->pass(com1.port, microseconds);
}

Failure PortOpenFailure() { return openFailure; }

const char* Com1PortName() {
  const char* value = std::getenv(PortVariable);
  return value != nullptr ? value : DefaultPortDevice;
}

void SetPortVariable(const char* device) { setenv(PortVariable, device, 1); }

void UseDeviceUnlessVariableSet(const char* device) {
  if (std::getenv(PortVariable) != nullptr) return;
  SetPortVariable(device);
  // Chooses again, so the new value replaces any earlier choice.
  ChoosePortFromVariable();
}
