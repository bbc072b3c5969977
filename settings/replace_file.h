// Replacing a file's contents so that a failure never leaves it half written.
#pragma once
#include <string>

// Writes the bytes to a new file beside the target, flushes it to disk, gives
// it the target's permission bits (or 0666 less the umask for a new file) and
// renames it over the target; a symbolic link is followed to its file. On any
// failure the new file is removed, the target left as it was, and false is
// returned.
bool ReplaceFileContents(const char* fileName, const std::string& bytes);
