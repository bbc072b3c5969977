/*
 * Splits the choices at each '|'. Null or "" gives no choices, "a||b" gives three with an empty
 * middle one, and a trailing '|' adds an empty last choice.
 */
#include "platform/dialog/private/dialog_choices.h"

std::vector<std::string> SplitDialogChoices(const char* choices) {
  std::vector<std::string> split;
  if (choices == nullptr || *choices == '\0') return split;
  std::string current;
  for (const char* c = choices; *c != '\0'; ++c) {
    if (*c == '|') {
      split.push_back(current);
      current.clear();
    } else {
      current += *c;
    }
  }
  split.push_back(current);
  return split;
}
