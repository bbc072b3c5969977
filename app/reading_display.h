// How a reading appears on the main screen; shared by kalvex and kalvlog.
#pragma once
#include "app/app_state.h"

Reading MakeReading(double value);
// ValueText only for ShowTime 0 or 1; the other two always.
void FormatReading(const Reading& reading, int16_t showTime, ReadingTexts& texts);
// Leaves FontMedium selected.
void DrawReadingTexts(const ReadingTexts& texts, int16_t showTime);
// Leaves the ink at 1.
void DrawThermometerBar(double value, bool clearFirst, bool barAtMinus20);
// The first steps of ShowReading: erase, format and draw the texts.
void ShowReadingTexts(const Reading& reading, int16_t showTime, int rightEdge,
                      ReadingTexts& texts);
void ShowReading(const Reading& reading, int16_t showTime, int rightEdge, bool barAtMinus20,
                 ReadingTexts& texts);
// Says in the free line under the reading that the sensor did not answer.
void ShowSensorFault();
