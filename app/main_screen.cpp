#include "app/main_screen.h"

#include <cstdio>

#include "platform/kit/image_loading.h"
#include "platform/port/battery.h"

namespace {

const char* const MainKeyLabels[10] = {nullptr,  nullptr, "Now",   "Series", nullptr,
                                       nullptr,  "Config", nullptr, "About",  "Quit"};

void DrawReadingLabel() {
  UseFont(FontLarge);
  DrawTextAt(ReadingLabelX, ReadingLabelY, "Temperature:");
}

void EraseStatus() { EraseBox(StatusX, StatusY, StatusRight, StatusBottom, ColourBackground); }

}  // namespace

void OpenScreenOrFail() {
  if (ScreenOpen(ScreenGraphicsMode) == 0) FailAndExit("Init failed - CGAGRAPH not loaded ?", 1);
}

void LoadScreenImages(ScreenImages& images) {
  images.TempImage = LoadPcxImage("temp.kvx", PcxInvertBytes);
  images.ThermoImage = LoadPcxImage("thermo.kvx", PcxInvertBytes);
  images.BatteryImage = LoadImageFile("batt.kvx");
}

void DrawImageIfAny(int x, int y, const ImageRecord& image) {
  if (!image.empty()) DrawImageAt(x, y, ImageReplace, image);
}

void DrawStartScreen(const ScreenImages& images) {
  ShowMainKeyBar();
  DrawImageIfAny(TitleImageX, TitleImageY, images.TempImage);
  DrawImageIfAny(ThermoImageX, ThermoImageY, images.ThermoImage);
  DrawReadingLabel();
}

void RedrawMainScreen(const AppState& state) {
  ShowMainKeyBar();
  DrawImageIfAny(TitleImageX, TitleImageY, state.images.TempImage);
  DrawReadingTexts(state.texts, state.settings.ShowTime);
  DrawImageIfAny(ThermoImageX, ThermoImageY, state.images.ThermoImage);
  if (state.HaveReading) DrawThermometerBar(state.LastReading.value, false, true);
  ShowReadingFault(state.LastFault);
}

void ShowMainKeyBar() { ShowKeyBar(MainKeyLabels); }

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
  DrawReadingLabel();
  UseFont(FontMedium);
  DrawTextAt(ReadingX, ReadingValueY, texts.ValueText);
  if (showTime == 0) {
    DrawTextAt(ReadingX, ReadingKelvinY, texts.KelvinText);
    DrawTextAt(ReadingX, ReadingFahrenheitY, texts.FahrenheitText);
  }
  if (showTime == 1) DrawTextAt(ReadingX, ReadingKelvinY, "Calibration-Mode");
}

void DrawThermometerBar(double value, bool clearFirst, bool barAtMinus20) {
  if (clearFirst) {
    SetInk(ColourBackground);
    FillBox(ColumnLeft, ColumnTop, ColumnRight, ColumnBottom, BoxSolid);
  }
  double top = 127 - 1.34 * value;
  SetInk(ColourInk);
  bool aboveBottom = barAtMinus20 ? value >= -20 : value > -20;
  if (value <= 80 && aboveBottom)
    FillBox(ColumnLeft, static_cast<int>(top), ColumnRight, ColumnBottom, BoxSolid);
  if (value > 80) FillBox(ColumnLeft, ColumnTop, ColumnRight, ColumnBottom, BoxSolid);
}

void ShowReadingTexts(const Reading& reading, int16_t showTime, int rightEdge,
                      ReadingTexts& texts) {
  EraseBox(ReadingLabelX, ReadingLabelY, rightEdge, ReadingBottom, ColourBackground);
  EraseStatus();
  FormatReading(reading, showTime, texts);
  DrawReadingTexts(texts, showTime);
}

void ShowReading(const Reading& reading, int16_t showTime, int rightEdge, bool barAtMinus20,
                 ReadingTexts& texts) {
  ShowReadingTexts(reading, showTime, rightEdge, texts);
  DrawThermometerBar(reading.value, true, barAtMinus20);
}

void ShowMeasuringStarts(const ScreenImages& images) {
  if (ReadBatteryLevel(3) < 256) DrawImageIfAny(BatteryImageX, BatteryImageY, images.BatteryImage);
  UseFont(FontLarge);
  DrawTextAt(StatusX, StatusY, "measuring...");
}

void ShowStatus(const char* text) {
  UseFont(FontMedium);
  EraseStatus();
  DrawTextAt(StatusX, StatusY, text);
}

void ShowReadingFault(ReadingFault fault) {
  if (fault == ReadingFault::SensorSilent) ShowStatus("sensor not answering");
  if (fault == ReadingFault::ImpossibleTemperature) ShowStatus("check m, b in kalvex.cfg");
}

void ShowSeriesPanel(const char* countLine, const char* lastLine) {
  UseFont(FontMedium);
  EraseBox(PanelX, PanelFirstY, PanelRunningRight, PanelBottom, ColourBackground);
  DrawTextAt(PanelX, PanelFirstY, "measuring a series...");
  if (countLine != nullptr) DrawTextAt(PanelX, PanelSecondY, countLine);
  DrawTextAt(PanelX, PanelThirdY, lastLine);
}

void ClearSeriesPanel() { EraseBox(PanelX, PanelFirstY, PanelRight, PanelBottom, ColourBackground); }
