// kalvex: the interactive thermometer.
#include "app/key_loop.h"
#include "app/main_screen.h"
#include "app/settings_file.h"
#include "platform/kit/image_loading.h"
#include "settings/settings_store.h"

int main() {
  static AppState state;
  OpenScreenOrFail();
  LoadScreenImages(state.images);
  state.images.ProgramIcon = LoadImageFile("kalvex.icn");
  DrawStartScreen(state.images);
  LoadSettingsFile();
  TakeSettings(state.settings);
  RunKeyLoop(state);
  SettingsDiscard();
  ScreenClose(1);
  return 0;
}
