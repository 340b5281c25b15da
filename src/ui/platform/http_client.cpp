#include "ui/platform/http_client.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "core/app/constants.hpp"
#include "ui/platform/busy_wait.hpp"
#include "ui/platform/qt_services.hpp"

namespace uc::ui {

QtHttpClient::QtHttpClient() = default;
QtHttpClient::~QtHttpClient() = default;

std::optional<QByteArray> QtHttpClient::get(const QString& url) {
    if (!m_manager)
        m_manager = std::make_unique<QNetworkAccessManager>();

    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(app::SW_Code) +
                                                            QStringLiteral("/") +
                                                            QString::fromLatin1(app::SW_Version));
    // No cookies are sent or kept, and nothing comes from a cache.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    SteadyClock clock;
    const auto start = clock.now();
    std::optional<std::chrono::milliseconds> sentAt;
    bool finished = false;
    bool failed = false;

    QNetworkReply* reply = m_manager->get(request);
    QObject guard; // the connections below end with it, before the locals they use
    QObject::connect(reply, &QNetworkReply::requestSent, &guard, [&] { sentAt = clock.now(); });
    QObject::connect(reply, &QNetworkReply::finished, &guard, [&] { finished = true; });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &guard, [&](qint64 received, qint64 total) {
        if (received > maxBody || total > maxBody) {
            failed = true;
            reply->abort();
        }
    });

    const auto done = [&] {
        if (finished || failed)
            return true;
        const auto now = clock.now();
        if (sentAt ? now - *sentAt >= readTimeout : now - start >= connectTimeout)
            failed = true;
        return failed;
    };
    // The time limits above end the wait; the overall limit only guards against a clock that jumps.
    waitKeepingWindowsPainted(clock, done, connectTimeout + readTimeout + std::chrono::milliseconds(1000));

    std::optional<QByteArray> body;
    if (finished && !failed && reply->error() == QNetworkReply::NoError) {
        QByteArray bytes = reply->readAll();
        if (bytes.size() <= maxBody)
            body = std::move(bytes);
    }
    QObject::disconnect(reply, nullptr, &guard, nullptr);
    if (!finished)
        reply->abort();
    reply->deleteLater();
    return body;
}

} // namespace uc::ui
