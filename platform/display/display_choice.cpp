#include "platform/display/display_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {
const DisplayService* chosen = nullptr;
std::string startFailure;  // the latest service's reason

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
  startFailure = "no such display service";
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

void NoteDisplayStartFailure(const std::string& reason) { startFailure = reason; }

std::string DisplayStartFailure() {
  const char* choice = std::getenv("CGAGRAPH");
  const std::string asked = choice != nullptr ? std::string("CGAGRAPH=") + choice : "CGAGRAPH unset";
  return asked + ": " + (startFailure.empty() ? "the display cannot start" : startFailure) +
         "; CGAGRAPH takes window, terminal or headless";
}
