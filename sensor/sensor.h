// The sensor: a thermistor network on COM1. DTR low discharges it; DTR high
// charges it, and the number of DSR polls until DSR rises times the charge.
// The count and the battery levels give the temperature through
// temperature_conversion.h.
//
// Calls only the platform's port and battery (platform/port); the reading
// steps of kalvex and kalvlog (app/) and kalvlog --check (logger/) call it.
#pragma once
#include <cstdint>

constexpr double DsrNeverSeenCount = 90000000.0;

// What MeasureTemperature returns, by its mode (the settings' ShowTime):
// degrees Celsius, or the normalised time of calibration mode.
constexpr int16_t ModeCelsius = 0;
constexpr int16_t ModeNormalisedTime = 1;

// The count of one charge together with whether the port opened, which the
// count alone cannot tell (a port that did not open counts 1.0).
struct ChargeCycle {
  double count = DsrNeverSeenCount;
  bool portOpened = false;
};

// Opens COM1, drives DTR low, busy-waits 2,500 passes, closes the port.
void DischargeSensor();
// DischargeSensor with one PortModemStatus at the end of the wait, for the
// logger's check: DSR must be low by then. False when the port did not open.
bool DischargeAndReadStatus(int* status);
// The busy wait of DischargeSensor: returns the counter's final value, 5001.0.
double RunDischargeWait();
// Opens COM1, drives DTR high, polls DSR at most 9,999 times and closes the
// port. The count is the number of the poll that first saw DSR high, or
// DsrNeverSeenCount when none did.
ChargeCycle RunChargeCycle();
// The count's normalised time at the supply that both battery levels give
// now.
double NormalisedTimeNow(double count);
// RunChargeCycle, both battery readings, then the temperature in degrees
// Celsius (ModeCelsius) or the normalised time (ModeNormalisedTime). When sensorFault is
// given it tells whether the reading is a sensor fault: the port did not
// open, or DSR never rose. The number returned is the same either way.
double MeasureTemperature(double m, double b, int mode, bool* sensorFault = nullptr);
