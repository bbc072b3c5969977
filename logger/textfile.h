// The logger's metrics file for node_exporter's textfile collector, in the
// Prometheus text exposition format.
#pragma once
#include <string>

#include "app/reading_record.h"

// Replaces `fileName` atomically: written under a temporary name in the same
// folder (which the collector skips, not ending in .prom), mode 0644, then
// renamed. On a fault the temperature has no sample and kalvex_sensor_up
// is 0. A name that stands for anything but a plain file (a device, a
// pipe, a folder, or a link to one) is left alone: false with errno EISDIR
// or NotPlainFileError (platform/kit/plain_file.h). False with errno
// whenever the file is left as it was.
bool WriteTextfile(const char* fileName, const ReadingRecord& record);
