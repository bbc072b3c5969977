#include "app/settings_file.h"

#include <cerrno>
#include <string>

#include "platform/kit/later_notices.h"
#include "platform/kit/plain_file.h"
#include "settings/settings_store.h"

void LoadSettingsFile() {
  const int outcome = SettingsLoad(SettingsFileName);
  // A missing file is told with missing pictures (ShowMissingFiles); an
  // unreadable one stays silent: the defaults are what the user gets then.
  if (outcome == SettingsLoadCut)
    KeepNoticeForLater("kalvex.cfg: larger than 1 MiB; only its first 1 MiB is read, and "
                       "settings are not saved");
  if (outcome == SettingsLoadBroken)
    KeepNoticeForLater((std::string("kalvex.cfg: cannot be read whole: ") + FileErrorText(errno) +
                        "; settings are not saved")
                           .c_str());
  if (outcome == NotPlainFileError)
    KeepNoticeForLater((std::string("kalvex.cfg: ") + FileErrorText(outcome) + "; not read")
                           .c_str());
}
