#include "logger/calibration_point.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/data_file.h"
#include "command_line/command_line.h"
#include "logger/sensor_check.h"
#include "platform/port/environment_check.h"
#include "platform/port/serial_port.h"
#include "files/plain_file.h"
#include "sensor/sensor_reading.h"

namespace {

constexpr int PointsFileStatus = 4;
// The first line of a points file is short; this much holds it.
constexpr int FirstLineSize = 256;

PointTiming PointTimingOf(SensorTiming timing) {
  return timing == SensorTiming::Clock ? PointTiming::Clock : PointTiming::Count;
}

// Whether a point of this timing may go into the open points file: true,
// with whether it is empty (the timing line goes first) and whether its last
// line lacks its end; else false, with the refusal on stderr.
bool CheckPointsFile(int fd, const char* fileName, PointTiming timing, bool* empty,
                     bool* needsNewline) {
  char first[FirstLineSize + 1] = {};
  const ssize_t got = pread(fd, first, FirstLineSize, 0);
  *empty = got <= 0;
  *needsNewline = false;
  if (*empty) return true;
  CalibrationPoint point;
  PointTiming fileTiming = PointTiming::Unnamed;
  const std::string line(first, strcspn(first, "\n"));
  if (ReadPointsLine(line, &point, &fileTiming) != PointsLineKind::Timing) {
    std::fprintf(stderr,
                 "kalvlog: %s does not start with a \"# timing:\" line, so it is no points file "
                 "of kalvlog's; no point written\n",
                 fileName);
    return false;
  }
  if (fileTiming != timing) {
    std::fprintf(stderr,
                 "kalvlog: the points in %s were taken in %s timing, and kalvex.cfg's "
                 "[Physics] Timing= is %s: one fit cannot mix them; name another points file "
                 "with --points; no point written\n",
                 fileName, PointTimingName(fileTiming), PointTimingName(timing));
    return false;
  }
  struct stat status {};
  char last = '\n';
  if (fstat(fd, &status) == 0 && status.st_size > 0 &&
      pread(fd, &last, 1, status.st_size - 1) != 1)
    last = '\n';
  *needsNewline = last != '\n';
  return true;
}

int ReportFileFailure(const Failure& failure) {
  std::fprintf(stderr, "kalvlog: %s\n",
               FailureText(FailureAs(FailureWhat::PointsFile, failure)).c_str());
  return PointsFileStatus;
}

// Checks the open points file, takes the readings and appends the point's
// *line. The exit status.
int AppendPoint(int fd, const char* pointsFile, SensorTiming timing,
                const PointTemperature& temperature, std::string* line) {
  bool empty = false, needsNewline = false;
  if (!CheckPointsFile(fd, pointsFile, PointTimingOf(timing), &empty, &needsNewline))
    return UsageErrorStatus;
  double times[CalibrationReadings];
  for (double& time : times) {
    const SensorReading reading = TakeSensorReading(timing);
    if (reading.fault == SensorFault::None) {
      time = reading.normalisedTime;
      continue;
    }
    const Failure& port = reading.portFailure;
    if (reading.fault == SensorFault::PortNotOpened && Failed(port))
      std::fprintf(stderr, "kalvlog: %s: %s; no point written\n", port.name.c_str(),
                   PortReason(port).c_str());
    else
      std::fprintf(stderr, "kalvlog: %s; no point written\n", SensorFaultText(reading.fault));
    return SensorFaultStatus;
  }
  std::sort(times, times + CalibrationReadings);
  *line = PointLine(temperature, times[CalibrationReadings / 2]);
  const std::string bytes =
      (empty ? TimingLine(PointTimingOf(timing)) : needsNewline ? std::string("\n") : std::string()) + *line;
  const Failure failure = WriteDataLine(fd, bytes.c_str(), pointsFile);
  return Failed(failure) ? ReportFileFailure(failure) : 0;
}

}  // namespace

int RunCalibrationPoint(const PointTemperature& temperature, const char* pointsFile,
                        SensorTiming timing) {
  if (!CheckSerialPortVariable() || !CheckBatteryVariable()) return BadEnvironmentExitStatus;

  // Held open and locked from the check to the write, so that two points
  // taken at once cannot both make the file's first line. A file made here
  // goes again when no point goes into it.
  bool made = true;
  int fd = -1;
  Failure failure = OpenPlainFile(pointsFile, O_RDWR | O_CREAT | O_EXCL | O_APPEND, 0666, fd);
  if (failure.error == EEXIST) {
    made = false;
    failure = OpenPlainFile(pointsFile, O_RDWR | O_APPEND, 0, fd);
  }
  if (Failed(failure)) return ReportFileFailure(failure);
  flock(fd, LOCK_EX);
  std::string line;
  int status = AppendPoint(fd, pointsFile, timing, temperature, &line);
  const Failure closing = CloseDataFile(fd, pointsFile);
  if (Failed(closing) && status == 0) status = ReportFileFailure(closing);
  if (status == 0) std::fputs(line.c_str(), stdout);
  if (status != 0 && made) unlink(pointsFile);
  return status;
}
