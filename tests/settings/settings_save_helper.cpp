// settings_save_helper SOURCE TARGET: loads SOURCE, sets Series/Number and
// saves to TARGET; exit 0 when the save reports success, 1 otherwise. A
// file-size limit then makes the write fail instead of ending the process.
#include <csignal>

#include "settings/settings_store.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::signal(SIGXFSZ, SIG_IGN);
  SettingsLoad(argv[1]);
  SettingsSet("Series", "Number", "5");
  return Failed(SettingsSave(argv[2])) ? 1 : 0;
}
