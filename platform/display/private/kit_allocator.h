// The kit's answer to exhausted memory: the display is given back and the
// program ends with "Fatal error: PalMemFail: Out of memory !" and status 99.
#pragma once

#include "platform/display/screen_session.h"

void InstallKitAllocator();
