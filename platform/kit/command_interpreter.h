// The command interpreter that runs the user's batch files.
#pragma once

// Runs "/bin/sh fileName" in the current directory and waits for it to end.
// Returns its exit status, or -1 when it could not be started.
int RunBatchFile(const char* fileName);
