// A test-only preload that makes one call of the C library fail or stall,
// for faults no real part can show on this machine. Each is switched on by
// a variable of the environment:
//   KALVEX_FAULT_NO_LINK=1        link() and linkat() fail with EPERM, as on
//                                 vfat or exFAT (no hard links there)
//   KALVEX_FAULT_READ=SUFFIX      a file whose path ends in SUFFIX gives at
//                                 most 64 bytes at its first read(), then
//                                 EIO: a read error part-way
//   KALVEX_FAULT_SLOW_LOOKUP=S    getaddrinfo() of a name (not an address)
//                                 takes S seconds, deaf to signals as the
//                                 resolver is, and then finds nothing: a
//                                 dead name server
#include <dlfcn.h>
#include <errno.h>
#include <arpa/inet.h>
#include <netdb.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool NamesFaultyFile(int fd) {
  const char* suffix = std::getenv("KALVEX_FAULT_READ");
  if (suffix == nullptr || *suffix == '\0') return false;
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, path, sizeof path - 1);
  if (length <= 0) return false;
  path[length] = '\0';
  const std::size_t suffixLength = std::strlen(suffix);
  return static_cast<std::size_t>(length) >= suffixLength &&
         std::strcmp(path + length - static_cast<ssize_t>(suffixLength), suffix) == 0;
}

bool IsAddress(const char* node) {
  unsigned char buffer[16];
  return node == nullptr || inet_pton(AF_INET, node, buffer) == 1 ||
         inet_pton(AF_INET6, node, buffer) == 1;
}

}  // namespace

extern "C" {

int link(const char* from, const char* to) {
  if (std::getenv("KALVEX_FAULT_NO_LINK") != nullptr) {
    errno = EPERM;
    return -1;
  }
  return Next<int (*)(const char*, const char*)>("link")(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  if (std::getenv("KALVEX_FAULT_NO_LINK") != nullptr) {
    errno = EPERM;
    return -1;
  }
  return Next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromDir, from, toDir,
                                                                          to, flags);
}

ssize_t read(int fd, void* buffer, size_t size) {
  static int faultyReads = 0;
  auto real = Next<ssize_t (*)(int, void*, size_t)>("read");
  if (!NamesFaultyFile(fd)) return real(fd, buffer, size);
  if (faultyReads++ == 0) return real(fd, buffer, size < 64 ? size : 64);
  errno = EIO;
  return -1;
}

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                struct addrinfo** result) {
  const char* seconds = std::getenv("KALVEX_FAULT_SLOW_LOOKUP");
  if (seconds == nullptr || IsAddress(node))
    return Next<int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**)>(
        "getaddrinfo")(node, service, hints, result);
  timespec left{std::atol(seconds), 0};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  return EAI_AGAIN;
}

}  // extern "C"
