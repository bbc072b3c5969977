// kalvex: the interactive thermometer.
#include "app/key_loop.h"
#include "app/main_screen.h"
#include "platform/kit/image_loading.h"
#include "settings/settings_store.h"

int main() {
  static AppState state;
  OpenScreenOrFail();
  LoadScreenImages(state.images);
  state.images.ProgramIcon = LoadImageFile("kalvex.icn");
  DrawStartScreen(state.images);
  SettingsLoad("kalvex.cfg");
  TakeSettings(state.settings);
  ShowMissingFiles();
  RunKeyLoop(state);
  SettingsDiscard();
  ScreenClose(ScreenGraphicsMode);
  return 0;
}
