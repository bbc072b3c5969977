#include "files/failure.h"

#include <cerrno>
#include <cstring>

Failure FileFailure(int error, const std::string& name) {
  Failure failure;
  failure.what = FailureWhat::File;
  failure.error = error;
  failure.name = name;
  return failure;
}

Failure FailureOf(const std::string& name) { return FileFailure(errno, name); }

Failure FailureAs(FailureWhat what, Failure failure) {
  failure.what = what;
  return failure;
}

const char* FileErrorText(int error) {
  if (error == NotPlainFileError) return "not a regular file (a named pipe, socket or device)";
  return std::strerror(error);
}

std::string FailureText(const Failure& failure) {
  const std::string reason = FileErrorText(failure.error);
  const std::string& name = failure.name;
  switch (failure.what) {
    case FailureWhat::Nothing: return "";
    case FailureWhat::File: return name + ": " + reason;
    case FailureWhat::SettingsOpen: return "kalvex.cfg: " + reason + "; not read";
    case FailureWhat::SettingsRead:
      return "kalvex.cfg: cannot be read whole: " + reason + "; settings are not saved";
    case FailureWhat::SettingsCut:
      return "kalvex.cfg: larger than 1 MiB; only its first 1 MiB is read, and settings are not "
             "saved";
    case FailureWhat::DataFile:
      if (name.empty()) return "no data file: kalvex.cfg sets no Filename in [Series]";
      return "cannot write the data file " + name + ": " + reason;
    case FailureWhat::Journal: return "cannot write the journal " + name + ": " + reason;
    case FailureWhat::PlotScript:
      return "thermo.gnu: cannot be written: " + reason + "; gnuplot.bat not run";
    case FailureWhat::MetricsFile: return "cannot write the metrics file " + name + ": " + reason;
    case FailureWhat::Snapshot:
      return "PAL_SNAPSHOT=" + name + ": the snapshot cannot be written: " + reason;
    case FailureWhat::PointsFile: return "cannot write the points file " + name + ": " + reason;
    case FailureWhat::ReadFile: return "cannot read " + name + ": " + reason;
    case FailureWhat::WriteFile: return "cannot write " + name + ": " + reason;
    case FailureWhat::StandardOutput:
      return "cannot write the reading to standard output: " + reason;
    case FailureWhat::CaFile: return "cannot read the CA file " + name + ": " + reason;
    case FailureWhat::CredentialsFile:
      return "MQTT: cannot read the credentials file " + name + ": " + reason;
    case FailureWhat::CredentialsOpen:
      return "MQTT: the credentials file " + name +
             " may be read by others; refused (chmod 600 it)";
    case FailureWhat::CredentialsLong:
      return "MQTT: a line of the credentials file " + name + " is longer than " +
             failure.detail + " bytes; refused";
    case FailureWhat::CredentialsNoUser: return "MQTT: no user in the credentials file " + name;
    case FailureWhat::Broker: return "MQTT: " + failure.detail;
    case FailureWhat::Plan: return failure.detail;
    case FailureWhat::ScriptMake: return "cannot make gnuplot's script file: " + reason;
    case FailureWhat::ScriptWrite: return "cannot write gnuplot's script file: " + reason;
    case FailureWhat::GnuplotStart:
      return "cannot start gnuplot: " + reason +
             (failure.error == ENOENT ? " (the package gnuplot-nox has it)" : "");
    case FailureWhat::GnuplotFailed: return "gnuplot failed on the plot";
    case FailureWhat::GnuplotNoPicture: return "gnuplot gave no PNG picture";
    case FailureWhat::WorkFolder: return "cannot work in " + name + ": " + reason;
  }
  return "";
}
