// The charge-and-count step together with whether its port opened, which
// the count alone cannot tell (a port that did not open counts 1.0).
#pragma once

constexpr double DsrNeverSeenCount = 90000000.0;

struct ChargeCycle {
  double count = DsrNeverSeenCount;
  bool portOpened = false;
};

ChargeCycle RunChargeCycle();
