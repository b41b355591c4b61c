#include "gui/common/web_text.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace mosaicor::gui {

namespace {

constexpr qint64 kMaxAnswerBytes = 1 << 20;  // the answers asked for are a few bytes

// Requests sent whose reply has not finished (a reply deleted with its owner never does:
// its host-name lookup cannot be cancelled). Only the GUI thread sends.
int unanswered = 0;

}  // namespace

void fetch_web_text(const std::string& url, QObject* owner, std::function<void(const std::string& body)> done,
                    std::chrono::milliseconds timeout) {
  // http_proxy / https_proxy / no_proxy as the system sets them.
  QNetworkProxyFactory::setUseSystemConfiguration(true);

  QNetworkRequest request(QUrl(QString::fromStdString(url)));
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mosaicor"));
  request.setTransferTimeout(static_cast<int>(timeout.count()));

  // A manager of its own, a child of the owner: the owner's end aborts the request, and
  // its signals, connected in the owner's context, then reach nobody.
  auto* manager = new QNetworkAccessManager(owner);
  QNetworkReply* reply = manager->get(request);
  ++unanswered;
  QObject::connect(reply, &QNetworkReply::finished, reply, [] { --unanswered; });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > kMaxAnswerBytes) reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::finished, owner, [manager, reply, done = std::move(done)] {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A fast sender can deliver the whole answer before any progress signal: check it here too.
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299 &&
                    reply->bytesAvailable() <= kMaxAnswerBytes;
    const std::string body = ok ? reply->readAll().toStdString() : std::string();
    manager->deleteLater();
    done(body);
  });
}

int unanswered_web_requests() { return unanswered; }

}  // namespace mosaicor::gui
