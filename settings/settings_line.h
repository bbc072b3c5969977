// How one piece of the settings file becomes an entry.
#pragma once
#include <string_view>

#include "settings/settings_store.h"

// Space, tab, LF, VT, FF and CR.
bool IsSettingsBlank(char c);

std::string_view StripSettingsBlanks(std::string_view text);

// Drops one pair of enclosing single quotes from a text of two or more characters.
std::string_view RemoveEnclosingQuotes(std::string_view text);

// The entry for one piece as read (line end included); its section is left
// for the caller, who knows the header above it.
SettingsEntry ParseSettingsLine(std::string_view piece);
