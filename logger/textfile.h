// The logger's metrics file for node_exporter's textfile collector, in the
// Prometheus text exposition format.
#pragma once
#include <string>

#include "app/reading_record.h"

// The three metric families; on a fault the temperature has no sample and
// kalvex_sensor_up is 0.
std::string FormatMetrics(const ReadingRecord& record);
// Replaces `fileName` atomically: written under a temporary name in the same
// folder (which the collector skips, not ending in .prom), mode 0644, then
// renamed. False with errno when the file is left as it was.
bool WriteTextfile(const char* fileName, const ReadingRecord& record);
