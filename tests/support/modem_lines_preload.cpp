// A test-only preload: a pseudo-terminal with the modem lines of a serial
// port (see modem_lines_preload.h). Never linked into the programs.
#include "tests/support/modem_lines_preload.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

FakeModemState* shared = nullptr;
dev_t ptyDevice = 0;
bool ready = false;

int64_t NowNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void Setup() {
  if (ready) return;
  ready = true;
  const char* statePath = std::getenv("FAKE_MODEM_STATE");
  const char* ptyPath = std::getenv("FAKE_MODEM_PTY");
  if (statePath == nullptr || ptyPath == nullptr) return;
  struct stat pty;
  if (stat(ptyPath, &pty) != 0) return;
  ptyDevice = pty.st_rdev;
  using OpenFn = int (*)(const char*, int, ...);
  const int fd = Real<OpenFn>("open")(statePath, O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  void* map = mmap(nullptr, sizeof(FakeModemState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (map != MAP_FAILED) shared = static_cast<FakeModemState*>(map);
}

bool IsPty(int fd) {
  Setup();
  struct stat held;
  return shared != nullptr && fstat(fd, &held) == 0 && S_ISCHR(held.st_mode) &&
         held.st_rdev == ptyDevice;
}

void Lock() {
  while (__atomic_exchange_n(&shared->lock, 1, __ATOMIC_ACQUIRE) != 0) {
  }
}
void Unlock() { __atomic_store_n(&shared->lock, 0, __ATOMIC_RELEASE); }

void Log(int32_t kind) {
  if (shared->eventCount < FakeModemEventsMax)
    shared->events[shared->eventCount++] = {static_cast<int32_t>(getpid()), kind, NowNs()};
}

void SetDtr(bool high, int32_t kind) {
  Lock();
  if (high != (shared->dtrHigh != 0)) {
    shared->dtrHigh = high;
    if (high) shared->dtrRaisedNs = NowNs();
    Log(kind);
  }
  Unlock();
}

void AfterOpen(const char* path, int fd) {
  if (const char* log = std::getenv("FAKE_MODEM_OPEN_LOG")) {
    if (FILE* file = std::fopen(log, "a")) {
      std::fprintf(file, "%s\n", path);
      std::fclose(file);
    }
  }
  if (fd < 0 || !IsPty(fd)) return;
  termios settings;
  if (tcgetattr(fd, &settings) == 0 && cfgetospeed(&settings) != B0)
    SetDtr(true, OpenRaisedDtr);
}

int OpenAndNote(const char* realName, const char* path, int flags, mode_t mode) {
  using OpenFn = int (*)(const char*, int, ...);
  const int fd = Real<OpenFn>(realName)(path, flags, mode);
  AfterOpen(path, fd);
  return fd;
}

int ModemBits() {
  // A read costs a microsecond, as on a built-in port.
  const int64_t until = NowNs() + 1000;
  while (NowNs() < until) {
  }
  Lock();
  const bool dtr = shared->dtrHigh != 0;
  const bool dsr = dtr && NowNs() - shared->dtrRaisedNs >= FakeDsrDelayNs;
  Unlock();
  return (dtr ? TIOCM_DTR : 0) | (dsr ? TIOCM_DSR : 0);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = static_cast<mode_t>(va_arg(args, int));
  va_end(args);
  return OpenAndNote("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = static_cast<mode_t>(va_arg(args, int));
  va_end(args);
  return OpenAndNote("open64", path, flags, mode);
}

int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void* arg = va_arg(args, void*);
  va_end(args);
  using IoctlFn = int (*)(int, unsigned long, void*);
  static IoctlFn real = Real<IoctlFn>("ioctl");
  if (request != TIOCMGET && request != TIOCMBIS && request != TIOCMBIC && request != TIOCMSET)
    return real(fd, request, arg);
  if (!IsPty(fd)) return real(fd, request, arg);
  int* bits = static_cast<int*>(arg);
  if (request == TIOCMGET) {
    *bits = ModemBits();
  } else if (*bits & TIOCM_DTR || request == TIOCMSET) {
    const bool high = request == TIOCMBIS || (request == TIOCMSET && (*bits & TIOCM_DTR));
    SetDtr(high, high ? DtrRaised : DtrLowered);
  }
  return 0;
}

int tcsetattr(int fd, int actions, const termios* settings) {
  using TcsetattrFn = int (*)(int, int, const termios*);
  static TcsetattrFn real = Real<TcsetattrFn>("tcsetattr");
  const int result = real(fd, actions, settings);
  if (result == 0 && IsPty(fd) && cfgetospeed(settings) == B0) SetDtr(false, DtrLowered);
  return result;
}

}  // extern "C"
