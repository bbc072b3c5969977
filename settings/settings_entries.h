// The store's entries, shared by the store's operations only.
#pragma once
#include <list>

#include "settings/settings_store.h"

// The one store of the process, in file order. A list, so that adding lines
// never moves the texts already handed out.
std::list<SettingsEntry>& SettingsEntries();

// The first key line with this section and key; end() when there is none.
std::list<SettingsEntry>::iterator FindSettingsKeyLine(const char* section, const char* key);
