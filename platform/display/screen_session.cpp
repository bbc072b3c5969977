#include "platform/display/screen_session.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/private/display_choice.h"
#include "platform/base/interrupt_signal.h"
#include "platform/kit/drawing.h"
#include "platform/port/environment_check.h"
#include "platform/base/framebuffer.h"
#include "platform/display/private/kit_allocator.h"
#include "platform/base/later_notices.h"
#include "platform/base/snapshot.h"
#include "files/failure.h"

namespace {
constexpr unsigned TickMs = 55;

const DisplayService* running = nullptr;
Failure openFailure;  // why the last ScreenOpen found no service

bool CheckSnapshotVariable() {
  const char* path = std::getenv("PAL_SNAPSHOT");
  if (!path || SnapshotFormatKnown(path)) return true;
  std::fprintf(stderr, "PAL_SNAPSHOT=%s: the file name must end in .pbm or .png\n", path);
  return false;
}

// PAL_SNAPSHOT at every end of the program that has a screen.
void WriteSnapshotIfAsked() {
  const char* path = std::getenv("PAL_SNAPSHOT");
  if (!running || !path) return;
  const Failure failure = WriteSnapshot(TheFramebuffer(), path);
  if (Failed(failure))
    KeepNoticeForLater(FailureText(FailureAs(FailureWhat::Snapshot, failure)).c_str());
}

void GiveDisplayBack() {
  if (running) running->stop();
  running = nullptr;
}

void Present() {
  if (running) running->present(TheFramebuffer());
}

// The user ended the program (window closed, Ctrl-C, the key script's end,
// SIGTERM, SIGHUP): as if the power went off between two keys, nothing is
// saved. A file being written holds whole lines only, as each is one write,
// and closes with the process. SIGTERM and SIGHUP still end it by the signal.
[[noreturn]] void EndAsSwitchedOff() {
  WriteSnapshotIfAsked();
  GiveDisplayBack();
  WriteKeptNotices();
  RaiseEndingSignal();
  std::exit(0);
}
}  // namespace

int ScreenOpen(int) {
  // Past a file-size limit a write is to fail with EFBIG, so that the
  // program's own handling runs: a safe save removes its temporary file, a
  // data line is taken back. The default action would kill the process
  // half-way instead.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!CheckSerialPortVariable() || !CheckBatteryVariable() || !CheckSnapshotVariable())
    std::exit(BadEnvironmentExitStatus);
  InstallKitAllocator();
  GiveDisplayBack();
  running = StartChosenDisplayService(&openFailure);
  if (!running) return 0;
  TheFramebuffer() = Framebuffer{};
  ResetDrawingState();
  Present();
  return 1;
}

void ScreenClose(int) {
  WriteSnapshotIfAsked();
  GiveDisplayBack();
  WriteKeptNotices();
  // A SIGTERM or SIGHUP that came while the program had no wait to end in
  // (kalvlog, a series' last reading) ends it now, with the display back.
  RaiseEndingSignal();
}

void FailAndExit(const char* text, int exitCode) {
  GiveDisplayBack();
  std::fprintf(stderr, "Fatal error: %s\n", text);
  WriteKeptNotices();
  std::exit(exitCode);
}

uint16_t NextKey() {
  Present();
  const int key = running ? running->waitKey() : KeyEndOfInput;
  if (key == KeyEndOfInput) EndAsSwitchedOff();
  return static_cast<uint16_t>(key);
}

void PauseMs(uint16_t milliseconds) {
  Present();
  // Also without a tick to wait, a series looks between two readings
  // whether the user asked to end.
  const unsigned ticks = milliseconds / TickMs;
  if (running && !running->sleepMs(ticks * TickMs)) EndAsSwitchedOff();
}

Failure ScreenOpenFailure() { return openFailure; }

bool ScreenIsSeen() {
  Failure failure;
  const DisplayService* service = StartChosenDisplayService(&failure);
  return service == nullptr || std::strcmp(service->name, "headless") != 0 ||
         std::getenv("PAL_SNAPSHOT") != nullptr;
}
