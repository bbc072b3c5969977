// kalvex: the interactive thermometer.
#include "app/key_loop.h"
#include "app/main_screen.h"
#include "app/settings_file.h"
#include "command_line/command_line.h"
#include "platform/kit/image_loading.h"
#include "settings/settings_store.h"

namespace {

// ReadCommandLine takes the program's name and this usage text from here.
const ProgramInfo Program = {
    "kalvex",
    "Usage: kalvex\n"
    "The interactive thermometer on a serial-port thermistor: F3 one reading,\n"
    "F4 a series (data file, gnuplot), F7 settings, F9 About, F10 quit.\n"
    "Works in the current folder: kalvex.cfg, the pictures, gnuplot.bat.\n"
    "\n"
    "  -h, --help     show this help and end\n"
    "  -V, --version  show the version and end\n"
    "\n"
    "Environment: CGAGRAPH (window, terminal, headless), PAL_COM1 (a serial\n"
    "device or sim:T; else [Logger] Device= of kalvex.cfg), PAL_BATTERY,\n"
    "PAL_SNAPSHOT; see kalvex(1).\n"};

}  // namespace

int main(int argc, char** argv) {
  int foundCount = 0;
  // No extra options are passed (null table, zero count). Any status other than ProgramRunsOn,
  // such as after -h or -V, ends the program with that status before the screen opens.
  const int status = ReadCommandLine(argc, argv, Program, nullptr, 0, nullptr, &foundCount);
  if (status != ProgramRunsOn) return status;
  // Being static keeps the state, with its text buffers and images, out of main's stack frame for
  // the whole run.
  static AppState state;
  OpenScreenOrFail();
  LoadScreenImages(state.images);
  // ShowMissingFiles checks only the three screen pictures, not this icon.
  state.images.ProgramIcon = LoadImageFile("kalvex.icn");
  DrawStartScreen(state.images);
  LoadSettingsFile();
  UseDeviceSetting();
  TakeSettings(state.settings);
  // This comes after the start screen is drawn, so its status line message lands on the finished
  // screen.
  ShowMissingFiles();
  RunKeyLoop(state);
  // Reached after F10; the settings are dropped before the screen is given back.
  SettingsDiscard();
  ScreenClose(ScreenGraphicsMode);
  return 0;
}
