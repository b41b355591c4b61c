/*
 * Performs one HTTP GET over a non-blocking socket, with a single deadline covering all of it. The
 * address is split, the host looked up on a helper thread, the resulting addresses tried in turn,
 * the request sent and the answer read until the server closes. Each wait goes through wait_until,
 * which hands control to the caller's poll function between short slices. The first step to fail
 * ends the request with its message.
 */
#include "platform/http_get.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "common/integer_text.h"

namespace mosaicor::platform {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPollSlice{20};
// The limit is 1048576 bytes and counts the header block as well as the body.
constexpr std::size_t kMaxAnswerBytes = 1 << 20;  // a version answer is a few bytes

struct Address {
  std::string host;
  std::string port = "80";
  std::string target = "/";  // path and query, without the fragment
};

Result<Address> parse_url(const std::string& url) {
  constexpr std::string_view scheme = "http://";
  if (url.compare(0, scheme.size(), scheme) != 0)
    return Result<Address>::failure("Only http:// addresses are supported: " + url);
  std::string rest = url.substr(scheme.size());
  if (const auto hash = rest.find('#'); hash != std::string::npos) rest.erase(hash);
  Address a;
  const auto slash = rest.find_first_of("/?");
  std::string authority = rest.substr(0, slash);
  if (slash != std::string::npos) a.target = rest.substr(slash);
  if (!a.target.empty() && a.target.front() == '?') a.target = "/" + a.target;
  if (const auto colon = authority.rfind(':'); colon != std::string::npos) {
    a.port = authority.substr(colon + 1);
    authority.erase(colon);
    if (!is_integer_in(a.port, 1, 65535)) return Result<Address>::failure("Bad port in address: " + url);
  }
  if (authority.empty()) return Result<Address>::failure("No host in address: " + url);
  a.host = authority;
  return a;
}

// Owns one descriptor and closes it on leaving scope. Copying is disabled because two owners would
// close the same number twice, perhaps after it had been given to another file.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Asks `done` (which itself waits up to one slice) until it reports success or the
// deadline passes, calling poll between the slices; false on time-out.
template <typename Done>
bool wait_until(Clock::time_point deadline, const HttpGetOptions& options, Done done) {
  for (;;) {
    // The condition is asked before the clock, so a success in the last slice still counts and at
    // least one attempt is made even when the deadline has passed.
    if (done()) return true;
    if (Clock::now() >= deadline) return false;
    if (options.poll) options.poll();
  }
}

// Name lookup can hang on a broken resolver, so it runs on its own thread; the caller
// keeps polling and gives up at the deadline (the thread then finishes on its own).
struct Lookup {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  int error = 0;
  addrinfo* result = nullptr;
  ~Lookup() {
    if (result) freeaddrinfo(result);
  }
};

Result<std::shared_ptr<Lookup>> resolve(const Address& a, Clock::time_point deadline,
                                        const HttpGetOptions& options) {
  // Caller and thread share ownership: after a time-out the thread still has a place to write, and
  // whoever lets go last frees the address list. Host and port are copied into the thread because
  // the caller's strings may be gone by then.
  auto lookup = std::make_shared<Lookup>();
  std::thread([lookup, host = a.host, port = a.port] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    const int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &res);
    std::lock_guard lock(lookup->mutex);
    lookup->error = rc;
    lookup->result = res;
    lookup->finished = true;
    lookup->done.notify_all();
  }).detach();
  const bool finished = wait_until(deadline, options, [&] {
    std::unique_lock lock(lookup->mutex);
    return lookup->done.wait_for(lock, kPollSlice, [&] { return lookup->finished; });
  });
  // After a time-out the other fields are left alone, since the thread may still write them. Once
  // finished is seen, the thread changes nothing more and they can be read without the lock.
  if (!finished) return Result<std::shared_ptr<Lookup>>::failure("Time-out looking up " + a.host);
  if (lookup->error != 0 || !lookup->result)
    return Result<std::shared_ptr<Lookup>>::failure("Cannot find " + a.host + ": " + gai_strerror(lookup->error));
  return lookup;
}

// Waits until fd is ready for `events`, polling in slices; false on time-out or error.
bool wait_for_socket(int fd, short events, Clock::time_point deadline, const HttpGetOptions& options) {
  return wait_until(deadline, options, [&] {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd, events, 0};
    // With 5 ms left the wait is 5 ms, not 20. A deadline already passed gives a negative rest,
    // which is raised to 0 because poll takes a negative time as no limit.
    const auto slice = std::clamp<long long>(left.count(), 0, kPollSlice.count());
    return ::poll(&p, 1, static_cast<int>(slice)) > 0;
  });
}

// Tries the addresses in list order and returns the first connected descriptor, which the caller
// must close. A refused address moves on to the next; a time-out ends the search, as the deadline
// is shared by the whole list.
Result<int> connect_any(const addrinfo* list, Clock::time_point deadline, const HttpGetOptions& options) {
  std::string last_error = "no address";
  for (const addrinfo* ai = list; ai; ai = ai->ai_next) {
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) continue;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
    if (rc != 0 && errno == EINPROGRESS) {
      if (!wait_for_socket(fd, POLLOUT, deadline, options)) {
        ::close(fd);
        return Result<int>::failure("Time-out connecting");
      }
      // A socket also becomes writable when its connect has failed, so SO_ERROR decides. Its value
      // goes into errno so that the message below serves immediate and delayed failures alike.
      int err = 0;
      socklen_t len = sizeof err;
      ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      rc = err == 0 ? 0 : -1;
      errno = err;
    }
    if (rc == 0) return fd;
    // The text is taken before close, which may change errno.
    last_error = std::strerror(errno);
    ::close(fd);
  }
  return Result<int>::failure("Cannot connect: " + last_error);
}

Result<HttpResponse> parse_answer(const std::string& answer) {
  // Status line "HTTP/1.x NNN reason".
  if (answer.compare(0, 5, "HTTP/") != 0) return Result<HttpResponse>::failure("The answer is not HTTP");
  const auto space = answer.find(' ');
  // Three characters must follow the space: "HTTP/1.0 200" has its space at 8 and just reaches the
  // needed 12, while "HTTP/1.0 20" falls short.
  if (space == std::string::npos || answer.size() < space + 4)
    return Result<HttpResponse>::failure("The answer has no status");
  const auto status = read_integer(std::string_view(answer).substr(space + 1, 3));
  if (!status) return Result<HttpResponse>::failure("The answer has no status");
  HttpResponse r;
  r.status = *status;
  // Bare line feeds are accepted as the blank line too. Without a blank line the status still
  // counts and the body stays empty.
  if (auto end = answer.find("\r\n\r\n"); end != std::string::npos) {
    r.body = answer.substr(end + 4);
  } else if (end = answer.find("\n\n"); end != std::string::npos) {
    r.body = answer.substr(end + 2);
  }
  return r;
}

}  // namespace

Result<HttpResponse> http_get(const std::string& url, const HttpGetOptions& options) {
  const auto deadline = Clock::now() + options.timeout;
  const auto address = parse_url(url);
  if (!address) return Result<HttpResponse>::failure(address);

  const auto lookup = resolve(*address, deadline, options);
  if (!lookup) return Result<HttpResponse>::failure(lookup);
  const auto fd = connect_any((*lookup)->result, deadline, options);
  if (!fd) return Result<HttpResponse>::failure(fd);
  // From here the descriptor is closed on each way out.
  const Socket socket(*fd);

  // Port 80 is the default for http and is left out of the Host header; another one is named, as
  // in "host:8080".
  const std::string host = address->port == "80" ? address->host : address->host + ":" + address->port;
  const std::string request = "GET " + address->target + " HTTP/1.0\r\nHost: " + host +
                              "\r\nUser-Agent: Mosaicor\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  std::size_t sent = 0;
  // One send may take just part of the request, so the loop goes on from the bytes already
  // accepted.
  while (sent < request.size()) {
    if (!wait_for_socket(socket.fd(), POLLOUT, deadline, options))
      return Result<HttpResponse>::failure("Time-out sending the request");
    // MSG_NOSIGNAL turns a connection closed by the server into an error return; otherwise SIGPIPE
    // could end the program.
    const ssize_t n = ::send(socket.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno != EAGAIN && errno != EINTR)
      return Result<HttpResponse>::failure(std::string("Cannot send the request: ") + std::strerror(errno));
    if (n > 0) sent += static_cast<std::size_t>(n);
  }

  // HTTP/1.0: the server closes the connection after the answer.
  std::string answer;
  char buffer[4096];
  for (;;) {
    if (!wait_for_socket(socket.fd(), POLLIN, deadline, options))
      return Result<HttpResponse>::failure("Time-out waiting for the answer");
    const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
    if (n == 0) break;
    if (n < 0) {
      // Nothing was read but the connection still stands, so it waits again under the same
      // deadline.
      if (errno == EAGAIN || errno == EINTR) continue;
      return Result<HttpResponse>::failure(std::string("Cannot read the answer: ") + std::strerror(errno));
    }
    answer.append(buffer, static_cast<std::size_t>(n));
    if (answer.size() > kMaxAnswerBytes) return Result<HttpResponse>::failure("The answer is too long");
  }
  return parse_answer(answer);
}

}  // namespace mosaicor::platform
