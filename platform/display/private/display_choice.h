// Picks the display service by CGAGRAPH, once per run, and starts it.
#pragma once
#include "platform/display/display_service.h"

// The started service, or nullptr when CGAGRAPH names none or the chosen
// service cannot start: then *failure says why, naming the service asked
// for ("CGAGRAPH=VALUE" or "CGAGRAPH unset"). Unset: the window when a
// graphical display is reachable and the window starts, else the terminal
// when standard input and output are terminals, else headless. Later calls
// start the service chosen first.
const DisplayService* StartChosenDisplayService(Failure* failure);
// Lets the next ScreenOpen choose again from CGAGRAPH (tests that change it).
void ForgetDisplayChoice();
