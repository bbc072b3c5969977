// A port for the tests: it follows a plan instead of a sensor and records
// what the sensor steps did to it. It stands behind COM1 through the
// platform's hook for a test's own port (PutPortBehindCom1).
#pragma once

// Its clock moves one microsecond with each status read. A stall stands
// for the process taken off the CPU: raising DTR, a read a tenth of the way
// to the edge, or the read that first sees DSR high, then takes that much
// longer, in the first stalledCharges charges (times DTR was raised) of the
// port's use. A stall while polling loses polls, not time: as many fewer
// come before the edge. A cold port stands for code and data gone from the caches while the
// process slept: the first status read or DTR change after an open or a
// wait takes that much longer, in every charge.
struct ScriptedPortPlan {
  bool opens = true;
  long dsrHighFromPoll = 1;  // counted from 1 at each open or DTR raise; 0: never
  double startStallMicroseconds = 0;
  double pollingStallMicroseconds = 0;
  double edgeStallMicroseconds = 0;
  long stalledCharges = 0;
  double coldMicroseconds = 0;
};

struct ScriptedPortRecord {
  bool open = false;
  bool dtrHigh = false;
  bool rtsHigh = false;
  long opens = 0;
  long polls = 0;  // status reads since the last open or DTR raise
  long charges = 0;  // times DTR was raised
  double clock = 0;  // the port's clock: one microsecond a status read, plus what passed
};

// Puts the scripted port behind COM1, with a fresh record, until the port
// is chosen again (UsePortOfVariable) or another port is used.
void UseScriptedPort(const ScriptedPortPlan& plan);
// Puts the port that PAL_COM1 names behind COM1 again, also after it changed.
void UsePortOfVariable();
const ScriptedPortRecord& ScriptedPortState();
