// Shows the sample dialog's description over a drawn background, runs it
// on the keys of the display service and prints the result and the values.
// With the argument "background" it draws the background only, so that the
// screen left after a dialog can be compared with it (PAL_SNAPSHOT).
#include <cstdio>
#include <cstring>

#include "tests/platform/dialog/sample_dialog.h"
#include "platform/dialog/dialog.h"
#include "platform/base/later_notices.h"
#include "platform/display/screen_session.h"
#include "platform/kit/screen_kit.h"

static void DrawBackground() {
  SetInk(1);
  FillBox(0, 0, 639, 189, 2);
  EraseBox(20, 60, 320, 170, 0);
  UseFont(FontLarge);
  DrawTextAt(30, 85, "Temperature:");
  UseFont(FontMedium);
  DrawTextAt(50, 105, "21.5 \xF8" "C");
  DrawTextAt(50, 125, "294.6 K");
}

int main(int argc, char** argv) {
  if (!ScreenOpen(1)) {
    KeepNoticeForLater(FailureText(ScreenOpenFailure()).c_str());
    FailAndExit("Init failed - CGAGRAPH not loaded ?", 1);
  }
  DrawBackground();
  if (argc > 1 && std::strcmp(argv[1], "background") == 0) {
    ScreenClose(1);
    return 0;
  }
  Dialog dialog;
  DialogCreate(dialog, SampleDialog);
  DialogShow(dialog, 45, 10, "Config");
  DialogSetValue(dialog, NumberItem, "10");
  DialogSetValue(dialog, DelayItem, "5");
  DialogSetValue(dialog, FileItem, "temp.dat");
  int result = DialogRun(dialog);

  char file[21], dimension[21];
  DialogGetText(dialog, FileItem, file, sizeof file);
  DialogGetText(dialog, DimensionItem, dimension, sizeof dimension);
  std::printf("result %d\nnumber %d\ndelay %d\nfile %s\ndimension %s\ngnuplot %d\ncalibration %d\n",
              result, DialogGetNumber(dialog, NumberItem), DialogGetNumber(dialog, DelayItem), file,
              dimension, DialogGetCheck(dialog, GnuplotItem), DialogGetCheck(dialog, ShowTimeItem));
  DialogClose(dialog);
  ScreenClose(1);
  return 0;
}
