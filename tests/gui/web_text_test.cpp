// The version query over Qt's network module against small web servers on loopback
// addresses: what is asked, which answers count, redirects, cookies and failures.
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "gui/common/services.h"
#include "gui/common/web_text.h"
#include "tests/support/test_support.h"

namespace mosaicor::gui {
namespace {

using namespace std::chrono_literals;

constexpr int kWaitMs = 10000;  // every wait of these tests ends by then

QByteArray test_file(const char* name) {
  QFile file(QStringLiteral(MOSAICOR_TEST_DATA "/tls/") + QLatin1String(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// The test certificate (tests/data/tls, for 127.0.0.1 to 127.0.0.3), trusted by this
// program's TLS connections while the test runs.
class TrustTestCertificate {
 public:
  TrustTestCertificate() : before_(QSslConfiguration::defaultConfiguration()) {
    QSslConfiguration trusting = before_;
    trusting.addCaCertificate(certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
  }
  ~TrustTestCertificate() { QSslConfiguration::setDefaultConfiguration(before_); }
  static QSslCertificate certificate() { return QSslCertificate(test_file("loopback.crt")); }

 private:
  QSslConfiguration before_;
};

// Whole HTTP answers.
QByteArray answer(const QByteArray& status, const QByteArray& body, const QByteArray& headers = {}) {
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + headers +
         "Connection: close\r\n\r\n" + body;
}
QByteArray redirect(const QString& location) {
  return answer("302 Found", {}, "Location: " + location.toUtf8() + "\r\n");
}

// A web server on one loopback address (plain or TLS): every request's head is kept, and
// `reply` makes the whole answer of each request (nothing at all: the server stays silent).
class LoopbackServer {
 public:
  using Reply = std::function<QByteArray(int request_number)>;

  LoopbackServer(const char* address, Reply reply, bool tls = false) : reply_(std::move(reply)) {
    if (tls) {
      auto server = std::make_unique<QSslServer>();
      QSslConfiguration config = QSslConfiguration::defaultConfiguration();
      config.setLocalCertificate(TrustTestCertificate::certificate());
      config.setPrivateKey(QSslKey(test_file("loopback.key"), QSsl::Ec));
      server->setSslConfiguration(config);
      // QSslServer hands over its connections once they are encrypted.
      QObject::connect(server.get(), &QSslServer::pendingConnectionAvailable, [this] { take_connections(); });
      server_ = std::move(server);
    } else {
      server_ = std::make_unique<QTcpServer>();
      QObject::connect(server_.get(), &QTcpServer::newConnection, [this] { take_connections(); });
    }
    EXPECT_TRUE(server_->listen(QHostAddress(QLatin1String(address)))) << address;
    origin_ = QStringLiteral("%1://%2:%3").arg(tls ? "https" : "http", address).arg(server_->serverPort());
  }

  QString origin() const { return origin_; }
  const QList<QByteArray>& requests() const { return requests_; }

 private:
  void take_connections() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
      socket->setParent(server_.get());
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        QByteArray& head = heads_[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n") || head.endsWith("\x01")) return;
        requests_.append(head.left(head.indexOf("\r\n\r\n") + 2));
        head += '\x01';  // answered
        const QByteArray whole = reply_(static_cast<int>(requests_.size()));
        if (whole.isEmpty()) return;
        socket->write(whole);
        socket->disconnectFromHost();
      });
    }
  }

  Reply reply_;
  std::unique_ptr<QTcpServer> server_;
  QString origin_;
  QList<QByteArray> requests_;
  std::map<QTcpSocket*, QByteArray> heads_;
};

// The body fetch_web_text hands over, or nothing when it never answered.
std::optional<std::string> fetch(const QString& url, std::chrono::milliseconds timeout = kWebTextTimeout) {
  QObject owner;
  std::optional<std::string> got;
  fetch_web_text(url.toStdString(), &owner, [&](const std::string& body) { got = body; }, timeout);
  (void)QTest::qWaitFor([&] { return got.has_value(); }, kWaitMs);  // nothing: the caller sees it
  return got;
}

// What the real version check of the windows concludes with `site` as the maker's site.
std::optional<bool> check_version(const QString& site) {
  QObject owner;
  std::optional<bool> got;
  web_services(site.toStdString()).check_version(&owner, [&](bool newer) { got = newer; });
  (void)QTest::qWaitFor([&] { return got.has_value(); }, kWaitMs);  // nothing: the caller sees it
  return got;
}

class WebTextTest : public ::testing::Test {
 protected:
  // The servers are on this machine: no proxy of the environment between.
  WebTextTest() {
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      qunsetenv(name);
  }
};

TEST_F(WebTextTest, VersionQueryAsksItsPathAndReadsTheAnswer) {
  const struct {
    QByteArray whole_answer;
    bool newer;
  } cases[] = {
      {answer("200 OK", "VER. 1.204\r\n"), true},
      {answer("200 OK", "ver. 0.000"), false},
      {answer("200 OK", "VER. 1.3"), false},
      {answer("404 Not Found", "VER. 1.204"), false},  // an error page counts as no answer
      {answer("503 Service Unavailable", "VER. 1.204"), false},
      {"HTTP/1.0 200 OK\r\n\r\nVER. 1.204", true},  // an HTTP/1.0 server ending the answer by closing
  };
  for (const auto& c : cases) {
    LoopbackServer site("127.0.0.1", [&](int) { return c.whole_answer; });
    EXPECT_EQ(check_version(site.origin() + "/"), c.newer) << c.whole_answer.toStdString();
    ASSERT_EQ(site.requests().size(), 1);
    EXPECT_TRUE(site.requests()[0].startsWith("GET /home/download/GetversionSW.asp?nomesw=CS48153 HTTP/1."))
        << site.requests()[0].toStdString();
  }
}

TEST_F(WebTextTest, NoCookieIsSentOrKept) {
  LoopbackServer site("127.0.0.1",
                      [](int) { return answer("200 OK", "VER. 1.204", "Set-Cookie: session=42; Path=/\r\n"); });
  EXPECT_EQ(check_version(site.origin()), true);
  EXPECT_EQ(check_version(site.origin()), true);
  ASSERT_EQ(site.requests().size(), 2);
  for (const QByteArray& request : site.requests())
    EXPECT_FALSE(request.toLower().contains("\r\ncookie:")) << request.toStdString();
}

TEST_F(WebTextTest, RedirectsAreFollowedButNotFromHttpsBackToHttp) {
  if (mosaicor::test::running_under_wine())
    GTEST_SKIP() << "Wine's Schannel (GnuTLS underneath) fails the handshake with the test's own TLS server";
  TrustTestCertificate trust;
  LoopbackServer plain("127.0.0.2", [](int) { return answer("200 OK", "VER. 1.204"); });
  LoopbackServer secure("127.0.0.3", [](int) { return answer("200 OK", "VER. 1.205"); }, true);
  LoopbackServer secure_to_plain("127.0.0.3", [&](int) { return redirect(plain.origin() + "/plain"); }, true);
  const struct {
    QString to;
    std::optional<std::string> body;
  } cases[] = {
      {plain.origin() + "/moved?x=1", "VER. 1.204"},
      {secure.origin() + "/secure", "VER. 1.205"},
      {secure_to_plain.origin() + "/", ""},  // a downgrade is no answer
  };
  for (const auto& c : cases) {
    LoopbackServer site("127.0.0.1", [&](int) { return redirect(c.to); });
    EXPECT_EQ(fetch(site.origin() + "/home/download/GetversionSW.asp?nomesw=CS48153"), c.body) << c.to.toStdString();
  }
  ASSERT_EQ(plain.requests().size(), 1);  // the downgrade never reached it
  EXPECT_TRUE(plain.requests()[0].startsWith("GET /moved?x=1 ")) << plain.requests()[0].toStdString();
  EXPECT_EQ(secure.requests().size(), 1);
}

TEST_F(WebTextTest, FailuresGiveAnEmptyAnswerInTime) {
  // A port where nobody listens: a server that went away.
  QString refused;
  {
    LoopbackServer gone("127.0.0.1", [](int) { return QByteArray(); });
    refused = gone.origin();
  }
  LoopbackServer silent("127.0.0.1", [](int) { return QByteArray(); });
  LoopbackServer flood("127.0.0.1", [](int) { return answer("200 OK", QByteArray(3 << 20, 'x')); });
  for (const QString& url : {refused, silent.origin(), flood.origin(), QStringLiteral("ftp://127.0.0.1/")})
    EXPECT_EQ(fetch(url, 300ms), std::optional<std::string>("")) << url.toStdString();
}

TEST_F(WebTextTest, ARequestOfAnOwnerThatIsGoneReachesNobody) {
  LoopbackServer site("127.0.0.1", [](int) { return QByteArray(); });
  bool called = false;
  auto owner = std::make_unique<QObject>();
  fetch_web_text(site.origin().toStdString(), owner.get(), [&](const std::string&) { called = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !site.requests().isEmpty(); }, kWaitMs));
  owner.reset();
  QTest::qWait(200);
  EXPECT_FALSE(called);
}

// The program's end asks whether a request was cut off (its host-name lookup may still run):
// answers and failures are not, a request whose owner went before the answer is.
TEST_F(WebTextTest, ARequestCutOffByItsOwnersEndIsCountedAsUnanswered) {
  const int before = unanswered_web_requests();
  LoopbackServer site("127.0.0.1", [](int) { return answer("200 OK", "VER. 1.204"); });
  LoopbackServer silent("127.0.0.1", [](int) { return QByteArray(); });
  EXPECT_EQ(fetch(site.origin()), std::optional<std::string>("VER. 1.204"));
  EXPECT_EQ(fetch(silent.origin(), 300ms), std::optional<std::string>(""));
  EXPECT_EQ(unanswered_web_requests(), before);

  auto owner = std::make_unique<QObject>();
  fetch_web_text(silent.origin().toStdString(), owner.get(), [](const std::string&) {});
  EXPECT_EQ(unanswered_web_requests(), before + 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.requests().isEmpty(); }, kWaitMs));
  owner.reset();
  QTest::qWait(100);
  EXPECT_EQ(unanswered_web_requests(), before + 1);
}

}  // namespace
}  // namespace mosaicor::gui
