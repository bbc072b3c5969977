// Publishing a file whole: a reader sees the old file or the new one, never
// one half written. One function for each way it is done:
//   PublishByRename      a file others only read (the logger's metrics file):
//                        written under a temporary name beside it, renamed over.
//   PublishByLink        a file that appears once and is appended to later (the
//                        journal with its header): written under a temporary
//                        name and linked, so a run that made it first wins.
//   ReplaceFileContents  a file the user owns and may have linked or locked
//                        down (kalvex.cfg, gnuplot.bat): its owner, mode and
//                        other names kept.
// The temporary names end in ".XXXXXX" or start with ".settings-", so a
// collector that reads *.prom or a user who lists the folder passes them by.
//
// Calls the C library and plain_file.h; settings/, app/ and logger/ call it.
#pragma once
#include <sys/types.h>

#include <string>

// Writes the bytes to "fileName.XXXXXX", gives it `mode` and renames it over
// fileName. False with errno when the file is left as it was.
bool PublishByRename(const char* fileName, const std::string& bytes, mode_t mode);
// Makes fileName with the bytes in it unless it exists: written under a
// temporary name with NewFilePermissions() and linked to fileName. True when
// the file exists afterwards, whoever made it; false with errno.
bool PublishByLink(const char* fileName, const std::string& bytes);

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
