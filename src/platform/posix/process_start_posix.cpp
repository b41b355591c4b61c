// Programs started with posix_spawn, their output read through pipes.
#include "platform/process_start.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/output_lines.h"

extern char** environ;

namespace mosaicor::platform {

using Clock = std::chrono::steady_clock;

namespace {

// Closes nothing on its own: whoever opens it must close each end once, and -1 marks an end that
// is not open.
struct Pipe {
  int read = -1, write = -1;
  bool open() {
    int fds[2];
    // Close-on-exec keeps both ends out of every program started from here; the dup2 copies made
    // in start() lose the flag, so only those reach the child.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  void close_all() {
    if (read >= 0) ::close(read);
    if (write >= 0) ::close(write);
    read = write = -1;
  }
};

// Reads what is there without blocking; false at end of file or on an error.
bool drain(int fd, std::string& partial, Output_Stream stream, const Line_Callback& on_line) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      pass_on_lines(partial, std::string_view(buffer, static_cast<std::size_t>(n)), stream, on_line);
      continue;
    }
    // An empty pipe is not a closed one: true keeps the descriptor open for the next round, while
    // a read of 0 octets falls through to false.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

// Follows the shell's convention: exit(3) gives 3, and death by SIGKILL (9) gives 128 + 9 = 137.
int decode_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

Result<Child_Process> Child_Process::start(const std::string& program,
                                           const std::vector<std::string>& args,
                                           bool capture_output) {
  using R = Result<Child_Process>;
  Pipe out, err;
  // If the second pipe fails the first is already open, so both are closed; close_all skips ends
  // still at -1.
  if (capture_output && (!out.open() || !err.open())) {
    out.close_all();
    err.close_all();
    return R::failure(std::string("cannot create a pipe: ") + std::strerror(errno), Error_Kind::System);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (capture_output) {
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write, STDERR_FILENO);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  // The pointers borrow from `program` and `args`, which outlive the spawn call.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  // The error comes back as the return value, not in errno, hence strerror(rc) below. The program
  // is taken as a path; PATH is not searched.
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Our copies of the writing ends must go, or the reading ends would never see end of file once
  // the child exits.
  if (out.write >= 0) ::close(out.write);
  if (err.write >= 0) ::close(err.write);
  if (rc != 0) {
    if (out.read >= 0) ::close(out.read);
    if (err.read >= 0) ::close(err.read);
    return R::failure("cannot start " + program + ": " + std::strerror(rc), Error_Kind::System);
  }
  Child_Process child;
  child.pid_ = pid;
  child.out_fd_ = out.read;
  child.err_fd_ = err.read;
  // drain() reads until the pipe is empty, so a blocking descriptor would hang it there. Only our
  // reading ends change; the child's writing ends still block as usual.
  for (int fd : {child.out_fd_, child.err_fd_})
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return child;
}

Child_Process::~Child_Process() {
  for (int fd : {out_fd_, err_fd_})
    if (fd >= 0) ::close(fd);
  if (pid_ > 0 && !ended_) {
    // Left running on purpose; someone must still collect its exit status.
    std::thread([pid = pid_] { ::waitpid(pid, nullptr, 0); }).detach();
  }
}

// Collects the exit status without waiting. The status can be collected only once, so ended_ is
// remembered and later calls return at once. When another waiter got it first, exit_code_ stays
// -1.
bool Child_Process::poll_end() {
  if (ended_) return true;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    ended_ = true;
    exit_code_ = decode_status(status);
  } else if (r < 0 && errno == ECHILD) {
    ended_ = true;  // collected elsewhere; the status is unknown
  }
  return ended_;
}

void Child_Process::read_output(const Line_Callback& on_line, bool until_closed) {
  const auto give_up = Clock::now() + std::chrono::milliseconds(500);
  for (;;) {
    pollfd fds[2];
    int n = 0;
    if (out_fd_ >= 0) fds[n++] = {out_fd_, POLLIN, 0};
    if (err_fd_ >= 0) fds[n++] = {err_fd_, POLLIN, 0};
    // Without captured output, or once both pipes have closed, there is nothing left to read.
    if (n == 0) return;
    // After the end, a program's own children may still hold the pipes: wait half a
    // second at most for them to close.
    const int timeout = until_closed ? 20 : 0;
    if (::poll(fds, n, timeout) <= 0) {
      if (!until_closed || Clock::now() >= give_up) return;
      continue;
    }
    for (int i = 0; i < n; ++i) {
      // A hang-up without data also sets revents, so drain() runs, meets the end of file and the
      // pipe gets closed.
      if (!fds[i].revents) continue;
      const bool is_out = fds[i].fd == out_fd_;
      // A reference to the member itself, so setting it to -1 below keeps this pipe out of the
      // next round and out of the destructor.
      int& fd = is_out ? out_fd_ : err_fd_;
      std::string& partial = is_out ? out_partial_ : err_partial_;
      const Output_Stream stream = is_out ? Output_Stream::Out : Output_Stream::Err;
      if (!drain(fd, partial, stream, on_line)) {
        pass_on_rest(partial, stream, on_line);
        ::close(fd);
        fd = -1;
      }
    }
    // Also checked after a successful poll, so a grandchild that keeps writing cannot hold us past
    // the half second.
    if (!until_closed || Clock::now() >= give_up) return;
  }
}

void Child_Process::terminate(std::chrono::milliseconds grace) {
  // kill() with 0 or a negative pid would signal whole process groups. Polling first avoids
  // signalling a program that has already ended.
  if (pid_ <= 0 || poll_end()) return;
  ::kill(pid_, SIGTERM);
  if (wait_for(grace)) return;
  ::kill(pid_, SIGKILL);
  // SIGKILL still takes a moment to act; this wait collects the status, and after five seconds
  // ended() may still be false.
  wait_for(std::chrono::milliseconds(5000));
}

}  // namespace mosaicor::platform
