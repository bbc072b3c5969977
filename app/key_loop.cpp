/*
 * Reads keys one at a time and runs the action that a fixed table links to each function key,
 * until F10 ends the loop. A key with no entry is read and dropped, and each action runs to its
 * end before the next key is read.
 */
#include "app/key_loop.h"

#include "app/about_window.h"
#include "app/measurement_series.h"
#include "app/settings_dialog.h"
#include "app/single_measurement.h"
#include "platform/display/keys.h"

namespace {

struct KeyAction {
  uint16_t keyWord;
  void (*run)(AppState&);
};

const KeyAction KeyActions[] = {
    {KeyF3, RunSingleMeasurement},
    {KeyF4, RunMeasurementSeries},
    {KeyF7, RunSettingsDialog},
    {KeyF9, ShowAboutWindow},
};

}  // namespace

void RunKeyLoop(AppState& state) {
  for (;;) {
    uint16_t key = NextKey();
    if (key == KeyF10) return;
    for (const KeyAction& action : KeyActions)
      if (action.keyWord == key) action.run(state);
  }
}
