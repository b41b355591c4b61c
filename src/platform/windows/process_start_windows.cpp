// Programs started with CreateProcessW and a command line quoted by the C runtime's rules,
// their output read through pipes.
#include "platform/process_start.h"

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "core/common/windows_command_line.h"
#include "platform/output_lines.h"
#include "platform/windows/win32_text.h"

namespace mosaicor::platform {

using Clock = std::chrono::steady_clock;

namespace {

// The handle is only borrowed: the descriptor still owns it, so it must be closed with _close and
// not with CloseHandle.
HANDLE os_handle(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// Has no destructor, so every path through start() has to close both ends or hand them on. A null
// end means there is nothing to close.
struct Pipe {
  HANDLE read = nullptr, write = nullptr;
  // Only the child's end is inherited.
  bool open() {
    // CreatePipe applies one inheritance flag to both ends, so both start out inheritable and the
    // parent's read end has the flag taken off again.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    if (!CreatePipe(&read, &write, &sa, 0)) return false;
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    return true;
  }
  void close_all() {
    if (read) CloseHandle(read);
    if (write) CloseHandle(write);
    read = write = nullptr;
  }
};

// Reads what is there without blocking; false once the child's end is closed.
bool drain(int fd, std::string& partial, Output_Stream stream, const Line_Callback& on_line) {
  const HANDLE h = os_handle(fd);
  for (;;) {
    DWORD available = 0;
    // The peek still succeeds while unread bytes remain, and fails once they are read and the last
    // write handle is gone, so the tail of the output is not lost.
    if (!PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr)) return false;
    if (available == 0) return true;
    char buffer[4096];
    DWORD n = 0;
    // Asking for no more than the peek reported keeps ReadFile from blocking. With 10000 bytes
    // waiting, the loop reads 4096, 4096 and 1808.
    if (!ReadFile(h, buffer, std::min<DWORD>(available, sizeof buffer), &n, nullptr)) return false;
    pass_on_lines(partial, std::string_view(buffer, n), stream, on_line);
  }
}

}  // namespace

// With capture_output the child gets the write ends as its output and error streams, and the read
// ends become this object's descriptors. Without it no pipe is made, no handle is inherited and
// both descriptors keep their initial value.
Result<Child_Process> Child_Process::start(const std::string& program,
                                           const std::vector<std::string>& args,
                                           bool capture_output) {
  using R = Result<Child_Process>;
  Pipe out, err;
  if (capture_output && (!out.open() || !err.open())) {
    out.close_all();
    err.close_all();
    return R::failure("cannot create a pipe: " + system_message(GetLastError()), Error_Kind::System);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (capture_output) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    // STARTF_USESTDHANDLES replaces all three streams at once, so the input has to be passed along
    // too.
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out.write;
    startup.hStdError = err.write;
  }
  // CreateProcessW may write into the command line, so it needs a buffer of its own that can be
  // changed.
  std::wstring command_line = wide_text(windows_command_line(program, args));
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessW(wide_text(program).c_str(), command_line.data(), nullptr, nullptr,
                                      capture_output, 0, nullptr, nullptr, &startup, &info);
  // Saved at once, because the CloseHandle calls below may replace the thread's last error.
  const DWORD error = GetLastError();
  // The parent's copies of the write ends must go even on success: while one is open, the pipe
  // never counts as closed and drain() would never return false.
  if (out.write) CloseHandle(out.write);
  if (err.write) CloseHandle(err.write);
  if (!started) {
    if (out.read) CloseHandle(out.read);
    if (err.read) CloseHandle(err.read);
    return R::failure("cannot start " + program + ": " + system_message(error), Error_Kind::System);
  }
  CloseHandle(info.hThread);
  Child_Process child;
  child.pid_ = static_cast<int>(info.dwProcessId);
  child.process_handle_ = reinterpret_cast<std::intptr_t>(info.hProcess);
  if (capture_output) {
    // The descriptor takes over the pipe handle, and _close later closes both.
    child.out_fd_ = _open_osfhandle(reinterpret_cast<std::intptr_t>(out.read), _O_RDONLY | _O_BINARY);
    child.err_fd_ = _open_osfhandle(reinterpret_cast<std::intptr_t>(err.read), _O_RDONLY | _O_BINARY);
  }
  return child;
}

// A program still running keeps running; closing our handle does not end it.
Child_Process::~Child_Process() {
  for (int fd : {out_fd_, err_fd_})
    if (fd >= 0) _close(fd);
  if (process_handle_) CloseHandle(reinterpret_cast<HANDLE>(process_handle_));
}

// Asks without waiting and remembers the end, so later calls return true at once. The wait
// decides, not the exit code, because a program may itself exit with the value that stands for
// "still active" (259).
bool Child_Process::poll_end() {
  if (ended_) return true;
  const HANDLE h = reinterpret_cast<HANDLE>(process_handle_);
  if (!h || WaitForSingleObject(h, 0) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  ended_ = true;
  exit_code_ = GetExitCodeProcess(h, &code) ? static_cast<int>(code) : -1;
  return true;
}

// Without until_closed this is a single pass over both pipes. With it, passes repeat every 20 ms
// until both are closed or the half second is over, about 25 passes at most.
void Child_Process::read_output(const Line_Callback& on_line, bool until_closed) {
  // After the end, a program's own children may still hold the pipes: wait half a second at
  // most for them to close.
  const auto give_up = Clock::now() + std::chrono::milliseconds(500);
  for (;;) {
    for (int* fd : {&out_fd_, &err_fd_}) {
      if (*fd < 0) continue;
      const bool is_out = fd == &out_fd_;
      std::string& partial = is_out ? out_partial_ : err_partial_;
      const Output_Stream stream = is_out ? Output_Stream::Out : Output_Stream::Err;
      if (!drain(*fd, partial, stream, on_line)) {
        // A last line without a line end is still waiting in partial and is delivered here. The
        // descriptor then becomes -1, so neither a later pass nor the destructor closes it again.
        pass_on_rest(partial, stream, on_line);
        _close(*fd);
        *fd = -1;
      }
    }
    if (!until_closed || (out_fd_ < 0 && err_fd_ < 0) || Clock::now() >= give_up) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The grace time is ignored, since TerminateProcess gives the program no chance to finish its
// work. The exit code becomes 128 + 15 = 143. TerminateProcess returns before the process is gone,
// hence the wait of up to five seconds.
void Child_Process::terminate(std::chrono::milliseconds) {
  if (!process_handle_ || poll_end()) return;
  TerminateProcess(reinterpret_cast<HANDLE>(process_handle_), 128 + SIGTERM);
  wait_for(std::chrono::milliseconds(5000));
}

}  // namespace mosaicor::platform
