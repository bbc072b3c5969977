// A real serial device behind COM1, driven through the modem-line ioctls.
//
// Linux raises DTR when a tty is opened and, with HUPCL, drops it when the
// last descriptor closes; the palmtop's port left both lines alone. So the
// device is opened once per run and its descriptor kept until the process
// ends: PortClose is only logical. That first open clears HUPCL, so that the
// run's end leaves DTR as the last step set it, and sets CLOCAL, so that a
// floating DCD cannot hang the line up, and sets the speed to 0 (B0), which
// the sensor never needs: Linux raises DTR at an open only when the speed is
// not 0, so after the first run no open of any process moves DTR, also not
// in the middle of another process's reading. The lock of a reading
// (serial_port.h) is flock on the kept descriptor. Framing is left as it
// is: no data ever crosses the line. A character device that sysfs does not
// name a tty is never opened.
#include <fcntl.h>
#include <signal.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/base/interrupt_signal.h"
#include "platform/base/monotonic_clock.h"
#include "platform/port/private/port_kind.h"
#include "platform/port/serial_port.h"

namespace {
const int ModemStatusCts = 0x10, ModemStatusRi = 0x40, ModemStatusDcd = 0x80;
const int ModemStatusDeltaCts = 0x01, ModemStatusTrailingRi = 0x04, ModemStatusDeltaDcd = 0x08;
const int UartKindUnknown = 4;  // reported as a 16550A, the usual kind
const int LockTickMs = 100;     // how often a wait for the lock looks up
const char* const SysfsCharDevices = "/sys/dev/char";
const unsigned PtySlaveMajorFirst = 136, PtySlaveMajorLast = 143;

std::string LastComponent(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The last component of where a symbolic link points, "" when it is none.
std::string LinkTargetName(const std::string& link) {
  char target[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
  if (length <= 0) return "";
  return LastComponent(std::string(target, static_cast<size_t>(length)));
}

// The line states in the modem status byte's layout, or -1 when the
// descriptor is no serial port (a pty, /dev/null) or the device went away.
int ReadLineStates(int fd) {
  int bits = 0;
  if (ioctl(fd, TIOCMGET, &bits) != 0) return -1;
  return ((bits & TIOCM_CTS) ? ModemStatusCts : 0) | ((bits & TIOCM_DSR) ? ModemStatusDsr : 0) |
         ((bits & TIOCM_RI) ? ModemStatusRi : 0) | ((bits & TIOCM_CD) ? ModemStatusDcd : 0);
}

void KeepCounters(SerialDevice& device, const serial_icounter_struct& counters) {
  device.counters[0] = counters.cts;
  device.counters[1] = counters.dsr;
  device.counters[2] = counters.rng;
  device.counters[3] = counters.dcd;
}

void ForgetDescriptor(SerialDevice& device) {
  close(device.fd);  // which also gives the lock back
  device.fd = -1;
  device.locked = false;
}

void OnLockTick(int) {}

// The raw modem bits (DTR and the inputs), which a holder's reading moves;
// -1 where the descriptor has none.
int ModemBits(int fd) {
  int bits = 0;
  return ioctl(fd, TIOCMGET, &bits) == 0 ? bits : -1;
}

// Waits in the kernel (a blocking flock) for another process's reading to
// end. A timer's tick interrupts the wait now and then: the wait ends on an
// ending signal, and runs out after PortLockWaitMs in which the holder
// moved none of the lines; while it moves them its reading goes on, and a
// reading may take longer than that (a clock-timed one of a large C).
// Returns 0 with the lock, else why not (EWOULDBLOCK: ran out).
int WaitForLock(int fd) {
  struct sigaction tick = {}, previousAction;
  tick.sa_handler = OnLockTick;  // without SA_RESTART: the tick ends flock's wait
  sigemptyset(&tick.sa_mask);
  sigaction(SIGALRM, &tick, &previousAction);
  const itimerval every = {{0, LockTickMs * 1000}, {0, LockTickMs * 1000}};
  itimerval previousTimer;
  setitimer(ITIMER_REAL, &every, &previousTimer);
  int lines = ModemBits(fd);
  long deadline = MonotonicMs() + PortLockWaitMs;
  int error = 0;
  while (flock(fd, LOCK_EX) != 0) {
    error = errno;
    if (error != EINTR) break;
    if (Interrupted()) break;
    const int now = ModemBits(fd);
    if (now != lines) deadline = MonotonicMs() + PortLockWaitMs;
    lines = now;
    error = EWOULDBLOCK;
    if (MonotonicMs() >= deadline) break;
    error = 0;
  }
  setitimer(ITIMER_REAL, &previousTimer, nullptr);
  sigaction(SIGALRM, &previousAction, nullptr);
  return error;
}

// Takes the device's lock, waiting while another process's reading holds
// it; after one wait that ran out, tries only once until the lock is had
// again, so that the steps of one reading do not each wait. The lock this
// process gave back stays free for PortLockGapMs first: flock hands nothing
// over by itself, and a waiting process needs that moment to take it.
bool LockDevice(SerialDevice& device, Failure* failure) {
  const long sinceRelease = MonotonicMs() - device.releasedAtMs;
  if (device.releasedAtMs != 0 && sinceRelease >= 0 && sinceRelease < PortLockGapMs)
    SleepMicroseconds(static_cast<double>(PortLockGapMs - sinceRelease) * 1000.0);
  int error = flock(device.fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
  if (error == EWOULDBLOCK && !device.lockGivenUp) error = WaitForLock(device.fd);
  if (error == 0) {
    device.locked = true;
    device.lockGivenUp = false;
    return true;
  }
  if (error == EWOULDBLOCK) device.lockGivenUp = true;
  if (error != EWOULDBLOCK && Interrupted()) error = EINTR;
  *failure = Failure(FailureWhat::PortLock, error, device.path,
                     error == EWOULDBLOCK ? std::to_string(PortLockWaitMs / 1000) : "");
  return false;
}

// Whether the character device is a tty, by its sysfs subsystem; checked
// before any open, since opening some devices acts (a watchdog starts).
// Pseudo-terminal slaves have no sysfs entry; neither has any device where
// sysfs is not mounted, which cannot then be told.
bool IsTtyDevice(dev_t device) {
  if (access(SysfsCharDevices, F_OK) != 0) return true;
  const std::string entry = std::string(SysfsCharDevices) + "/" + std::to_string(major(device)) +
                            ":" + std::to_string(minor(device));
  if (access(entry.c_str(), F_OK) != 0)
    return major(device) >= PtySlaveMajorFirst && major(device) <= PtySlaveMajorLast;
  return LinkTargetName(entry + "/subsystem") == "tty";
}

// The first open of the run: the descriptor, locked, checked to be a
// serial port, with HUPCL cleared and CLOCAL set.
bool OpenDescriptor(SerialDevice& device, Failure* failure) {
  struct stat named;
  if (stat(device.path.c_str(), &named) == 0 && S_ISCHR(named.st_mode) &&
      !IsTtyDevice(named.st_rdev)) {
    *failure = Failure(FailureWhat::PortNotSerial, 0, device.path);
    return false;
  }
  device.fd = open(device.path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (device.fd < 0) {
    *failure = Failure(FailureWhat::PortOpen, errno, device.path);
    return false;
  }
  if (!LockDevice(device, failure)) {
    ForgetDescriptor(device);
    return false;
  }
  termios settings{};
  const bool terminal = isatty(device.fd) != 0;
  if (!terminal || ReadLineStates(device.fd) < 0 || tcgetattr(device.fd, &settings) != 0) {
    *failure = Failure(terminal ? FailureWhat::PortNoModemLines : FailureWhat::PortNotSerial, 0,
                       device.path);
    ForgetDescriptor(device);
    return false;
  }
  settings.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  settings.c_cflag |= CLOCAL;
  // Speed 0 stays with the port after this run: Linux then leaves DTR alone
  // when any process opens it, so no open can move DTR under a reading.
  // (Setting it drops DTR once, under this process's lock.)
  cfsetispeed(&settings, B0);
  cfsetospeed(&settings, B0);
  tcsetattr(device.fd, TCSANOW, &settings);
  return true;
}

int UartKind(SerialDevice& device) {
  serial_struct info{};
  if (ioctl(device.fd, TIOCGSERIAL, &info) == 0 && info.type >= PORT_8250 &&
      info.type <= PORT_16550A)
    return info.type;
  return UartKindUnknown;
}

// Whether the path still names the device the kept descriptor has open. A
// port that was unplugged or unlinked since must not go on giving readings.
bool PathStillNamesDevice(SerialDevice& device) {
  struct stat named, held;
  return stat(device.path.c_str(), &named) == 0 && fstat(device.fd, &held) == 0 &&
         S_ISCHR(named.st_mode) && named.st_rdev == held.st_rdev;
}

int OpenDevice(void* port, Failure* failure) {
  SerialDevice& device = *static_cast<SerialDevice*>(port);
  device.dtrLowered = device.dtrRaised = false;
  if (device.fd >= 0 && !PathStillNamesDevice(device)) ForgetDescriptor(device);
  if (device.fd < 0) {
    if (!OpenDescriptor(device, failure)) return 0;
  } else if (!device.locked && !LockDevice(device, failure)) {
    return 0;
  }
  device.lineStates = ReadLineStates(device.fd);
  if (device.lineStates < 0) {  // unplugged since the last step
    *failure = Failure(FailureWhat::PortGone, 0, device.path);
    ForgetDescriptor(device);
    return 0;
  }
  serial_icounter_struct counters{};
  device.hasCounters = ioctl(device.fd, TIOCGICOUNT, &counters) == 0;
  KeepCounters(device, counters);
  return UartKind(device);
}

void SetDeviceModemLines(void* port, int lines, bool on) {
  SerialDevice& device = *static_cast<SerialDevice*>(port);
  if (lines & ModemLineDtr) (on ? device.dtrRaised : device.dtrLowered) = true;
  int bits = ((lines & ModemLineDtr) ? TIOCM_DTR : 0) | ((lines & ModemLineRts) ? TIOCM_RTS : 0);
  if (bits != 0) ioctl(device.fd, on ? TIOCMBIS : TIOCMBIC, &bits);
}

int ChangesFromCounters(SerialDevice& device) {
  serial_icounter_struct now{};
  if (ioctl(device.fd, TIOCGICOUNT, &now) != 0) return 0;
  int changes = (now.cts != device.counters[0] ? ModemStatusDeltaCts : 0) |
                (now.dsr != device.counters[1] ? ModemStatusDeltaDsr : 0) |
                (now.rng != device.counters[2] ? ModemStatusTrailingRi : 0) |
                (now.dcd != device.counters[3] ? ModemStatusDeltaDcd : 0);
  KeepCounters(device, now);
  return changes;
}

int ChangesFromLineStates(int previous, int now) {
  int changed = previous ^ now;
  return ((changed & ModemStatusCts) ? ModemStatusDeltaCts : 0) |
         ((changed & ModemStatusDsr) ? ModemStatusDeltaDsr : 0) |
         ((previous & ModemStatusRi) && !(now & ModemStatusRi) ? ModemStatusTrailingRi : 0) |
         ((changed & ModemStatusDcd) ? ModemStatusDeltaDcd : 0);
}

int ReadDeviceModemStatus(void* port) {
  SerialDevice& device = *static_cast<SerialDevice*>(port);
  int now = ReadLineStates(device.fd);
  // A device that went away reports no lines: DSR is then never seen, and
  // the reading shows as a fault rather than as a count.
  if (now < 0) return 0;
  int changes = device.hasCounters ? ChangesFromCounters(device)
                                   : ChangesFromLineStates(device.lineStates, now);
  device.lineStates = now;
  return now | changes;
}

// The lock stays after the discharge that begins a reading and after a
// charge, to the discharge that follows it.
void CloseDevice(void* port) {
  SerialDevice& device = *static_cast<SerialDevice*>(port);
  const bool readingBegins = device.dtrLowered && !device.dtrRaised && !device.chargedBefore;
  if (!readingBegins && !device.dtrRaised && device.locked) {
    flock(device.fd, LOCK_UN);
    device.locked = false;
    device.releasedAtMs = MonotonicMs();
  }
  device.chargedBefore = device.dtrRaised;
}

double DeviceClock(void*) { return MonotonicMicroseconds(); }

void PassOnDevice(void*, double microseconds) { SleepMicroseconds(microseconds); }
}  // namespace

const PortKind SerialDevicePort{"serial device",       OpenDevice,  SetDeviceModemLines,
                                ReadDeviceModemStatus, CloseDevice, DeviceClock,
                                PassOnDevice};

std::string SerialDeviceDriver(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return "";
  const std::string name = LastComponent(resolved);
  std::free(resolved);
  return LinkTargetName("/sys/class/tty/" + name + "/device/driver");
}

void AimSerialDevice(SerialDevice& device, const std::string& path) {
  if (device.fd >= 0 && path != device.path) ForgetDescriptor(device);
  device.path = path;
}
