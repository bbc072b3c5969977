// The sensor measurement: a thermistor network on COM1, discharged with DTR
// low and timed by counting DSR polls after DTR goes high.
#pragma once

// Opens COM1, drives DTR low, busy-waits 2,500 passes, closes the port.
void DischargeSensor();
// Opens COM1, drives DTR high, polls DSR at most 9,999 times and closes the
// port. Returns the number of the poll that first saw DSR high, or
// 90000000.0 when none did.
double ChargeAndCount();
// ChargeAndCount, both battery readings, then the temperature in degrees
// Celsius (mode 0) or the normalised time (mode 1). When sensorFault is
// given it tells whether the reading is a sensor fault: the port did not
// open, or DSR never rose. The number returned is the same either way.
double MeasureTemperature(double m, double b, int mode, bool* sensorFault = nullptr);
