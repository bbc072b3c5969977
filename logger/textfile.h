// The logger's metrics file for node_exporter's textfile collector, in the
// Prometheus text exposition format.
#pragma once
#include <string>

#include "app/reading_record.h"

// Replaces `fileName` atomically: written under a temporary name in the same
// folder (which the collector skips, not ending in .prom), mode 0644, then
// renamed. On a fault the temperature has no sample and kalvex_sensor_up
// is 0. False with errno when the file is left as it was.
bool WriteTextfile(const char* fileName, const ReadingRecord& record);
