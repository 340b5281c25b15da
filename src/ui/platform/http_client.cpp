/*
 * Performs a blocking HTTP GET through the network module's client, which is opened on first use
 * and reused afterwards. The request is polled inside waitKeepingWindowsPainted under separate
 * connect and read limits, and only a finished request yields its body.
 */
#include "ui/platform/http_client.hpp"

#include "core/app/constants.hpp"
#include "network/network_module.hpp"
#include "ui/platform/busy_wait.hpp"
#include "ui/platform/network_module_loader.hpp"
#include "ui/platform/qt_services.hpp"

namespace uc::ui {

QtHttpClient::QtHttpClient() = default;
QtHttpClient::~QtHttpClient() = default;

std::optional<QByteArray> QtHttpClient::get(const QString& url) {
    // Without the module nothing is returned and m_http stays empty.
    if (!m_http) {
        network::Module* module = networkModule();
        if (!module)
            return std::nullopt;
        m_http = module->openHttp();
    }

    SteadyClock clock;
    const auto start = clock.now();
    std::optional<std::chrono::milliseconds> sentAt;
    const std::unique_ptr<network::HttpGet> request = m_http->get(
        url, QString::fromLatin1(app::SW_Code) + QStringLiteral("/") + QString::fromLatin1(app::SW_Version),
        maxBody);
    bool timedOut = false;
    const auto done = [&] {
        if (request->finished() || request->overLimit())
            return true;
        const auto now = clock.now();
        if (!sentAt && request->sent())
            sentAt = now;
        // Before sent() turns true the connect limit counts from start; after that the read limit
        // counts from when sending was first seen. For example, if sending is seen at 3 s, the
        // read deadline is 8 s.
        timedOut = sentAt ? now - *sentAt >= readTimeout : now - start >= connectTimeout;
        return timedOut;
    };
    // The time limits above end the wait; the overall limit only guards against a clock that jumps.
    waitKeepingWindowsPainted(clock, done, connectTimeout + readTimeout + std::chrono::milliseconds(1000));
    if (timedOut || !request->finished())
        return std::nullopt;
    return request->body();
}

} // namespace uc::ui
