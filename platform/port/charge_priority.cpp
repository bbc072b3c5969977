#include "platform/port/charge_priority.h"

#include <sched.h>

namespace {
// A low real-time priority: above every normal process, below the kernel's
// own threads and any real-time service of the machine.
const int ChargePriority = 1;

bool raised = false;
int previousPolicy = SCHED_OTHER;
sched_param previousParam{};
}  // namespace

bool RaiseChargePriority() {
  if (raised) return true;
  previousPolicy = sched_getscheduler(0);
  if (previousPolicy < 0 || sched_getparam(0, &previousParam) != 0) return false;
  sched_param param{};
  param.sched_priority = ChargePriority;
  // Not inherited: a child started meanwhile runs at normal priority.
  raised = sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
  return raised;
}

void DropChargePriority() {
  if (!raised) return;
  sched_setscheduler(0, previousPolicy, &previousParam);
  raised = false;
}
