/*
 * Runs http_get, http_get_body and Check_Version against a real socket on the loopback address. A
 * test constructs a TestServer with a canned answer, passes its url() to the client and then looks
 * at both the response and the request that the server thread recorded. Each server handles one
 * connection, so a second request needs a second server. No outside network is used: failing
 * connections go to a local port that was bound and released again.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/version_check.h"
#include "platform/http_get.h"

namespace mosaicor::platform {
namespace {

// A one-connection HTTP server on 127.0.0.1: it reads the request, keeps it and writes
// the canned answer (or nothing at all when `answer` is empty, to let the client time out).
class TestServer {
 public:
  explicit TestServer(std::string answer) : answer_(std::move(answer)) {
    // Port 0, left by the zeroed address, lets the system pick a free port. getsockname then tells
    // which one, so url() can name it and servers in parallel test runs do not collide.
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listener_, 1);
    // The thread starts after listen(), so a client can connect even before serve() reaches
    // accept(): the connection waits in the backlog.
    thread_ = std::thread([this] { serve(); });
  }
  ~TestServer() {
    // The order matters. The flag ends the silent wait in serve(), the shutdown wakes a thread
    // still blocked in accept() when no client came, and the descriptor is closed only after the
    // join, when the thread no longer uses it.
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  const std::string& request() const { return request_; }

 private:
  void serve() {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    char buffer[1024];
    // A request may arrive in several pieces, so reading goes on until the blank line that ends
    // the headers. A GET has no body to wait for. The answer is sent only after this loop, so a
    // client that has its answer finds request() complete.
    while (request_.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request_.append(buffer, static_cast<std::size_t>(n));
    }
    // Silent mode holds the connection open until the destructor sets stop_. Closing it at once
    // would give the client an end of stream instead of a time-out.
    if (answer_.empty()) {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else {
      ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    }
    ::close(client);
  }

  std::string answer_;
  int listener_ = -1;
  int port_ = 0;
  std::string request_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

std::string ok_answer(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body;
}

// A port on 127.0.0.1 where nothing listens.
int closed_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  // The socket was bound but never listened, so a connection to this port is refused instead of
  // waiting.
  return ntohs(addr.sin_port);
}

TEST(HttpGet, SendsAnHttp10GetAndReturnsStatusAndBody) {
  TestServer server(ok_answer("VER. 1.204\r\n"));
  const auto response = http_get(server.url("/home/download/GetversionSW.asp?nomesw=CS48153#frag"));
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, "VER. 1.204\r\n");
  // rfind with position 0 matches only at the start, so this checks the whole request line: query
  // kept, "#frag" dropped, version 1.0.
  EXPECT_EQ(server.request().rfind("GET /home/download/GetversionSW.asp?nomesw=CS48153 HTTP/1.0\r\n", 0), 0u)
      << server.request();
  EXPECT_NE(server.request().find("Host: 127.0.0.1:"), std::string::npos);
  EXPECT_EQ(server.request().find("Cookie"), std::string::npos);
}

TEST(HttpGet, ErrorStatusGivesNoBody) {
  // A 404 still counts as a completed exchange: ok() is true and the status tells the failure.
  // http_get_body, in contrast, reduces an error status to an empty text, even though the server
  // sent "VER. 9.999".
  TestServer server("HTTP/1.1 404 Not Found\r\n\r\nVER. 9.999");
  const auto response = http_get(server.url());
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status, 404);
  TestServer again("HTTP/1.1 500 Oops\r\n\r\nVER. 9.999");
  EXPECT_EQ(http_get_body(again.url()), "");
}

TEST(HttpGet, FailsWithAMessageForUnusableAddressesAndAnswers) {
  // In turn: a scheme that is not plain http, an empty host, and a port above 65535.
  EXPECT_FALSE(http_get("https://127.0.0.1/").ok());
  EXPECT_FALSE(http_get("http:///path").ok());
  EXPECT_FALSE(http_get("http://127.0.0.1:99999/").ok());
  const auto refused = http_get("http://127.0.0.1:" + std::to_string(closed_port()) + "/");
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("connect"), std::string::npos) << refused.error();
  TestServer garbage("hello");
  EXPECT_FALSE(http_get(garbage.url()).ok());
}

TEST(HttpGet, SilentServerTimesOutWhileTheCallerKeepsPolling) {
  TestServer server("");
  int polls = 0;
  const auto start = std::chrono::steady_clock::now();
  const auto response = http_get(server.url(), {std::chrono::milliseconds(300), [&] { ++polls; }});
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(response.ok());
  EXPECT_NE(response.error().find("Time-out"), std::string::npos) << response.error();
  EXPECT_GE(elapsed, std::chrono::milliseconds(300));
  // More than 3 turns in 300 ms means the wait is cut into short slices instead of one blocking
  // call.
  EXPECT_GT(polls, 3);  // the caller got its turn during the wait
}

// The version check end to end against a server on this machine.
TEST(HttpGet, CheckVersionAgainstALocalServer) {
  const auto check = [](const std::string& site) {
    return Check_Version(site, [](const std::string& url) { return http_get_body(url, {std::chrono::seconds(3), {}}); });
  };
  // The 503 row sends the same 1.204 as the first row but must give false, because the body of an
  // error answer is not passed on to the version check.
  const struct {
    const char* answer;
    bool newer;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\n\r\nVER. 1.204", true},
      {"HTTP/1.0 200 OK\r\n\r\nver. 0.000", false},
      {"HTTP/1.0 200 OK\r\n\r\nVER. 1.3", false},
      {"HTTP/1.0 503 Service Unavailable\r\n\r\nVER. 1.204", false},
  };
  for (const auto& c : cases) {
    TestServer server(c.answer);
    EXPECT_EQ(check(server.url("")), c.newer) << c.answer;
    EXPECT_NE(server.request().find("GET /home/download/GetversionSW.asp?nomesw=CS48153 "), std::string::npos);
  }
  EXPECT_FALSE(check("http://127.0.0.1:" + std::to_string(closed_port())));
}

}  // namespace
}  // namespace mosaicor::platform
