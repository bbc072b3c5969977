#include "sensor/discharge_wait.h"

double RunDischargeWait() {
  // Volatile, so that the optimiser keeps every pass: the wait is its length.
  volatile double counter = 1.0;
  while (counter <= 5000.0) {
    counter = counter + 1.0;
    counter = counter + 1.0;
  }
  return counter;
}
