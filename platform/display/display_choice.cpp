#include "platform/display/private/display_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {
const DisplayService* chosen = nullptr;

const DisplayService* Started(const DisplayService& service, Failure* failure) {
  *failure = service.start();
  return Failed(*failure) ? nullptr : &service;
}

bool Set(const char* name) { return std::getenv(name) != nullptr; }

// Chooses by CGAGRAPH and starts the service chosen.
const DisplayService* ChooseAndStart(Failure* failure) {
  const char* choice = std::getenv("CGAGRAPH");
  if (!choice) {
    if ((Set("DISPLAY") || Set("WAYLAND_DISPLAY")) && Started(WindowDisplay(), failure))
      return &WindowDisplay();
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return Started(TerminalDisplay(), failure);
    return Started(HeadlessDisplay(), failure);
  }
  for (const DisplayService* service : {&WindowDisplay(), &TerminalDisplay(), &HeadlessDisplay()})
    if (std::strcmp(choice, service->name) == 0) return Started(*service, failure);
  *failure = Failure(FailureWhat::DisplayUnknown, 0, "");
  return nullptr;
}

// The service as the user asked for it.
std::string AskedService() {
  const char* choice = std::getenv("CGAGRAPH");
  return choice != nullptr ? std::string("CGAGRAPH=") + choice : "CGAGRAPH unset";
}
}  // namespace

// The service is chosen once per run: after the plot hand-off the run comes
// back on the service it started on.
const DisplayService* StartChosenDisplayService(Failure* failure) {
  const DisplayService* service = chosen ? Started(*chosen, failure) : ChooseAndStart(failure);
  if (!chosen) chosen = service;
  if (Failed(*failure)) failure->name = AskedService();
  return service;
}

void ForgetDisplayChoice() { chosen = nullptr; }
