// The serial port on a pseudo-terminal pair: every MS/TP baud rate (76800 as a custom rate),
// octets both ways unchanged (no line discipline: 0x0A, 0x0D, 0x11, 0x13 and 0x00 pass),
// reads that wait no longer than asked and stamp the time, and why a port cannot be opened.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/serial_port.h"
#include "tests/support/test_support.h"

namespace mosaicor::platform {
namespace {

using namespace std::chrono_literals;

struct Pty {
  int master = -1, slave = -1;
  std::string name;
  Pty() {
    char path[256];
    if (::openpty(&master, &slave, path, nullptr, nullptr) == 0) name = path;
  }
  ~Pty() {
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
  std::string read_master(std::size_t want) const {
    std::string got;
    while (got.size() < want) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) break;
      char b[256];
      const ssize_t n = ::read(master, b, sizeof b);
      if (n <= 0) break;
      got.append(b, static_cast<std::size_t>(n));
    }
    return got;
  }
};

const std::string kAwkwardOctets("\x55\xFF\x0A\x0D\x11\x13\x00\x7F\x03\x04\x1C", 11);

TEST(SerialPort, EveryMstpRateOpensAndOctetsPassUnchanged) {
  for (std::uint32_t baud : {9600u, 19200u, 38400u, 57600u, 76800u, 115200u}) {
    Pty pty;
    ASSERT_FALSE(pty.name.empty());
    Result<Serial_Port> port = Serial_Port::open(pty.name, baud);
    ASSERT_TRUE(port) << baud << ": " << port.error();
    ASSERT_TRUE(port->write(kAwkwardOctets));
    EXPECT_EQ(pty.read_master(kAwkwardOctets.size()), kAwkwardOctets) << baud;

    ASSERT_EQ(::write(pty.master, kAwkwardOctets.data(), kAwkwardOctets.size()), 11);
    std::string got;
    const auto before = std::chrono::steady_clock::now();
    while (got.size() < kAwkwardOctets.size()) {
      Result<mstp::Received_Octets> r = port->read(500ms);
      ASSERT_TRUE(r) << r.error();
      if (r->octets.empty()) break;
      EXPECT_GE(r->at, before);
      EXPECT_LE(r->at, std::chrono::steady_clock::now());
      got += r->octets;
    }
    EXPECT_EQ(got, kAwkwardOctets) << baud;
  }
}

TEST(SerialPort, AReadWaitsAsLongAsAskedWhenNothingComes) {
  Pty pty;
  Result<Serial_Port> port = Serial_Port::open(pty.name, 38400);
  ASSERT_TRUE(port) << port.error();
  const auto before = std::chrono::steady_clock::now();
  Result<mstp::Received_Octets> r = port->read(30ms);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->octets.empty());
  EXPECT_GE(std::chrono::steady_clock::now() - before, 30ms);
}

TEST(SerialPort, APortThatCannotBeOpenedSaysWhy) {
  Result<Serial_Port> missing = Serial_Port::open("/dev/ttyUSB-no-such-port", 38400);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("no serial port /dev/ttyUSB-no-such-port"), std::string::npos) << missing.error();

  Pty pty;
  Result<Serial_Port> first = Serial_Port::open(pty.name, 38400);
  ASSERT_TRUE(first) << first.error();
  Result<Serial_Port> second = Serial_Port::open(pty.name, 38400);
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().find("is busy"), std::string::npos) << second.error();

  Result<Serial_Port> odd_rate = Serial_Port::open(pty.name, 4800);
  ASSERT_FALSE(odd_rate);
  EXPECT_EQ(odd_rate.error_kind(), Error_Kind::Refused);

  if (::geteuid() != 0) {  // root opens any device
    test::TempDir dir;
    const std::string locked = (dir.path() / "ttyLocked").string();
    ::close(::open(locked.c_str(), O_CREAT | O_WRONLY, 0));
    Result<Serial_Port> denied = Serial_Port::open(locked, 38400);
    ASSERT_FALSE(denied);
    EXPECT_NE(denied.error().find("dialout"), std::string::npos) << denied.error();
  }
}

}  // namespace
}  // namespace mosaicor::platform
