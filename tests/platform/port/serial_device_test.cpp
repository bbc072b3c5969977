// PAL_COM1 naming something that is not a usable serial port: the port does
// not open, takes no line and reads no status (which the sensor's reading
// step turns into a fault), and says why.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/port/serial_port.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/run_process.h"

namespace {
int OpenCom1() {
  uint8_t receive[1024] = {}, transmit[1024] = {};
  return PortOpen('1', 2400, 'N', '8', '1', 1024, receive, 1024, transmit);
}

class NotASerialPort : public testing::TestWithParam<const char*> {};

TEST_P(NotASerialPort, IsRefusedWithItsReason) {
  ScopedEnvironment port("PAL_COM1", GetParam());
  EXPECT_EQ(OpenCom1(), 0);
  EXPECT_EQ(PortModemStatus(), -1);
  EXPECT_EQ(PortSetModemLine(ModemLineDtr, 1), -1);
  EXPECT_TRUE(Failed(PortOpenFailure()));
  EXPECT_EQ(PortOpenFailure().name, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Paths, NotASerialPort,
                         testing::Values("/nonexistent/ttyS9", "/dev/null", "/"));

TEST(SerialDevice, PseudoTerminalIsRefused) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  ScopedEnvironment port("PAL_COM1", ptsname(master));
  EXPECT_EQ(OpenCom1(), 0);
  EXPECT_EQ(PortSetModemLine(ModemLineDtr, 1), -1);
  close(master);
}

// The port words nothing itself: the record names the device and the
// reason, the program's top tells it (once the display is given back).
TEST(SerialDevice, MissingDeviceIsARecordNamingTheDeviceAndTheFix) {
  TempDir dir;
  const std::string device = dir.file("ttyUSB7");
  ScopedEnvironment port("PAL_COM1", device.c_str());
  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenCom1(), 0);
  const Failure failure = PortOpenFailure();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(failure.what, FailureWhat::PortOpen);
  EXPECT_EQ(failure.error, ENOENT);
  EXPECT_EQ(FailureText(failure), "Serial port " + device +
                                      ": no such device; check the name (ls /dev/serial/by-id/) "
                                      "and the cable or adapter");
  // A port that opens leaves no failure behind.
  ScopedEnvironment simulated("PAL_COM1", "sim:20");
  EXPECT_GT(OpenCom1(), 0);
  EXPECT_FALSE(Failed(PortOpenFailure()));
  PortClose();
}
}  // namespace
