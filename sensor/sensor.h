// The sensor: a thermistor network on COM1. DTR low discharges it; DTR high
// charges it, and the number of DSR polls until DSR rises times the charge.
// The count and the battery levels give the temperature through
// temperature_conversion.h.
//
// Calls only the platform's port and battery (platform/port); the reading
// step (sensor_reading.h) puts these steps together.
#pragma once
#include <cstdint>

#include "files/failure.h"

constexpr double DsrNeverSeenCount = 90000000.0;
// The polls a counted charge takes at most.
constexpr double ChargePollLimit = 9999.0;

// What MeasureTemperature returns, by its mode (the settings' ShowTime):
// degrees Celsius, or the normalised time of calibration mode.
constexpr int16_t ModeCelsius = 0;
constexpr int16_t ModeNormalisedTime = 1;

// Why a reading is no reading.
enum class SensorFault {
  None,
  PortNotOpened,   // COM1 did not open (the reading's port failure says why)
  DsrNeverRose,    // within 9999 polls, or the clock's charge limit
  DsrAlreadyHigh,  // at the first poll: a line held high, or no discharge
  TooBusy,         // too many charges had the process off the CPU at an edge
};

// The count of one charge together with whether the port opened, which the
// count alone cannot tell (a port that did not open counts 1.0); also the
// charge's time on the port's clock, from raising DTR to the last poll.
struct ChargeCycle {
  double count = DsrNeverSeenCount;
  bool portOpened = false;
  Failure portFailure;  // why COM1 did not open, where the port told
  double microseconds = 0;
};

constexpr int SensorPortBufferSize = 1024;
// COM1 with the sensor's parameters, the same in every step. The buffers are
// the calling step's automatic arrays of SensorPortBufferSize bytes, receive
// buffer first. True when the port opened; else *portFailure is why, as
// the port told it (PortOpenFailure).
bool OpenSensorPort(uint8_t* receiveBuffer, uint8_t* transmitBuffer, Failure* portFailure);
// Opens COM1, drives DTR low, busy-waits 2,500 passes, closes the port.
void DischargeSensor();
// DischargeSensor that also lets the port's clock run until the network
// has been discharging for emptyMicroseconds (never less than the busy wait).
void DischargeSensorUntilEmpty(double emptyMicroseconds);
// How long a network empties: ten of its time constants, each the normalised
// time of its last charge in microseconds (the remainder is then below 0.01 K).
double EmptyingMicroseconds(double normalisedMicroseconds);
// DischargeSensor with one PortModemStatus at the end of the wait, for the
// logger's check: DSR must be low by then. False when the port did not
// open, with *portFailure telling why.
bool DischargeAndReadStatus(int* status, Failure* portFailure);
// The busy wait of DischargeSensor: returns the counter's final value, 5001.0.
double RunDischargeWait();
// Opens COM1, drives DTR high, polls DSR at most 9,999 times and closes the
// port. The count is the number of the poll that first saw DSR high, or
// DsrNeverSeenCount when none did.
ChargeCycle RunChargeCycle();
// The one rule for a counted charge: no port, a DSR that never rose, or one
// already high at the first poll (the line held high, the network not
// discharged) measure nothing.
SensorFault FaultOfCharge(const ChargeCycle& cycle);
// SupplyLogFactor of both battery levels as they are now.
double SupplyLogFactorNow();
// The count's normalised time at the supply that both battery levels give
// now.
double NormalisedTimeNow(double count);
// RunChargeCycle, both battery readings, then the temperature in degrees
// Celsius (ModeCelsius) or the normalised time (ModeNormalisedTime). When
// sensorFault is given it tells whether FaultOfCharge found a fault. The
// number returned is the same either way.
double MeasureTemperature(double m, double b, int mode, bool* sensorFault = nullptr);
