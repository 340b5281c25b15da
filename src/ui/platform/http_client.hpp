#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>

#include "ui/platform/services.hpp"

namespace uc::network {
class Http;
}

namespace uc::ui {

// HTTP GET with Qt's network client (from the network module, loaded on the first GET): no cookies, the
// browser's Accept header, time limits for connecting and for the answer, and a cap on the body. While it
// waits the windows keep painting but take no input, and a busy cursor shows.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient();
    ~QtHttpClient() override;
    // The body of a successful answer; nothing on any failure (no connection, an error status,
    // a time limit passed, a body over `maxBody` bytes, the network module missing).
    std::optional<QByteArray> get(const QString& url) override;

    // From the start until the request has been sent.
    std::chrono::milliseconds connectTimeout{5000};
    // From the request sent until the whole answer is in.
    std::chrono::milliseconds readTimeout{5000};
    qint64 maxBody = 64 * 1024;

private:
    std::unique_ptr<network::Http> m_http;
};

} // namespace uc::ui
