// Picks the display service by CGAGRAPH, once per run, and starts it.
#pragma once
#include <string>

#include "platform/display/display_service.h"

// The started service, or nullptr when CGAGRAPH names none or the chosen
// service cannot start. Unset: the window when a graphical display is
// reachable and the window starts, else the terminal when standard input
// and output are terminals, else headless. Later calls start the service
// chosen first.
const DisplayService* StartChosenDisplayService();
// Called by a service whose start fails: why, in a few words.
void NoteDisplayStartFailure(const std::string& reason);
// After StartChosenDisplayService gave nullptr: one line for standard error
// naming the service asked for, why it did not start and the values
// CGAGRAPH takes.
std::string DisplayStartFailure();
// Lets the next ScreenOpen choose again from CGAGRAPH (tests that change it).
void ForgetDisplayChoice();
