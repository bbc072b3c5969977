// Replacing a file's contents so that a failure never leaves it half written.
#pragma once
#include <sys/types.h>

#include <string>

// Writes the bytes to a new file beside the target, flushes it to disk, gives
// it the target's owner, group and permission bits (or 0666 less the umask
// for a new file) and renames it over the target; a symbolic link is
// followed to its file. Where a rename would do harm or cannot be done, the
// target is written over instead, as an editor does: a file with other hard
// links, a folder that takes no new file, an owner the new file could not be
// given; a failure part-way puts the old bytes back. A target the user may
// not write (its mode bits deny it, for root too) or that is no regular file
// is left alone. False, with errno set (NotPlainFileError of plain_file.h
// included), when the bytes are not in the file.
bool ReplaceFileContents(const char* fileName, const std::string& bytes);
// The permission bits a new file gets: 0666 less the umask.
mode_t NewFilePermissions();
