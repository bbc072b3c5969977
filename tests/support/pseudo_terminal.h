// A pseudo-terminal for the tests: its master, held by the test, and the
// slave's path, which the programs open as their port.
#pragma once
#include <fcntl.h>
#include <stdlib.h>

#include <string>

// The master's descriptor, or -1; *slave gets the slave's path.
inline int OpenPseudoTerminal(std::string* slave) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return -1;
  if (grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  *slave = ptsname(master);
  return master;
}
