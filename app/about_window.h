#pragma once
#include "app/app_state.h"

// F9: the program's name, version, icon and credits until any key.
void ShowAboutWindow(AppState& state);
