/*
 * Runs a batch file with /bin/sh in the caller's environment and waits for it. Returns its exit
 * status, or -1 when it cannot start or does not exit normally.
 */
#include "platform/command_interpreter.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

int RunBatchFile(const char* fileName) {
  char shell[] = "/bin/sh";
  char* argv[] = {shell, const_cast<char*>(fileName), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, shell, nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  // waitpid is retried for as long as it fails, for example when a signal interrupts it.
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
