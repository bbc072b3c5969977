// The About window, on F9.
#pragma once
#include "app/app_state.h"

// The program's name, version, icon and credits until any key.
void ShowAboutWindow(AppState& state);
