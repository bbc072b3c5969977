// Opening the files a user names (kalvex.cfg, the data file) so that nothing
// can hang on them: a named pipe without a partner would block in open() for
// good. Only regular files are taken, and character devices, where a user
// means /dev/null or the like.
#pragma once

// Given as errno by OpenPlainFile for a named pipe, socket or block device;
// no errno says that.
constexpr int NotPlainFileError = 10000;

// open() with O_CLOEXEC, never blocking; the descriptor is in blocking mode
// again when returned. -1 with errno set when the file cannot be opened or is
// not one to take (EISDIR for a directory, NotPlainFileError for the others).
int OpenPlainFile(const char* fileName, int flags, int mode);
// strerror, and a text for NotPlainFileError.
const char* FileErrorText(int error);
