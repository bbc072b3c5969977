// Messages for the user that must not spoil the screen while it is shown:
// they are kept and written to stderr once the display has been given back.
#pragma once

// Keeps the line (without its newline) unless the same line is kept already.
void KeepNoticeForLater(const char* line);
// Writes the kept lines to stderr and forgets them. Called by every path
// that gives the display back.
void WriteKeptNotices();
