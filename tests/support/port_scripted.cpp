#include "platform/port/port_scripted.h"

#include "platform/port/port_choice.h"
#include "platform/port/serial_port.h"

namespace {
ScriptedPortPlan plan;
ScriptedPortRecord record;

int OpenScripted() {
  if (!plan.opens) return 0;
  record.open = true;
  ++record.opens;
  record.polls = 0;
  return 4;
}

void SetScriptedModemLines(int lines, bool on) {
  if (lines & ModemLineDtr) record.dtrHigh = on;
  if (lines & ModemLineRts) record.rtsHigh = on;
}

int ReadScriptedModemStatus() {
  ++record.polls;
  if (plan.dsrHighFromPoll == 0 || record.polls < plan.dsrHighFromPoll) return 0;
  return record.polls == plan.dsrHighFromPoll ? ModemStatusDsr | ModemStatusDeltaDsr
                                              : ModemStatusDsr;
}

void CloseScripted() { record.open = false; }
}  // namespace

void UseScriptedPort(const ScriptedPortPlan& newPlan) {
  plan = newPlan;
  record = ScriptedPortRecord{};
  UsePortKind(PortKind{OpenScripted, SetScriptedModemLines, ReadScriptedModemStatus, CloseScripted});
}

const ScriptedPortRecord& ScriptedPortState() { return record; }
