/*
 * Draws the main screen of both programs at the fixed positions the header declares: pictures,
 * reading texts, thermometer column, status line with an optional detail line under it, and the
 * series panel. One file-level flag, detailShown, ties the status helpers together:
 * ShowStatusWithDetail sets it, and EraseStatus clears the wider detail box only while it is set.
 * A reading goes from MakeReading into FormatReading, which fills the texts kept in AppState, and
 * RedrawMainScreen draws that kept state again after the display has been away. OpenScreenOrFail
 * must succeed before any drawing.
 */
#include "app/main_screen.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/settings_file.h"
#include "platform/kit/image_loading.h"
#include "platform/base/later_notices.h"
#include "platform/port/battery.h"
#include "platform/port/serial_port.h"
#include "sensor/sensor.h"

namespace {

const char* const TitleImageFile = "temp.kvx";
const char* const ThermoImageFile = "thermo.kvx";
const char* const BatteryImageFile = "batt.kvx";
// With 8-pixel cells, (520 - 50) / 8 = 58 characters fit after integer division.
const int DetailColumns = (DetailRight - StatusX) / 8;  // FontSmall's cells
// True while a detail line stands under the status line, so that the next erase also clears down
// to DetailBottom.
bool detailShown = false;

// There is one slot per function key in order. The filled slots, the 3rd, 4th, 7th, 9th and 10th,
// match the keys RunKeyLoop acts on, and null slots stay blank.
const char* const MainKeyLabels[10] = {nullptr,  nullptr, "Now",   "Series", nullptr,
                                       nullptr,  "Config", nullptr, "About",  "Quit"};

void DrawReadingLabel() {
  UseFont(FontLarge);
  DrawTextAt(ReadingLabelX, ReadingLabelY, "Temperature:");
}

void EraseStatus() {
  EraseBox(StatusX, StatusY, StatusRight, StatusBottom, ColourBackground);
  if (detailShown) EraseBox(StatusX, StatusY, DetailRight, DetailBottom, ColourBackground);
  detailShown = false;
}

// The status line's message with a detail under it; a detail too long for
// the line loses its beginning, which is the least telling part of a path.
void ShowStatusWithDetail(const char* text, std::string detail) {
  ShowStatus(text);
  // For example, a 70-character path becomes "..." plus its last 55 characters, 58 in all, so the
  // end of the path stays visible.
  if (detail.size() > static_cast<size_t>(DetailColumns))
    detail = "..." + detail.substr(detail.size() - static_cast<size_t>(DetailColumns - 3));
  EraseBox(StatusX, DetailY, DetailRight, DetailBottom, ColourBackground);
  UseFont(FontSmall);
  DrawTextAt(StatusX, DetailY, detail.c_str());
  // This marks the detail for the next EraseStatus to remove.
  detailShown = true;
}

}  // namespace

std::string SampleWorkdir() {
  // The build-time folder is tried first, then the /usr one. When neither exists, the build-time
  // path is still returned, so the message always names a folder.
  for (const char* folder : {KALVEX_SAMPLE_WORKDIR, "/usr/share/kalvex/workdir"})
    if (access(folder, F_OK) == 0) return folder;
  return KALVEX_SAMPLE_WORKDIR;
}


void OpenScreenOrFail() {
  // A nonzero result from ScreenOpen means failure. The reason is kept as a notice before
  // FailAndExit, so it can be printed once the display is given back.
  if (ScreenOpen(ScreenGraphicsMode) != 0) return;
  // After the design's "Fatal error" line: which service, why, and what
  // CGAGRAPH takes.
  KeepNoticeForLater(FailureText(ScreenOpenFailure()).c_str());
  FailAndExit("Init failed - CGAGRAPH not loaded ?", 1);
}

void LoadScreenImages(ScreenImages& images) {
  // The two title and thermometer pictures are read with PcxInvertBytes; the battery picture goes
  // through the general loader.
  images.TempImage = LoadPcxImage(TitleImageFile, PcxInvertBytes);
  images.ThermoImage = LoadPcxImage(ThermoImageFile, PcxInvertBytes);
  images.BatteryImage = LoadImageFile(BatteryImageFile);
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

// Order matters: the key bar and pictures come first, then the kept texts. The column is drawn
// over the freshly drawn thermometer picture, so clearFirst is false. Without HaveReading,
// LastReading's zero value would still draw a bar, because 0 is above -20.
void RedrawMainScreen(const AppState& state) {
  ShowMainKeyBar();
  DrawImageIfAny(TitleImageX, TitleImageY, state.images.TempImage);
  DrawReadingTexts(state.texts, state.settings.ShowTime);
  DrawImageIfAny(ThermoImageX, ThermoImageY, state.images.ThermoImage);
  if (state.HaveReading) DrawThermometerBar(state.LastReading.value, false, true);
  ShowReadingFault(state.LastFault, state.LastPortFailure);
}

void ShowMainKeyBar() { ShowKeyBar(MainKeyLabels); }

Reading MakeReading(double value) {
  // For example, 20 gives 293.15 K and 1.8 * 20 + 32 = 68 F.
  return Reading{value, value + 273.15, 1.8 * value + 32};
}

void FormatReading(const Reading& reading, int16_t showTime, ReadingTexts& texts) {
  if (showTime == ModeCelsius)
    std::snprintf(texts.ValueText, sizeof texts.ValueText, "%3.1f \xF8" "C", reading.value);
  else if (showTime == ModeNormalisedTime)
    std::snprintf(texts.ValueText, sizeof texts.ValueText, "Time: %e", reading.value);
  // %3.1f rounds to one decimal, so 21.46 gives "21.5 K".
  std::snprintf(texts.KelvinText, sizeof texts.KelvinText, "%3.1f K", reading.kelvin);
  std::snprintf(texts.FahrenheitText, sizeof texts.FahrenheitText, "%3.1f \xF8" "F",
                reading.fahrenheit);
}

void DrawReadingTexts(const ReadingTexts& texts, int16_t showTime) {
  DrawReadingLabel();
  UseFont(FontMedium);
  DrawTextAt(ReadingX, ReadingValueY, texts.ValueText);
  // The kelvin and Fahrenheit lines appear only in Celsius mode. In calibration mode
  // "Calibration-Mode" takes the kelvin line's place, and the Fahrenheit line stays empty.
  if (showTime == ModeCelsius) {
    DrawTextAt(ReadingX, ReadingKelvinY, texts.KelvinText);
    DrawTextAt(ReadingX, ReadingFahrenheitY, texts.FahrenheitText);
  }
  if (showTime == ModeNormalisedTime) DrawTextAt(ReadingX, ReadingKelvinY, "Calibration-Mode");
}

void DrawThermometerBar(double value, bool clearFirst, bool barAtMinus20) {
  if (clearFirst) {
    SetInk(ColourBackground);
    FillBox(ColumnLeft, ColumnTop, ColumnRight, ColumnBottom, BoxSolid);
  }
  // This is the row of the bar's top. A value of 0 gives 127; 20 gives 127 - 26.8 = 100.2, cut to
  // 100; -20 gives 153.8, cut to 153, which is ColumnBottom.
  double top = 127 - 1.34 * value;
  SetInk(ColourInk);
  // barAtMinus20 decides whether exactly -20 still fills the one-row bar at the bottom. Below
  // that, nothing is filled.
  bool aboveBottom = barAtMinus20 ? value >= -20 : value > -20;
  if (value <= 80 && aboveBottom)
    FillBox(ColumnLeft, static_cast<int>(top), ColumnRight, ColumnBottom, BoxSolid);
  // Above 80 the whole column is filled from ColumnTop, whatever top would give.
  if (value > 80) FillBox(ColumnLeft, ColumnTop, ColumnRight, ColumnBottom, BoxSolid);
}

void ReplaceReadingTexts(const Reading& reading, int16_t showTime, int rightEdge,
                      ReadingTexts& texts) {
  EraseBox(ReadingLabelX, ReadingLabelY, rightEdge, ReadingBottom, ColourBackground);
  // This also drops any old fault message; a caller with a new fault shows it afterwards, as
  // RunMeasurementSeries does.
  EraseStatus();
  FormatReading(reading, showTime, texts);
  DrawReadingTexts(texts, showTime);
}

void ShowReading(const Reading& reading, int16_t showTime, int rightEdge, bool barAtMinus20,
                 ReadingTexts& texts) {
  ReplaceReadingTexts(reading, showTime, rightEdge, texts);
  DrawThermometerBar(reading.value, true, barAtMinus20);
}

void ShowMeasuringStarts(const ScreenImages& images) {
  // This only draws, so the battery picture stays until something erases its area.
  if (ReadBatteryLevel(3) < 256) DrawImageIfAny(BatteryImageX, BatteryImageY, images.BatteryImage);
  UseFont(FontLarge);
  DrawTextAt(StatusX, StatusY, "measuring...");
}

void ShowStatus(const char* text) {
  UseFont(FontMedium);
  // EraseStatus also removes a detail line left by an earlier message.
  EraseStatus();
  DrawTextAt(StatusX, StatusY, text);
}

void ShowReadingFault(ReadingFault fault, const Failure& portFailure) {
  // At most one message is drawn. None draws nothing and leaves the status line as it is.
  if (fault == ReadingFault::ImpossibleTemperature) ShowStatus("check m, b in kalvex.cfg");
  if (fault != ReadingFault::SensorSilent) return;
  // A port that opened but got no answer carries no failure, so only the short message shows.
  // Otherwise the detail is the port's name, a colon and PortReason's text.
  if (!Failed(portFailure))
    ShowStatus("sensor not answering");
  else
    ShowStatusWithDetail("sensor not answering", portFailure.name + ": " + PortReason(portFailure));
}

void ShowMissingFiles() {
  // This is checked in the current folder, where the program reads its files.
  const bool settingsMissing = access(SettingsFileName, F_OK) != 0;
  std::string pictures;
  for (const char* picture : {TitleImageFile, ThermoImageFile, BatteryImageFile})
    if (access(picture, F_OK) != 0) pictures += std::string(pictures.empty() ? "" : ", ") + picture;
  if (!settingsMissing && pictures.empty()) return;
  const std::string files =
      settingsMissing ? std::string(SettingsFileName) + (pictures.empty() ? "" : ", " + pictures)
                      : pictures;
  const std::string samples = SampleWorkdir();
  // The status line gets one of three short texts; the full list of files goes only into the kept
  // notice.
  ShowStatusWithDetail(settingsMissing ? (pictures.empty() ? "no kalvex.cfg here"
                                                           : "no kalvex.cfg, pictures")
                                       : "no pictures here",
                       "samples in " + samples);
  char folder[4096] = ".";
  // On failure the string is cut after its first character, so no partial path is printed.
  if (getcwd(folder, sizeof folder) == nullptr) folder[1] = '\0';
  const std::string line = std::string(folder) + ": missing " + files +
                           "; the sample working folder is " + samples +
                           ": copy it and start the program there";
  KeepNoticeForLater(line.c_str());
}

void ShowSeriesPanel(const char* countLine, const char* lastLine) {
  UseFont(FontMedium);
  EraseBox(PanelX, PanelFirstY, PanelRunningRight, PanelBottom, ColourBackground);
  DrawTextAt(PanelX, PanelFirstY, "measuring a series...");
  if (countLine != nullptr) DrawTextAt(PanelX, PanelSecondY, countLine);
  DrawTextAt(PanelX, PanelThirdY, lastLine);
}

void ClearSeriesPanel() { EraseBox(PanelX, PanelFirstY, PanelRight, PanelBottom, ColourBackground); }
