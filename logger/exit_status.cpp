/*
 * Defines the table of exit statuses with their short meanings, in the order --help lists them;
 * the count is taken from the array's size, so a new row needs no other change.
 */
#include "logger/exit_status.h"

const ExitStatusMeaning KalvlogExitStatuses[] = {
    {0, "done"},
    {NoDisplayStatus, "no display"},
    {UsageErrorStatus, "bad argument, kalvex.cfg key or platform variable"},
    {SensorFaultStatus, "sensor fault (--check: the sensor does not answer as it should)"},
    {DataFileStatus, "data file (--point: points file) not written"},
    {OutputFailedStatus, "an output failed"},
    {SetupErrorStatus, "no kalvex.cfg or no calibration (m and b) in it"},
    {OutOfMemoryExitStatus, "out of memory"},
};
const int KalvlogExitStatusCount = sizeof KalvlogExitStatuses / sizeof KalvlogExitStatuses[0];
