// One way to carry an error up: a small record of what failed, the errno
// and the file or device, returned by every layer in place of a bool with
// the reason left in errno. No errno is saved and restored around clean-up
// any more: the reason is in the record as soon as a call fails.
//
// Who fills it: the function whose call failed sets `error` (FailureOf right
// after the call, or FileFailure) and `name`; a layer that knows what the
// file is for (the data file, the journal, kalvex.cfg) sets `what` on the
// way up. Who words it: the program's top, once, with FailureText; nothing
// below it prints a failure.
//
// Calls the C library alone; every part may call it.
#pragma once
#include <string>
#include <utility>

// Given as the error for a named pipe, socket or block device that a user
// named as a file; no errno says that.
constexpr int NotPlainFileError = 10000;

enum class FailureWhat {
  Nothing,       // no failure: the call did what it was asked
  File,          // a file, not yet said what for (files/ fills this)
  SettingsOpen,  // kalvex.cfg did not open
  SettingsRead,  // kalvex.cfg's reading failed part-way
  SettingsCut,   // kalvex.cfg goes on past the size limit; no error
  DataFile,      // the data file of a series or of the logger
  Journal,       // the journal, kalvex's or the logger's
  PlotScript,    // thermo.gnu for gnuplot.bat
  MetricsFile,   // the logger's metrics file
  Snapshot,      // PAL_SNAPSHOT's picture of the screen
  PointsFile,    // kalvlog --point's points file
  ReadFile,      // a file a program reads whole (kalvcal's points file)
  WriteFile,     // a file a program writes whole (kalvcal's kalvex.cfg, its plot)
  StandardOutput,     // kalvlog --print's line on standard output
  CaFile,             // the broker's CA file did not open
  CredentialsFile,    // the MQTT credentials file did not open
  CredentialsOpen,    // the credentials file may be read by others; no error
  CredentialsLong,    // a line of the credentials file is too long; detail: the limit
  CredentialsNoUser,  // the credentials file names no user; no error
  Broker,             // the MQTT exchange failed; detail: how, in the broker's terms
  Plan,               // options that cannot work together; detail: which
  ScriptMake,         // kalvcal's script file for gnuplot was not made
  ScriptWrite,        // kalvcal's script file for gnuplot was not written
  GnuplotStart,       // gnuplot did not start
  GnuplotFailed,      // gnuplot ended with a failure; no error
  GnuplotNoPicture,   // gnuplot wrote no PNG picture; no error
  WorkFolder,         // kalvlog -C's folder could not be entered
  // COM1's serial device (name: its path) did not open:
  PortOpen,           // the open itself failed; error: its errno
  PortNotSerial,      // the path names no serial port (a file, a folder, another device)
  PortNoModemLines,   // a terminal without modem lines, such as a pseudo-terminal
  PortLock,           // the device's lock was not had; error: EWOULDBLOCK when the wait ran
                      // out (detail: the wait's seconds), EINTR when a signal ended it
  PortGone,           // the device went away since the last step
  // The display service (name: "CGAGRAPH=VALUE" or "CGAGRAPH unset") did not start:
  DisplayUnknown,       // CGAGRAPH names no service
  DisplayNotSet,        // neither DISPLAY nor WAYLAND_DISPLAY is set
  DisplayNoLibrary,     // the SDL2 library cannot be loaded
  DisplayNotOpened,     // the graphical display did not open; detail: SDL's words
  DisplayNoX11Wayland,  // SDL opened neither X11 nor Wayland
  DisplayNoWindow,      // no window was made; detail: SDL's words
  DisplayNotTerminal,   // standard input and output are not both a terminal
  DisplayTerminalModes, // the terminal's modes cannot be read; error: tcgetattr's errno
};

struct Failure {
  Failure() = default;
  Failure(FailureWhat kind, int errorNumber, std::string fileName, std::string detailText = "")
      : what(kind), error(errorNumber), name(std::move(fileName)), detail(std::move(detailText)) {}
  FailureWhat what = FailureWhat::Nothing;
  int error = 0;     // the errno value, NotPlainFileError, or 0 where none applies
  std::string name;  // the file or device, as the user named it
  // What no errno can say (a broker's refusal, options in conflict), for
  // the kinds that name it below; empty elsewhere.
  std::string detail;
};

inline bool Failed(const Failure& failure) { return failure.what != FailureWhat::Nothing; }
// A file's failure with the given error.
Failure FileFailure(int error, const std::string& name);
// A file's failure with errno of the call that has just failed.
Failure FailureOf(const std::string& name);
// The same failure, now known to be of `what`.
Failure FailureAs(FailureWhat what, Failure failure);

// The error's text: strerror, and a text for NotPlainFileError.
const char* FileErrorText(int error);
// The user's words for a failure, without the program's name:
//   DataFile     "cannot write the data file NAME: REASON", or without a
//                name "no data file: kalvex.cfg sets no Filename in [Series]"
//   Journal      "cannot write the journal NAME: REASON"
//   MetricsFile  "cannot write the metrics file NAME: REASON"
//   PlotScript   "thermo.gnu: cannot be written: REASON; gnuplot.bat not run"
//   Snapshot     "PAL_SNAPSHOT=NAME: the snapshot cannot be written: REASON"
//   PointsFile   "cannot write the points file NAME: REASON"
//   ReadFile     "cannot read NAME: REASON"
//   WriteFile    "cannot write NAME: REASON"
//   SettingsOpen "kalvex.cfg: REASON; not read"
//   SettingsRead "kalvex.cfg: cannot be read whole: REASON; settings are not saved"
//   SettingsCut  "kalvex.cfg: larger than 1 MiB; only its first 1 MiB is read,
//                 and settings are not saved"
//   StandardOutput "cannot write the reading to standard output: REASON"
//   CaFile       "cannot read the CA file NAME: REASON"
//   CredentialsFile   "MQTT: cannot read the credentials file NAME: REASON"
//   CredentialsOpen   "MQTT: the credentials file NAME may be read by others;
//                      refused (chmod 600 it)"
//   CredentialsLong   "MQTT: a line of the credentials file NAME is longer than
//                      DETAIL bytes; refused"
//   CredentialsNoUser "MQTT: no user in the credentials file NAME"
//   Broker       "MQTT: DETAIL"; Plan "DETAIL"
//   ScriptMake   "cannot make gnuplot's script file: REASON"
//   ScriptWrite  "cannot write gnuplot's script file: REASON"
//   GnuplotStart "cannot start gnuplot: REASON", with " (the package
//                gnuplot-nox has it)" when it is not found
//   GnuplotFailed "gnuplot failed on the plot"
//   GnuplotNoPicture "gnuplot gave no PNG picture"
//   WorkFolder   "cannot work in NAME: REASON"
//   Port...      "Serial port NAME: PortReason; PortAdvice", without "; " and
//                the advice where there is none
//   Display...   "NAME: REASON; CGAGRAPH takes window, terminal or headless", the
//                REASON "no such display service", "no graphical display
//                (DISPLAY and WAYLAND_DISPLAY are not set)", "the SDL2 library
//                (libsdl2-2.0-0) cannot be loaded", "the graphical display cannot
//                be opened: DETAIL", "no X11 or Wayland display", "no window:
//                DETAIL", "standard input and output are not both a terminal",
//                "the terminal's modes cannot be read: strerror"
//   File         "NAME: REASON"; Nothing ""
std::string FailureText(const Failure& failure);
// A serial port's failure in a few words ("no such device", "permission
// denied", "in use by another program", ...), and what usually helps ("" where
// nothing does): apart for the screen's detail line and kalvlog --check.
std::string PortReason(const Failure& failure);
std::string PortAdvice(const Failure& failure);
