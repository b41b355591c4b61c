/*
 * Opens a COM port for raw 8N1 traffic, moves octets through it with blocking Win32 calls, and
 * lists the ports the system knows. The handle is kept as an integer, with -1 for a closed port.
 * Reads and writes share the port's one set of timeouts, so each call sets the timeouts it needs
 * before it transfers anything. Failures come back as results that name the port and carry the
 * system's message.
 */
#include "platform/serial_port.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/windows/win32_text.h"

namespace mosaicor::platform {
namespace {

HANDLE handle_of(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// "COM12" as the device path CreateFile takes (COM10 and above need it).
std::wstring device_path(const std::string& name) {
  // A name that already has the prefix stays as it is; "COM12" becomes "\\.\COM12".
  if (name.rfind("\\\\.\\", 0) == 0) return wide_text(name);
  return wide_text("\\\\.\\" + name);
}

std::string open_failure(const std::string& name, DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "no serial port " + name + " (is the adapter plugged in? see the Device Manager's Ports)";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return name + " is busy: another program has it open";
    default: return "cannot open " + name + ": " + system_message(error);
  }
}

}  // namespace

Result<Serial_Port> Serial_Port::open_system(const std::string& name, std::uint32_t baud) {
  using R = Result<Serial_Port>;
  // Share mode 0 makes the port exclusive, so a second open fails with one of the codes that
  // open_failure() reports as busy.
  HANDLE h = ::CreateFileW(device_path(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return R::failure(open_failure(name, ::GetLastError()), Error_Kind::Network);
  Serial_Port port(reinterpret_cast<std::intptr_t>(h), name);
  // The driver's current settings are read first and only the fields below are changed, so the
  // rest keep values the driver accepts.
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(h, &dcb))
    return R::failure("cannot use " + name + " as a serial port: " + system_message(::GetLastError()), Error_Kind::Network);
  dcb.BaudRate = baud;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  // No handshake may hold back or alter the data: CTS and DSR are ignored, and with XON/XOFF and
  // null stripping off, octets such as 0x11, 0x13 and 0x00 pass as plain data. DTR and RTS are
  // simply held on.
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fNull = FALSE;
  // With this on, a line error would stop further reads and writes until the error was cleared.
  dcb.fAbortOnError = FALSE;
  if (!::SetCommState(h, &dcb))
    return R::failure("cannot set " + name + " to " + std::to_string(baud) + " baud 8N1: " + system_message(::GetLastError()),
                      Error_Kind::Network);
  ::PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR);
  return port;
}

void Serial_Port::close() {
  if (handle_ != -1) ::CloseHandle(handle_of(handle_));
  handle_ = -1;
}

Status Serial_Port::write(std::string_view octets) {
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = MAXDWORD;
  // The limit is 1000 ms plus 1 ms per octet, so 500 octets get 1500 ms.
  t.WriteTotalTimeoutConstant = 1000;
  t.WriteTotalTimeoutMultiplier = 1;
  ::SetCommTimeouts(handle_of(handle_), &t);
  while (!octets.empty()) {
    DWORD written = 0;
    if (!::WriteFile(handle_of(handle_), octets.data(), static_cast<DWORD>(octets.size()), &written, nullptr))
      return Status::failure("cannot send on " + name_ + ": " + system_message(::GetLastError()), Error_Kind::Network);
    // A timeout is no error to WriteFile; it just reports fewer octets written. Some progress
    // means the loop sends the rest, while none ends it, as it could otherwise run forever.
    if (written == 0) return Status::failure("cannot send on " + name_ + ": the port takes nothing", Error_Kind::Network);
    octets.remove_prefix(written);
  }
  return {};
}

Result<mstp::Received_Octets> Serial_Port::read(std::chrono::microseconds wait) {
  using R = Result<mstp::Received_Octets>;
  // Returns as soon as an octet is there, or after the wait (whole milliseconds).
  COMMTIMEOUTS t{};
  // Rounded up, so 1500 microseconds wait 2 ms and 400 wait 1 ms; rounding down would turn the
  // latter into a poll.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  if (ms <= 0) {
    // With the other read timeouts at zero, this makes ReadFile return at once with whatever has
    // arrived.
    t.ReadIntervalTimeout = MAXDWORD;
  } else {
    t.ReadIntervalTimeout = MAXDWORD;
    t.ReadTotalTimeoutMultiplier = MAXDWORD;
    // The wait for a first octet needs a constant below MAXDWORD, hence the cap.
    t.ReadTotalTimeoutConstant = static_cast<DWORD>(std::min<long long>(ms, MAXDWORD - 1));
  }
  t.WriteTotalTimeoutConstant = 1000;
  if (!::SetCommTimeouts(handle_of(handle_), &t))
    return R::failure(name_ + " went away (the adapter was unplugged?): " + system_message(::GetLastError()), Error_Kind::Network);
  char buffer[1024];
  DWORD n = 0;
  if (!::ReadFile(handle_of(handle_), buffer, sizeof buffer, &n, nullptr))
    return R::failure("cannot read " + name_ + ": " + system_message(::GetLastError()), Error_Kind::Network);
  // A wait that ran out gives an empty string, not a failure. The time is taken after the read has
  // returned.
  return mstp::Received_Octets{std::string(buffer, n), now()};
}

std::vector<std::string> serial_port_names() {
  std::vector<std::string> names;
  HKEY key;
  // Without this key the list is simply empty.
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    wchar_t value_name[256];
    // RegEnumValueW overwrites both sizes, so they are set anew each turn: the name's in
    // characters, the data's in bytes (64 characters are 128).
    DWORD name_size = 256;
    wchar_t data[64];
    DWORD data_size = sizeof data;
    DWORD type = 0;
    if (::RegEnumValueW(key, i, value_name, &name_size, nullptr, &type, reinterpret_cast<BYTE*>(data), &data_size) != ERROR_SUCCESS)
      break;
    // The stored text may or may not end in a null, so the length stops at the first null or at
    // the end of the data.
    if (type == REG_SZ) names.push_back(utf8_text(std::wstring_view(data, wcsnlen(data, data_size / sizeof(wchar_t)))));
  }
  ::RegCloseKey(key);
  // Sorted as text, so COM10 comes before COM2.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace mosaicor::platform
