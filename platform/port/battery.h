// The palmtop's battery levels, from the raw values in PAL_BATTERY.
#pragma once

// The level of battery channel 5, or of channel 3 for any other channel, in
// hundredths of a volt: (raw * 27) / 10 + 157 in unsigned 16-bit arithmetic.
int ReadBatteryLevel(int channel);
