/*
 * Turns a fit and its points into a gnuplot script that carries the points inline as a data block,
 * writes that script to a private temporary file, runs gnuplot on it with its standard output on a
 * pipe, and stores what comes back in the named PNG file. PlotCalibration sets the order: script
 * file, gnuplot, removal of the script file whether gnuplot succeeded or not, then the picture
 * file, written only once gnuplot has returned a PNG. Each failure is tagged through FailureAs
 * with the step it came from.
 */
#include "calibrate/calibration_plot.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/failure.h"
#include "files/publish_file.h"

extern char** environ;

namespace {

constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";

std::string Number(double value) {
  char text[40];
  // Seventeen significant digits carry a double into the script without losing precision, so
  // gnuplot draws the curve from the very m and b that were fitted.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

const char* TimeAxisLabel(PointTiming timing) {
  if (timing == PointTiming::Clock) return "normalised time (microseconds)";
  if (timing == PointTiming::Count) return "normalised time (polling-loop passes)";
  return "normalised time";
}

// The script in a private file, named in *name; its failure.
Failure WriteScriptFile(const std::string& script, std::string* scriptFile) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                     "/kalvcal-plot-XXXXXX";
  // mkstemp fills in the XXXXXX in place and creates the file only for this user, so the name is
  // edited through its buffer and then kept.
  const int fd = mkstemp(&name[0]);
  if (fd < 0) return FailureAs(FailureWhat::ScriptMake, FailureOf(name));
  const ssize_t wrote = write(fd, script.data(), script.size());
  // A short write sets no errno: the disk took no more.
  const Failure failure = wrote == static_cast<ssize_t>(script.size()) ? Failure{}
                          : wrote < 0                                   ? FailureOf(name)
                                                                        : FileFailure(ENOSPC, name);
  close(fd);
  if (!Failed(failure)) {
    *scriptFile = name;
    return failure;
  }
  // The partly written script is removed so no temporary file outlives a failure.
  unlink(name.c_str());
  return FailureAs(FailureWhat::ScriptWrite, failure);
}

// gnuplot on the script file, its standard input empty; what it writes on
// standard output goes to *picture.
Failure RunGnuplot(const std::string& scriptFile, std::string* picture) {
  int channel[2];
  // Both pipe ends close on exec in gnuplot, which keeps only the copy made on its descriptor 1,
  // so the read below ends when gnuplot ends.
  if (pipe2(channel, O_CLOEXEC) != 0) return FailureAs(FailureWhat::GnuplotStart, FailureOf(""));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input from /dev/null keeps gnuplot from waiting on the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, channel[1], 1);
  char program[] = "gnuplot";
  std::string scriptArgument = scriptFile;
  // argv needs writable strings, hence the local copies of the program name and the script name.
  char* argv[] = {program, &scriptArgument[0], nullptr};
  pid_t pid = 0;
  const int spawnError = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed here, or read would never see the end of the pipe.
  close(channel[1]);
  if (spawnError != 0) {
    close(channel[0]);
    return FailureAs(FailureWhat::GnuplotStart, FileFailure(spawnError, ""));
  }
  char buffer[65536];
  ssize_t got;
  // Reads to the end of the pipe, retrying on EINTR and stopping at any other error.
  while ((got = read(channel[0], buffer, sizeof buffer)) != 0) {
    if (got > 0) picture->append(buffer, static_cast<size_t>(got));
    else if (errno != EINTR) break;
  }
  close(channel[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // An exit through a signal or with a non-zero status counts as failure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return FailureAs(FailureWhat::GnuplotFailed, FileFailure(0, ""));
  // Output that does not begin with the PNG signature is no picture, even when gnuplot exited with
  // 0.
  if (picture->compare(0, sizeof PngSignature - 1, PngSignature) != 0)
    return FailureAs(FailureWhat::GnuplotNoPicture, FileFailure(0, ""));
  return {};
}

}  // namespace

std::string CalibrationPlotScript(const std::vector<CalibrationPoint>& points,
                                  const CalibrationFit& fit, PointTiming timing) {
  std::string script =
      "set terminal pngcairo size 1100,480 enhanced font \",10\"\n"
      "set encoding utf8\n"
      "$points << EOD\n";
  // The points must hold at least one point, and fit.residuals at least one entry for each point.
  double least = points[0].time, most = points[0].time;
  for (size_t i = 0; i < points.size(); ++i) {
    // Each data row is time, temperature in Celsius and residual: 283.15 K becomes 10.
    script += Number(points[i].time) + " " + Number(points[i].temperature.kelvin - 273.15) +
              " " + Number(fit.residuals[i]) + "\n";
    least = std::min(least, points[i].time);
    most = std::max(most, points[i].time);
  }
  char title[160];
  std::snprintf(title, sizeof title, "m=%e  b=%e  RMS residual %.3f K", fit.m, fit.b, fit.rms);
  script += "EOD\n"
            "m = " + Number(fit.m) + "\n"
            "b = " + Number(fit.b) + "\n"
            "set multiplot layout 1,2 title \"" + title + "\"\n"
            "set grid\n"
            "set samples 400\n"
            "set title \"Temperature against normalised time\"\n"
            "set xlabel \"" + TimeAxisLabel(timing) + "\"\n"
            "set ylabel \"temperature (\xC2\xB0" "C)\"\n"
            "set xrange [" + Number(least * 0.9) + ":" + Number(most * 1.1) + "]\n"
            "plot m / (log(x) - b) - 273.15 title \"fitted law\" lw 2, "
            "$points using 1:2 with points pt 7 ps 1.3 title \"points\"\n"
            "set title \"Residuals: fitted less given temperature\"\n"
            "set xlabel \"temperature (\xC2\xB0" "C)\"\n"
            "set ylabel \"residual (K)\"\n"
            "set autoscale x\n"
            "set offsets graph 0.05, graph 0.05, graph 0.1, graph 0.1\n"
            "set xzeroaxis lw 1\n"
            "plot $points using 2:3 with impulses lw 2 notitle, "
            "$points using 2:3 with points pt 7 ps 1.3 notitle\n"
            "unset multiplot\n";
  return script;
}

Failure PlotCalibration(const std::vector<CalibrationPoint>& points, const CalibrationFit& fit,
                        PointTiming timing, const char* fileName) {
  std::string scriptFile;
  Failure failure = WriteScriptFile(CalibrationPlotScript(points, fit, timing), &scriptFile);
  if (Failed(failure)) return failure;
  std::string picture;
  failure = RunGnuplot(scriptFile, &picture);
  // The script goes before the result is checked, so it is removed on failure as on success.
  unlink(scriptFile.c_str());
  if (Failed(failure)) return failure;
  failure = ReplaceFileContents(fileName, picture);
  return Failed(failure) ? FailureAs(FailureWhat::WriteFile, failure) : failure;
}
