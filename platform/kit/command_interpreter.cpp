#include "platform/kit/command_interpreter.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/base/interrupt_signal.h"

extern char** environ;

int RunBatchFile(const char* fileName) {
  char shell[] = "/bin/sh";
  char* argv[] = {shell, const_cast<char*>(fileName), nullptr};
  // As system() does: Ctrl-C while the batch file runs is the batch file's,
  // and must not end the program waiting for it.
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  int status = -1;
  if (posix_spawn(&pid, shell, nullptr, &attributes, argv, environ) == 0) {
    // SIGTERM or SIGHUP ends the wait; the batch file goes on by itself.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR && !Interrupted()) {
    }
  }
  posix_spawnattr_destroy(&attributes);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  RaiseEndingSignal();
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
