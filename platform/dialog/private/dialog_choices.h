// An option list's choices, stored as one text split at each '|'.
#pragma once
#include <string>
#include <vector>

// "\xF8C|K|\xF8F" gives three choices; nullptr or "" gives none.
std::vector<std::string> SplitDialogChoices(const char* choices);
