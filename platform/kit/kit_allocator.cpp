/*
 * Routes every failed operator new to FailAndExit, with an out-of-memory message and exit status.
 */
#include "platform/kit/kit_allocator.h"

#include <new>

#include "platform/kit/screen_kit.h"

namespace {
void OutOfMemory() { FailAndExit("PalMemFail: Out of memory !", OutOfMemoryExitStatus); }
}  // namespace

void InstallKitAllocator() { std::set_new_handler(OutOfMemory); }
