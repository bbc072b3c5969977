/*
 * Parses one settings line into a header, a key line or an other line, stripping blanks around the
 * line, the key and the value, and dropping one pair of single quotes around a value.
 */
#include "settings/settings_line.h"

bool IsSettingsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view StripSettingsBlanks(std::string_view text) {
  while (!text.empty() && IsSettingsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSettingsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view RemoveEnclosingQuotes(std::string_view text) {
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

SettingsEntry ParseSettingsLine(std::string_view piece) {
  const std::string_view line = StripSettingsBlanks(piece);
  SettingsEntry entry;
  // Example: "  [Physics]\n" strips to "[Physics]" and becomes header Physics; blanks inside the
  // brackets stay in the name.
  if (!line.empty() && line.front() == '[' && line.back() == ']') {
    entry.kind = SettingsKind::Header;
    entry.value = line.substr(1, line.size() - 2);
    return entry;
  }
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    entry.value = RemoveEnclosingQuotes(line);
    return entry;
  }
  // Only the first "=" splits, so "k = a=b" gives key k and value a=b.
  entry.value = RemoveEnclosingQuotes(StripSettingsBlanks(line.substr(equals + 1)));
  // A line that begins with "=" would have an empty key: it stays an other
  // line whose text is the value.
  if (equals > 0) {
    entry.kind = SettingsKind::KeyLine;
    entry.key = StripSettingsBlanks(line.substr(0, equals));
  }
  return entry;
}
