/*
 * Opens a popup window over the main screen, writes the program's name, version and credits in two
 * font sizes with the program icon at the right, and waits for one key before closing it.
 */
#include "app/about_window.h"

#include "app/main_screen.h"

void ShowAboutWindow(AppState& state) {
  int window = WindowOpen(PopupWindowFlags, 30, 30, 610, 170, "About");
  UseFont(FontLarge);
  WindowText(window, 10, 10, "Kalvex");
  UseFont(FontMedium);
  // DrawImageIfAny draws nothing for an empty record, so the window still opens when kalvex.icn
  // could not be loaded.
  DrawImageIfAny(555, 55, state.images.ProgramIcon);
  WindowText(window, 10, 30, "Version 1.0 (March 2001)");
  WindowText(window, 10, 50, "* Written by the Kalvex developers");
  WindowText(window, 10, 65, "  Reach them through the project's issue tracker");
  WindowText(window, 10, 80, "* Screen kit: the Kalvex platform layer for Linux");
  WindowText(window, 10, 100, "Have a look at the readme file for detailed information!");
  NextKey();  // any key closes the window and is used up here
  WindowClose(window);
}
