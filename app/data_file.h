// The data file of a series and of the logger: text lines ending in CR LF.
#pragma once
#include <cstdint>
#include <string>

#include "app/app_state.h"

// The value a line holds by Dimension: 1 Celsius, 2 kelvin, 3 Fahrenheit.
// False for any other Dimension: no line.
bool DataValueFor(const Reading& reading, int16_t dimension, double* value);

// Opened emptied (a series) or as it is (the logger), always appending.
// Only a regular file or a character device is taken, and nothing waits on
// a named pipe. -1 when it cannot be opened or there is no name, with errno
// telling why (FileErrorText in files/plain_file.h gives the text).
int OpenDataFile(const char* fileName, bool append);
// "%i %3.1f \r\n" and "%3.1f \r\n".
void FormatSeriesLine(char* line, int size, int counter, double value);
void FormatLoggerLine(char* line, int size, double value);
// One write, so that appending runs never interleave; a line that could not
// be written whole is taken back. False when the line is not in the file,
// with errno telling why.
bool WriteDataLine(int fd, const char* line);
// False when the file could not be closed cleanly.
bool CloseDataFile(int fd);
// What went wrong, for the user: "no data file: ..." without a name, else
// "cannot write the data file NAME: REASON" with the errno value's text.
std::string DataFileFailure(const char* fileName, int error);
