/*
 * Makes a failed operator new end the program through FailAndExit, which gives the display back
 * first.
 */
#include "platform/display/private/kit_allocator.h"

#include <new>

#include "platform/display/screen_session.h"

namespace {
void OutOfMemory() { FailAndExit("PalMemFail: Out of memory !", OutOfMemoryExitStatus); }
}  // namespace

void InstallKitAllocator() { std::set_new_handler(OutOfMemory); }
