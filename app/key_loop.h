#pragma once
#include "app/app_state.h"

// Waits for keys and runs their actions until F10.
void RunKeyLoop(AppState& state);
