// Pictures of the screen: ".pbm" gives a binary PBM (P4), ".png" a PNG,
// both 640 x 200 with ink black on white.
#pragma once
#include "files/failure.h"
#include "platform/base/framebuffer.h"

// True when the path ends in ".pbm" or ".png".
bool SnapshotFormatKnown(const char* path);
// A failure when the format is not known (EINVAL) or the file cannot be
// written (a named pipe, socket or folder is refused at once).
Failure WriteSnapshot(const Framebuffer& screen, const char* path);
