// The main screen that kalvex and kalvlog show, and where its parts stand:
// the title picture, the reading area under "Temperature:", the
// thermometer picture with its column, the status line under the reading,
// the series panel right of the reading, and the key bar.
#pragma once
#include <string>

#include "app/app_state.h"

// The reading area: its label, then the value, kelvin and Fahrenheit lines.
constexpr int ReadingLabelX = 30, ReadingLabelY = 85;
constexpr int ReadingX = 50;
constexpr int ReadingValueY = 105, ReadingKelvinY = 125, ReadingFahrenheitY = 145;
constexpr int ReadingBottom = 165;
// How far a reading's erase reaches to the right: F3's whole area, or up to
// the series panel, which a series keeps.
constexpr int ReadingRight = 300;
constexpr int ReadingRightBesidePanel = 279;

// The status line: one message under the reading.
constexpr int StatusX = 50, StatusY = 170, StatusRight = 300, StatusBottom = 180;
// Under it, in FontSmall, a detail that names what went wrong and where:
// a port that did not open, files missing from the working folder. It
// reaches further right than the status line and goes with it.
constexpr int DetailY = 181, DetailRight = 520, DetailBottom = 189;

// The series panel: three lines right of the reading. While a series runs
// only its left part is erased; at its end all of it.
constexpr int PanelX = 280;
constexpr int PanelFirstY = 105, PanelSecondY = 125, PanelThirdY = 145, PanelBottom = 155;
constexpr int PanelRunningRight = 380, PanelRight = 490;

// The pictures, and the thermometer's column inside the thermometer picture.
constexpr int TitleImageX = 30, TitleImageY = 16;
constexpr int ThermoImageX = 530, ThermoImageY = 5;
constexpr int BatteryImageX = 230, BatteryImageY = 120;
constexpr int ColumnLeft = 553, ColumnTop = 21, ColumnRight = 556, ColumnBottom = 153;

// The windows opened over the main screen: saved under, shadowed, with a
// frame two pixels thick.
constexpr int PopupFrameThickness = 2;
constexpr int PopupWindowFlags = WindowSaveUnder | WindowShadow | PopupFrameThickness;

// Opens the screen; ends the program when no display service can be had.
void OpenScreenOrFail();
// The title, thermometer and low-battery pictures; a missing one stays empty.
void LoadScreenImages(ScreenImages& images);
// Draws an image unless its file was missing or unreadable.
void DrawImageIfAny(int x, int y, const ImageRecord& image);
// Key bar, title and thermometer pictures, and the label "Temperature:".
void DrawStartScreen(const ScreenImages& images);
// The whole screen again from the kept reading, after the display was away.
void RedrawMainScreen(const AppState& state);
// The key bar of the main screen: Now, Series, Config, About, Quit.
void ShowMainKeyBar();

Reading MakeReading(double value);
// ValueText only for ShowTime ModeCelsius or ModeNormalisedTime; the other
// two always.
void FormatReading(const Reading& reading, int16_t showTime, ReadingTexts& texts);
// Leaves FontMedium selected.
void DrawReadingTexts(const ReadingTexts& texts, int16_t showTime);
// Leaves the ink at 1.
void DrawThermometerBar(double value, bool clearFirst, bool barAtMinus20);
// The first steps of ShowReading: erases the old texts and the status
// line, formats the new texts and draws them.
void ReplaceReadingTexts(const Reading& reading, int16_t showTime, int rightEdge,
                      ReadingTexts& texts);
void ShowReading(const Reading& reading, int16_t showTime, int rightEdge, bool barAtMinus20,
                 ReadingTexts& texts);

// The battery picture when channel 3 is below 2.56 V, then "measuring..."
// over whatever the status line shows.
void ShowMeasuringStarts(const ScreenImages& images);
// Replaces the status line's message.
void ShowStatus(const char* text);
// Says on the status line why the reading is no temperature: the sensor did
// not answer (and under it why, when the port did not open: portFailure),
// or the calibration constants give an impossible value.
void ShowReadingFault(ReadingFault fault, const Failure& portFailure);
// At start-up: when kalvex.cfg or a picture is missing from the working
// folder, says so on the status line and on stderr (once the display is
// given back), with the path of the sample working folder.
void ShowMissingFiles();
// Where the sample working folder was installed: under this build's install
// prefix, or under /usr when the Debian package (always built for /usr)
// put it there.
std::string SampleWorkdir();

// "measuring a series...", then the two lines below it; a null countLine
// leaves its line empty.
void ShowSeriesPanel(const char* countLine, const char* lastLine);
void ClearSeriesPanel();
