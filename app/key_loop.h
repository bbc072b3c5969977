// The main screen's keys and what each one runs.
#pragma once
#include "app/app_state.h"

// Waits for keys and runs their actions until F10.
void RunKeyLoop(AppState& state);
