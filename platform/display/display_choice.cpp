#include "platform/display/display_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
const DisplayService* Started(const DisplayService& service) {
  return service.start() ? &service : nullptr;
}

bool Set(const char* name) { return std::getenv(name) != nullptr; }
}  // namespace

const DisplayService* StartChosenDisplayService() {
  const char* choice = std::getenv("CGAGRAPH");
  if (!choice) {
    if ((Set("DISPLAY") || Set("WAYLAND_DISPLAY")) && WindowDisplay().start()) return &WindowDisplay();
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return Started(TerminalDisplay());
    return Started(HeadlessDisplay());
  }
  for (const DisplayService* service : {&WindowDisplay(), &TerminalDisplay(), &HeadlessDisplay()})
    if (std::strcmp(choice, service->name) == 0) return Started(*service);
  return nullptr;
}
