// Publishing a file whole: a reader sees the old file or the new one, never
// one half written. One function for each way it is done:
//   PublishByRename      a file others only read (the logger's metrics file):
//                        written under a temporary name beside it, renamed over.
//   ReplaceFileContents  a file the user owns and may have linked or locked
//                        down (kalvex.cfg, gnuplot.bat): its owner, mode and
//                        other names kept.
// The temporary names start with ".publish-" or ".settings-", so a
// collector that reads *.prom or a user who lists the folder passes them by.
//
// Calls the C library and failure.h; settings/, app/ and logger/ call it.
#pragma once
#include <sys/types.h>

#include <string>

#include "files/failure.h"

// Writes the bytes to ".publish-XXXXXX" beside fileName, gives it `mode`
// and renames it over fileName. A name that stands for anything but a
// plain file (a device, a pipe, a folder, or a link to one) is left alone
// (EISDIR or NotPlainFileError); a link to a plain file is replaced.
// A failure when the file is left as it was.
Failure PublishByRename(const char* fileName, const std::string& bytes, mode_t mode);

// Writes the bytes to a new file beside the target, flushes it to disk, gives
// it the target's owner, group and permission bits (or 0666 less the umask
// for a new file) and renames it over the target; a symbolic link is
// followed to its file. Where a rename would do harm or cannot be done, the
// target is written over instead, as an editor does: a file with other hard
// links, a folder that takes no new file, an owner the new file could not be
// given; a failure part-way puts the old bytes back. A target the user may
// not write (its mode bits deny it, for root too) or that is no regular file
// is left alone. A failure (NotPlainFileError of failure.h included) when
// the bytes are not in the file.
Failure ReplaceFileContents(const char* fileName, const std::string& bytes);
// The permission bits a new file gets: 0666 less the umask.
mode_t NewFilePermissions();
