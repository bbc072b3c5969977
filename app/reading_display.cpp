/*
 * Formats a reading into its three texts and draws them, with the thermometer column, at fixed
 * screen coordinates. ShowTime 0 means Celsius and 1 means calibration mode. ShowReading erases
 * the reading area and status line, formats and draws the texts, then clears and refills the
 * column. ShowSensorFault writes into the status line that ShowReadingTexts erases.
 */
#include "app/reading_display.h"

#include <cstdio>

namespace {
// The fills stay inside this box, from row 21 down to row 153.
constexpr int ColumnLeft = 553, ColumnTop = 21, ColumnRight = 556, ColumnBottom = 153;
}

Reading MakeReading(double value) {
  return Reading{value, value + 273.15, 1.8 * value + 32};
}

void FormatReading(const Reading& reading, int16_t showTime, ReadingTexts& texts) {
  if (showTime == 0)
    std::snprintf(texts.ValueText, sizeof texts.ValueText, "%3.1f \xF8" "C", reading.value);
  else if (showTime == 1)
    std::snprintf(texts.ValueText, sizeof texts.ValueText, "Time: %e", reading.value);
  std::snprintf(texts.KelvinText, sizeof texts.KelvinText, "%3.1f K", reading.kelvin);
  std::snprintf(texts.FahrenheitText, sizeof texts.FahrenheitText, "%3.1f \xF8" "F",
                reading.fahrenheit);
}

void DrawReadingTexts(const ReadingTexts& texts, int16_t showTime) {
  UseFont(FontLarge);
  DrawTextAt(30, 85, "Temperature:");
  UseFont(FontMedium);
  DrawTextAt(50, 105, texts.ValueText);
  if (showTime == 0) {
    DrawTextAt(50, 125, texts.KelvinText);
    DrawTextAt(50, 145, texts.FahrenheitText);
  }
  if (showTime == 1) DrawTextAt(50, 125, "Calibration-Mode");
}

void DrawThermometerBar(double value, bool clearFirst, bool barAtMinus20) {
  if (clearFirst) {
    SetInk(0);
    FillBox(ColumnLeft, ColumnTop, ColumnRight, ColumnBottom, 1);
  }
  // For example, 25 gives 127 - 33.5 = 93.5, cut to 93, so the fill runs from row 93 down to 153.
  double top = 127 - 1.34 * value;
  SetInk(1);
  // With barAtMinus20 false, exactly -20 draws nothing.
  bool aboveBottom = barAtMinus20 ? value >= -20 : value > -20;
  if (value <= 80 && aboveBottom)
    FillBox(ColumnLeft, static_cast<int>(top), ColumnRight, ColumnBottom, 1);
  if (value > 80) FillBox(ColumnLeft, ColumnTop, ColumnRight, ColumnBottom, 1);
}

void ShowReadingTexts(const Reading& reading, int16_t showTime, int rightEdge,
                      ReadingTexts& texts) {
  // This erases the reading area from (30, 85) to rightEdge and row 165, then the status line box,
  // both in colour 0.
  EraseBox(30, 85, rightEdge, 165, 0);
  EraseBox(50, 170, 300, 180, 0);
  FormatReading(reading, showTime, texts);
  DrawReadingTexts(texts, showTime);
}

void ShowReading(const Reading& reading, int16_t showTime, int rightEdge, bool barAtMinus20,
                 ReadingTexts& texts) {
  ShowReadingTexts(reading, showTime, rightEdge, texts);
  DrawThermometerBar(reading.value, true, barAtMinus20);
}

// This draws without erasing, so it needs the status line cleared first, as ShowReadingTexts does.
void ShowSensorFault() {
  UseFont(FontMedium);
  DrawTextAt(50, 170, "sensor not answering");
}
