/*
 * Makes a scripted test port that COM1 can stand behind, in place of a real one: UseScriptedPort
 * stores a plan and a fresh record in one file-level ScriptedPort and hands its address, with a
 * table of handlers, to PutPortBehindCom1. The handlers then play out the plan. Raising DTR counts
 * a charge and resets the poll count. Status reads advance the clock by one microsecond and report
 * DSR from the planned poll on. The first operation after an open or a wait also pays the cold
 * cost. Tests read what happened through ScriptedPortState.
 */
#include "tests/support/port_scripted.h"

#include "platform/port/private/port_choice.h"
#include "platform/port/private/port_kind.h"
#include "platform/port/serial_port.h"

namespace {
// The one instance, scripted, is shared by every handler through the void* the platform passes
// back, so only one scripted port exists at a time.
struct ScriptedPort {
  ScriptedPortPlan plan;
  ScriptedPortRecord record;
  bool cold = true;  // nothing ran since the last open or wait
};

ScriptedPort scripted;

ScriptedPort& Of(void* port) { return *static_cast<ScriptedPort*>(port); }

// Returns 4 when the plan lets it open and 0 otherwise; a refused open leaves the record
// untouched. The Failure argument is not used.
int OpenScripted(void* port, Failure*) {
  ScriptedPortRecord& record = Of(port).record;
  if (!Of(port).plan.opens) return 0;
  record.open = true;
  ++record.opens;
  record.polls = 0;
  Of(port).cold = true;
  return 4;
}

// charges is counted from 1 at each raise, so with stalledCharges 2 the first two charges stall,
// and with 0 none of them does.
bool Stalls(const ScriptedPort& port) { return port.record.charges <= port.plan.stalledCharges; }

// The first operation on a cold port pays for warming it.
void Warm(ScriptedPort& port) {
  if (port.cold) port.record.clock += port.plan.coldMicroseconds;
  port.cold = false;
}

void SetScriptedModemLines(void* port, int lines, bool on) {
  ScriptedPortRecord& record = Of(port).record;
  Warm(Of(port));
  // Only a low-to-high change of DTR is a charge; setting DTR high when it already is costs
  // nothing and keeps the poll count.
  if ((lines & ModemLineDtr) && on && !record.dtrHigh) {
    ++record.charges;
    record.polls = 0;
    if (Stalls(Of(port))) record.clock += Of(port).plan.startStallMicroseconds;
  }
  if (lines & ModemLineDtr) record.dtrHigh = on;
  if (lines & ModemLineRts) record.rtsHigh = on;
}

int ReadScriptedModemStatus(void* port) {
  const ScriptedPortPlan& plan = Of(port).plan;
  ScriptedPortRecord& record = Of(port).record;
  Warm(Of(port));
  ++record.polls;
  record.clock += 1.0;
  // A stall a tenth of the way to the edge: with dsrHighFromPoll 100 and pollingStallMicroseconds
  // 30, read 10 jumps the count to 40, so the edge comes 30 reads sooner while the clock still
  // gains those 30 microseconds. Below 10, dsrHighFromPoll / 10 is 0 and never matches.
  if (record.polls == plan.dsrHighFromPoll / 10 && record.dtrHigh && Stalls(Of(port))) {
    record.clock += plan.pollingStallMicroseconds;
    record.polls += static_cast<long>(plan.pollingStallMicroseconds);
  }
  // Only the read whose count equals dsrHighFromPoll reports the change of DSR; later reads report
  // DSR alone.
  if (plan.dsrHighFromPoll == 0 || record.polls < plan.dsrHighFromPoll) return 0;
  if (record.polls > plan.dsrHighFromPoll) return ModemStatusDsr;
  if (Stalls(Of(port))) record.clock += plan.edgeStallMicroseconds;
  return ModemStatusDsr | ModemStatusDeltaDsr;
}

void CloseScripted(void* port) { Of(port).record.open = false; }

double ScriptedClock(void* port) { return Of(port).record.clock; }

// A wait marks the port cold again, so the next operation pays coldMicroseconds.
void PassScripted(void* port, double microseconds) {
  Of(port).record.clock += microseconds;
  Of(port).cold = true;
}

// Handlers are given in the order of PortKind's fields, as aggregate initialisation requires.
const PortKind ScriptedKind{"scripted",    OpenScripted,  SetScriptedModemLines,
                            ReadScriptedModemStatus, CloseScripted, ScriptedClock,
                            PassScripted};
}  // namespace

void UseScriptedPort(const ScriptedPortPlan& newPlan) {
  // The record starts empty and cold starts true, so the first operation pays coldMicroseconds
  // even before any open.
  scripted = ScriptedPort{newPlan, {}};
  PutPortBehindCom1(ScriptedKind, &scripted);
}

const ScriptedPortRecord& ScriptedPortState() { return scripted.record; }

void UsePortOfVariable() { ChoosePortFromVariable(); }
