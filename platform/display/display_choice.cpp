#include "platform/display/private/display_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
const DisplayService* chosen = nullptr;

const DisplayService* Started(const DisplayService& service) {
  return service.start() ? &service : nullptr;
}

bool Set(const char* name) { return std::getenv(name) != nullptr; }

// Chooses by CGAGRAPH and starts the service chosen.
const DisplayService* ChooseAndStart() {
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
}  // namespace

// The service is chosen once per run: after the plot hand-off the run comes
// back on the service it started on.
const DisplayService* StartChosenDisplayService() {
  if (chosen) return Started(*chosen);
  chosen = ChooseAndStart();
  return chosen;
}

void ForgetDisplayChoice() { chosen = nullptr; }
