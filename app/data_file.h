// The data file of a series and of the logger: text lines ending in CR LF.
#pragma once
#include <cstdint>
#include <string>

#include "app/app_state.h"
#include "files/failure.h"

// The value a line holds by Dimension: 1 Celsius, 2 kelvin, 3 Fahrenheit.
// False for any other Dimension: no line.
bool DataValueFor(const Reading& reading, int16_t dimension, double* value);

// Opened emptied (a series) or as it is (the logger), always appending.
// Only a regular file or a character device is taken, and nothing waits on
// a named pipe. The descriptor in `fd`; -1 and the failure when it cannot be
// opened or there is no name (a failure without a name, then).
Failure OpenDataFile(const char* fileName, bool append, int& fd);
// "%i %3.1f \r\n" and "%3.1f \r\n". DataLineSize holds either for every
// counter and double.
constexpr int DataLineSize = 400;
void FormatSeriesLine(char* line, int size, int counter, double value);
void FormatLoggerLine(char* line, int size, double value);
// One write, so that appending runs never interleave; a line that could not
// be written whole is taken back. A failure of `fileName`, the file open as
// fd, when the line is not in the file.
Failure WriteDataLine(int fd, const char* line, const char* fileName);
// A failure when the file could not be closed cleanly.
Failure CloseDataFile(int fd, const char* fileName);
