/*
 * Builds Failure records and turns them into the user's words. FileFailure and FailureOf fill a
 * File-kind record where the call failed, and FailureAs relabels it on the way up. FailureText
 * picks the sentence for the kind. It draws the reason from FileErrorText, or from PortReason and
 * PortAdvice for the serial port kinds and DisplayReason for the display kinds.
 */
#include "files/failure.h"

#include <cerrno>
#include <cstring>

// Leaves detail empty; only the kinds that name a detail fill it elsewhere.
Failure FileFailure(int error, const std::string& name) {
  Failure failure;
  failure.what = FailureWhat::File;
  failure.error = error;
  failure.name = name;
  return failure;
}

// Reads errno at once, so it must run before any other call (a close, a write) can change errno.
Failure FailureOf(const std::string& name) { return FileFailure(errno, name); }

// Takes the failure by value and changes only `what`; error, name and detail pass through as they
// were.
Failure FailureAs(FailureWhat what, Failure failure) {
  failure.what = what;
  return failure;
}

const char* FileErrorText(int error) {
  // NotPlainFileError is not an errno, so it gets its own text before strerror is asked.
  if (error == NotPlainFileError) return "not a regular file (a named pipe, socket or device)";
  return std::strerror(error);
}

namespace {
// Shared by the EISDIR open failure and PortNotSerial, which need the same advice.
const char* const NotSerialAdvice = "name a serial device such as /dev/ttyS0 or /dev/ttyUSB0";

// Why a display service did not start, without the service's name.
std::string DisplayReason(const Failure& failure) {
  // Kinds other than the display ones give an empty reason; FailureText calls this only for
  // display kinds.
  switch (failure.what) {
    case FailureWhat::DisplayUnknown: return "no such display service";
    case FailureWhat::DisplayNotSet:
      return "no graphical display (DISPLAY and WAYLAND_DISPLAY are not set)";
    case FailureWhat::DisplayNoLibrary: return "the SDL2 library (libsdl2-2.0-0) cannot be loaded";
    case FailureWhat::DisplayNotOpened:
      return "the graphical display cannot be opened: " + failure.detail;
    case FailureWhat::DisplayNoX11Wayland: return "no X11 or Wayland display";
    case FailureWhat::DisplayNoWindow: return "no window: " + failure.detail;
    case FailureWhat::DisplayNotTerminal:
      return "standard input and output are not both a terminal";
    case FailureWhat::DisplayTerminalModes:
      // The only display kind that carries an errno (tcgetattr's), worded through FileErrorText.
      return std::string("the terminal's modes cannot be read: ") + FileErrorText(failure.error);
    default: return "";
  }
}
}  // namespace

std::string PortReason(const Failure& failure) {
  switch (failure.what) {
    case FailureWhat::PortOpen:
      // The errno picks the short reason: EACCES or EPERM give "permission denied", ENOENT, ENODEV
      // or ENXIO "no such device", EISDIR "not a serial port", and anything else FileErrorText's
      // words.
      if (failure.error == EACCES || failure.error == EPERM) return "permission denied";
      if (failure.error == ENOENT || failure.error == ENODEV || failure.error == ENXIO)
        return "no such device";
      if (failure.error == EISDIR) return "not a serial port";
      return FileErrorText(failure.error);
    case FailureWhat::PortNotSerial: return "not a serial port";
    case FailureWhat::PortNoModemLines: return "no modem lines (a pseudo-terminal?)";
    case FailureWhat::PortLock:
      // EWOULDBLOCK marks a lock wait that ran out, and EINTR a wait that a signal ended.
      if (failure.error == EWOULDBLOCK) return "in use by another program";
      if (failure.error == EINTR) return "the wait for its lock was ended";
      return FileErrorText(failure.error);
    case FailureWhat::PortGone: return "no such device";
    default: return "";
  }
}

// Each branch repeats PortReason's errno tests, so the advice matches the reason shown; an empty
// string means none, and FailureText then leaves out the "; ".
std::string PortAdvice(const Failure& failure) {
  switch (failure.what) {
    case FailureWhat::PortOpen:
      if (failure.error == EACCES || failure.error == EPERM)
        return "membership of the \"dialout\" group is the usual fix";
      if (failure.error == ENOENT || failure.error == ENODEV || failure.error == ENXIO)
        return "check the name (ls /dev/serial/by-id/) and the cable or adapter";
      if (failure.error == EISDIR) return NotSerialAdvice;
      return "";
    case FailureWhat::PortNotSerial: return NotSerialAdvice;
    case FailureWhat::PortNoModemLines: return "the sensor needs a serial port with DTR and DSR";
    case FailureWhat::PortLock:
      if (failure.error == EWOULDBLOCK)
        return "another reading held its lock for " + failure.detail + " s; try again";
      return "";
    case FailureWhat::PortGone: return "unplugged? check the cable or adapter";
    default: return "";
  }
}

std::string FailureText(const Failure& failure) {
  // The reason is worded once for every kind, even for kinds whose error is 0 and whose sentence
  // never shows it.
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
      // An empty name here means no Filename was set, not that a write failed.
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
      // ENOENT from starting gnuplot means the program was not found, hence the package hint.
      return "cannot start gnuplot: " + reason +
             (failure.error == ENOENT ? " (the package gnuplot-nox has it)" : "");
    case FailureWhat::GnuplotFailed: return "gnuplot failed on the plot";
    case FailureWhat::GnuplotNoPicture: return "gnuplot gave no PNG picture";
    case FailureWhat::WorkFolder: return "cannot work in " + name + ": " + reason;
    case FailureWhat::PortOpen:
    case FailureWhat::PortNotSerial:
    case FailureWhat::PortNoModemLines:
    case FailureWhat::PortLock:
    case FailureWhat::PortGone: {
      // Example: PortOpen with EACCES on /dev/ttyUSB0 gives "Serial port /dev/ttyUSB0: permission
      // denied; membership of the "dialout" group is the usual fix", while PortGone gives "...: no
      // such device; unplugged? check the cable or adapter".
      const std::string advice = PortAdvice(failure);
      return "Serial port " + name + ": " + PortReason(failure) +
             (advice.empty() ? "" : "; " + advice);
    }
    case FailureWhat::DisplayUnknown:
    case FailureWhat::DisplayNotSet:
    case FailureWhat::DisplayNoLibrary:
    case FailureWhat::DisplayNotOpened:
    case FailureWhat::DisplayNoX11Wayland:
    case FailureWhat::DisplayNoWindow:
    case FailureWhat::DisplayNotTerminal:
    case FailureWhat::DisplayTerminalModes:
      // name already holds "CGAGRAPH=VALUE" or "CGAGRAPH unset", so it opens the line, as in
      // "CGAGRAPH=window: no X11 or Wayland display; CGAGRAPH takes window, terminal or headless".
      return name + ": " + DisplayReason(failure) + "; CGAGRAPH takes window, terminal or headless";
  }
  // The switch lists every kind, so this is reached only for a value outside them, such as an
  // integer cast to FailureWhat.
  return "";
}
