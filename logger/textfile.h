// --textfile FILE or [Logger] Textfile=: the logger's metrics file for
// node_exporter's textfile collector, in the Prometheus text exposition
// format.
#pragma once
#include <string>

#include "app/reading_record.h"
#include "files/failure.h"
#include "logger/reading_outputs.h"

extern const ReadingOutput TextfileOutput;

// Replaces `fileName` atomically (PublishByRename of files/publish_file.h:
// the temporary name does not end in .prom, so the collector skips it),
// mode 0644. On a fault the temperature has no sample and kalvex_sensor_up
// is 0. A failure when the file is left as it was.
Failure WriteTextfile(const char* fileName, const ReadingRecord& record);
