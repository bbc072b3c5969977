// The count of one charge alone, as most sensor tests check it.
#pragma once
#include "sensor/sensor.h"

inline double ChargeAndCount() { return RunChargeCycle().count; }
