// Opening the files a user names (kalvex.cfg, the data file) so that nothing
// can hang on them: a named pipe without a partner would block in open() for
// good. Only regular files are taken, and character devices, where a user
// means /dev/null or the like.
#pragma once
#include "files/failure.h"

// open() with O_CLOEXEC, never blocking; the descriptor, put in `fd`, is in
// blocking mode again. A file that cannot be opened or is not one to take
// (EISDIR for a directory, NotPlainFileError for the others) gives its
// failure and fd -1.
Failure OpenPlainFile(const char* fileName, int flags, int mode, int& fd);
