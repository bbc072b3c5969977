/*
 * Runs kalvcal --fit. It reads the whole points file, or standard input for "-", and parses each
 * line into a point or a timing. It then fits m and b, prints the table and any suspect, and, when
 * asked, writes [Physics] of a settings file and a plot. Every bad line is reported before the run
 * gives up, so a single run names them all. The return status tells apart a bad input, a fit that
 * no thermistor gives, and a file that was not written.
 */
#include "calibrate/calibration_fit_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calibrate/calibration.h"
#include "calibrate/calibration_fit.h"
#include "calibrate/calibration_plot.h"
#include "calibrate/calibration_points.h"
#include "command_line/command_line.h"
#include "files/plain_file.h"
#include "settings/settings_store.h"
#include "settings/settings_values.h"

namespace {

// A points file holds tens of lines; anything this large is another file.
constexpr size_t PointsSizeLimit = 1 << 20;
// How much of a bad line its message quotes.
constexpr size_t QuotedLength = 60;

// lineNumbers runs parallel to points so that messages can name the source line. timing and
// timingLine come from the first timing line.
struct PointsFile {
  std::vector<CalibrationPoint> points;
  std::vector<int> lineNumbers;  // of each point
  PointTiming timing = PointTiming::Unnamed;
  int timingLine = 0;
};

// "-" reads standard input, and messages name it that way.
const char* ShownName(const char* fileName) {
  return std::strcmp(fileName, "-") == 0 ? "standard input" : fileName;
}

// The whole file, or false with the reason said.
bool ReadWhole(const char* fileName, std::string* text) {
  const bool standardInput = std::strcmp(fileName, "-") == 0;
  int fd = 0;
  // Standard input uses descriptor 0 and is never opened or closed here.
  Failure failure = standardInput ? Failure{} : OpenPlainFile(fileName, O_RDONLY, 0, fd);
  if (Failed(failure)) {
    std::fprintf(stderr, "kalvcal: %s\n", FailureText(FailureAs(FailureWhat::ReadFile, failure)).c_str());
    return false;
  }
  char buffer[65536];
  ssize_t got = 0;
  // The loop stops once more than the limit is held, so a huge or endless input is read at most
  // one buffer past it. EINTR is retried, and any other read error ends the loop.
  while (text->size() <= PointsSizeLimit && (got = read(fd, buffer, sizeof buffer)) != 0) {
    if (got > 0) {
      text->append(buffer, static_cast<size_t>(got));
    } else if (errno != EINTR) {
      failure = FailureAs(FailureWhat::ReadFile, FailureOf(ShownName(fileName)));
      break;
    }
  }
  // The read is complete only when read returned 0. After an error break got is -1, and after the
  // size stop it is above 0.
  const bool complete = got == 0;
  if (!standardInput) close(fd);
  // The size is checked first, so an oversized input is reported as too large rather than as cut
  // short.
  if (text->size() > PointsSizeLimit) {
    std::fprintf(stderr, "kalvcal: %s is too large for a points file\n", ShownName(fileName));
    return false;
  }
  if (!complete) {
    std::fprintf(stderr, "kalvcal: %s\n", FailureText(failure).c_str());
    return false;
  }
  return true;
}

// The line as the message quotes it: control bytes as "?", long ones cut.
std::string Quoted(std::string line) {
  // The '\r' of a CRLF line is dropped before cutting, so a 70-character line shows its first 60
  // characters plus "...".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > QuotedLength) line = line.substr(0, QuotedLength) + "...";
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return "\"" + line + "\"";
}

// The empty text is for kinds that are never passed here (Point, Skipped, Timing).
const char* Fault(PointsLineKind kind) {
  switch (kind) {
    case PointsLineKind::NotAPoint:
      return "is not a temperature and a time";
    case PointsLineKind::TimeNotAbove0:
      return "has a time of 0 or below, which has no logarithm";
    case PointsLineKind::NotAboveAbsoluteZero:
      return "has a temperature at or below absolute zero";
    case PointsLineKind::UnknownTiming:
      return "names no timing (count or clock)";
    default:
      return "";
  }
}

// Every line read; each one that cannot be taken is named. False when any
// could not.
bool ReadPoints(const char* fileName, const std::string& text, PointsFile* file) {
  const char* name = ShownName(fileName);
  bool good = true;
  size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    CalibrationPoint point;
    PointTiming timing = PointTiming::Unnamed;
    const PointsLineKind kind = ReadPointsLine(line, &point, &timing);
    if (kind == PointsLineKind::Point) {
      file->points.push_back(point);
      file->lineNumbers.push_back(number);
    } else if (kind == PointsLineKind::Timing && file->timing == PointTiming::Unnamed) {
      file->timing = timing;
      file->timingLine = number;
    } else if (kind == PointsLineKind::Timing && timing != file->timing) {
      std::fprintf(stderr,
                   "kalvcal: %s line %d: %s after line %d's \"# timing: %s\": two timings in "
                   "one file, whose times cannot share a fit\n",
                   name, number, Quoted(line).c_str(), file->timingLine,
                   PointTimingName(file->timing));
      good = false;
    } else if (kind != PointsLineKind::Skipped && kind != PointsLineKind::Timing) {
      std::fprintf(stderr, "kalvcal: %s line %d: %s %s\n", name, number, Quoted(line).c_str(),
                   Fault(kind));
      good = false;
    }
  }
  // The count is checked only when every line was good, so it never adds to earlier line errors.
  if (good && !HasTwoTemperatures(file->points)) {
    std::fprintf(stderr,
                 "kalvcal: %s: %zu point(s), but a fit needs points at two different "
                 "temperatures at least\n",
                 name, file->points.size());
    good = false;
  }
  return good;
}

// "%e" keeps six digits after the point; for example, 1234.5678 becomes "1.234568e+03".
std::string Constant(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%e", value);
  return text;
}

// Needs the residuals, which FitCalibration fills only when m is above 0, as RunCalibrationFit
// checks first.
void PrintFit(const PointsFile& file, const CalibrationFit& fit) {
  std::printf("Calibration values:\nm=%s\nb=%s\n\n", Constant(fit.m).c_str(),
              Constant(fit.b).c_str());
  std::printf("%12s %12s %12s\n", "temperature", "time", "residual");
  for (size_t i = 0; i < file.points.size(); ++i)
    std::printf("%12s %12.2f %+10.3f K\n", file.points[i].temperature.text.c_str(),
                file.points[i].time, fit.residuals[i]);
  // The largest residual is shown by its size, next to the temperature text of its point.
  std::printf("RMS residual %.3f K, largest %.3f K (%s)\n", fit.rms,
              std::fabs(fit.residuals[fit.largest]),
              file.points[fit.largest].temperature.text.c_str());
}

// The suspect goes to stderr after the table, and the caller flushes stdout first.
void NameSuspect(const char* fileName, const PointsFile& file, const CalibrationFit& fit) {
  const Suspect& suspect = fit.suspect;
  if (suspect.index >= 0) {
    const CalibrationPoint& point = file.points[suspect.index];
    std::fprintf(stderr,
                 "kalvcal: %s line %d (%s %.2f) lies %+.3f K from the line through the other "
                 "points, whose RMS is %.3f K: likely a misreading; take it again or leave it "
                 "out\n",
                 ShownName(fileName), file.lineNumbers[suspect.index],
                 point.temperature.text.c_str(), point.time, suspect.deviation,
                 suspect.othersRms);
  }
}

// m, b and the timing into [Physics], every other line as the store saves it.
bool WriteSettings(const char* fileName, const CalibrationFit& fit, PointTiming timing) {
  // The existing file is loaded so that its other lines survive the save. A missing file (ENOENT)
  // counts as a fresh start.
  const Failure loaded = SettingsLoad(fileName);
  const bool fresh = loaded.what == FailureWhat::SettingsOpen && loaded.error == ENOENT;
  Failure failure;
  // A cut load holds only part of the file, and saving it would drop the rest, so nothing is
  // written. failure stays empty, so no second message follows.
  if (loaded.what == FailureWhat::SettingsCut) {
    std::fprintf(stderr, "kalvcal: %s is too large for a settings file; not written\n",
                 fileName);
  } else if (Failed(loaded) && !fresh) {
    failure = loaded;
  } else {
    SettingsSet(PhysicsSection, PhysicsMKey, Constant(fit.m).c_str());
    SettingsSet(PhysicsSection, PhysicsBKey, Constant(fit.b).c_str());
    if (timing != PointTiming::Unnamed)
      SettingsSet(PhysicsSection, PhysicsTimingKey, PointTimingName(timing));
    failure = SettingsSave(fileName);
  }
  // The cut case reports not written even though failure is empty.
  const bool written = !Failed(failure) && loaded.what != FailureWhat::SettingsCut;
  // Discarded on every path, so the store holds nothing from this file afterwards.
  SettingsDiscard();
  if (Failed(failure)) {
    // The failure is given the settings file's name, so the message names it.
    failure.name = fileName;
    std::fprintf(stderr, "kalvcal: %s\n", FailureText(FailureAs(FailureWhat::WriteFile, failure)).c_str());
  }
  const std::string timingSet =
      timing == PointTiming::Unnamed ? "" : std::string(" and Timing=") + PointTimingName(timing);
  if (written)
    std::printf("m, b%s written to [Physics] of %s%s\n", timingSet.c_str(), fileName,
                fresh ? " (a new file)" : "");
  return written;
}

}  // namespace

int RunCalibrationFit(const FitRequest& request) {
  std::string text;
  if (!ReadWhole(request.pointsFile, &text)) return UsageErrorStatus;
  PointsFile file;
  if (!ReadPoints(request.pointsFile, text, &file)) return UsageErrorStatus;
  const CalibrationFit fit = FitCalibration(file.points);
  // The negated test also catches a NaN m, since every comparison with NaN is false.
  if (!(fit.m > 0)) {
    HintAtFallingLaw(fit.m);
    return UnsoundFitStatus;
  }
  PrintFit(file, fit);
  // Flushed so that the table appears before the suspect's stderr line when both go to one
  // terminal.
  std::fflush(stdout);
  NameSuspect(request.pointsFile, file, fit);
  bool written = true;
  // With no --write, written stays true, so only a failed plot can change the status.
  if (request.writeFile != nullptr) written = WriteSettings(request.writeFile, fit, file.timing);
  if (request.plotFile != nullptr) {
    const Failure failure = PlotCalibration(file.points, fit, file.timing, request.plotFile);
    if (!Failed(failure)) {
      std::printf("plot written to %s\n", request.plotFile);
    } else {
      std::fprintf(stderr, "kalvcal: no plot: %s\n", FailureText(failure).c_str());
      // A failed plot also gives FileNotWrittenStatus, even when the settings were written.
      written = false;
    }
  }
  return written ? 0 : FileNotWrittenStatus;
}
