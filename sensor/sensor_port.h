// Opening COM1 with the sensor's parameters, the same in every step.
#pragma once
#include <cstdint>

constexpr int SensorPortBufferSize = 1024;

// The buffers are the calling step's automatic arrays, receive buffer first.
int OpenSensorPort(uint8_t* receiveBuffer, uint8_t* transmitBuffer);
