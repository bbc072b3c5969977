// Pictures of the screen: ".pbm" gives a binary PBM (P4), ".png" a PNG,
// both 640 x 200 with ink black on white.
#pragma once
#include "platform/kit/framebuffer.h"

// True when the path ends in ".pbm" or ".png".
bool SnapshotFormatKnown(const char* path);
// False when the format is not known or the file cannot be written, with
// errno telling why (FileErrorText of plain_file.h; a named pipe, socket or
// folder is refused at once).
bool WriteSnapshot(const Framebuffer& screen, const char* path);
