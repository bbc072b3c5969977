// --print[=text|json]: the reading as one line on standard output.
#pragma once
#include "logger/reading_outputs.h"

extern const ReadingOutput PrintOutput;
