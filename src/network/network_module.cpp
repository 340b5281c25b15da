/*
 * Implements the network module's interfaces on Qt's network client and on the online layer's SNMP
 * functions. It exports one entry that hands out a single NetworkModule. QtHttp starts each GET on
 * its own QNetworkAccessManager and wraps the reply in QtHttpGet. QtHttpGet records progress in
 * flags set by signals and aborts once the body exceeds the cap. The SNMP members only forward to
 * uc::online.
 */
#include "network/network_module.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace uc::network {
namespace {

class QtHttpGet final : public HttpGet {
public:
    QtHttpGet(QNetworkReply* reply, qint64 maxBody) : m_reply(reply), m_maxBody(maxBody) {
        // All three connections use m_guard as their context, so they end when the QtHttpGet is
        // destroyed and no lambda reaches a dead this.
        QObject::connect(reply, &QNetworkReply::requestSent, &m_guard, [this] { m_sent = true; });
        QObject::connect(reply, &QNetworkReply::finished, &m_guard, [this] { m_finished = true; });
        QObject::connect(reply, &QNetworkReply::downloadProgress, &m_guard,
                         [this](qint64 received, qint64 total) {
                             // total is -1 while the length is unknown, so an oversized answer is
                             // caught either by its announced length or by the bytes counted so
                             // far. abort makes the reply finish with an error, which body then
                             // turns into nothing.
                             if (received > m_maxBody || total > m_maxBody) {
                                 m_overLimit = true;
                                 m_reply->abort();
                             }
                         });
    }
    ~QtHttpGet() override {
        // m_reply is a QPointer, so it is null when the reply is already gone.
        if (!m_reply)
            return;
        // Disconnecting first keeps the abort below from running the handlers. deleteLater leaves
        // the deletion to the event loop.
        QObject::disconnect(m_reply, nullptr, &m_guard, nullptr);
        if (!m_finished)
            m_reply->abort();
        m_reply->deleteLater();
    }

    bool sent() const override { return m_sent; }
    bool finished() const override { return m_finished; }
    bool overLimit() const override { return m_overLimit; }
    std::optional<QByteArray> body() override {
        if (!m_reply || !m_finished || m_overLimit || m_reply->error() != QNetworkReply::NoError)
            return std::nullopt;
        QByteArray bytes = m_reply->readAll();
        // The cap is checked again on the bytes actually read, independent of the progress
        // signals.
        if (bytes.size() > m_maxBody)
            return std::nullopt;
        return bytes;
    }

private:
    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBody;
    QObject m_guard; // the connections above end with it
    bool m_sent = false;
    bool m_finished = false;
    bool m_overLimit = false;
};

class NetSnmpTrapListener final : public TrapListener {
public:
    explicit NetSnmpTrapListener(std::unique_ptr<online::TrapReceiver> receiver)
        : m_receiver(std::move(receiver)) {}
    std::vector<online::TrapEvent> receive(int timeoutMs) override { return m_receiver->receive(timeoutMs); }

private:
    std::unique_ptr<online::TrapReceiver> m_receiver;
};

class QtHttp final : public Http {
public:
    std::unique_ptr<HttpGet> get(const QString& url, const QString& userAgent, qint64 maxBody) override {
        QNetworkRequest request{QUrl(url)};
        request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
        // No cookies are sent or kept, and nothing comes from a cache.
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        // HTTP/2 is not allowed, so the request is not negotiated up to it.
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        // The reply is created by m_manager; QtHttpGet takes over watching it and deleting it.
        return std::make_unique<QtHttpGet>(m_manager.get(request), maxBody);
    }

private:
    QNetworkAccessManager m_manager;
};

class NetworkModule final : public Module {
public:
    std::unique_ptr<Http> openHttp() override { return std::make_unique<QtHttp>(); }

    // These members only forward to the uc::online functions of the same names.
    void initSnmpClient() override { online::initSnmpClient(); }
    std::vector<online::PolledValue>
    pollObjects(const online::ProjectAccess& access, const online::SessionSettings& base,
                const std::vector<const online::ProjectObject*>& objects) override {
        return online::pollObjects(access, base, objects);
    }
    online::PolledValue setObject(const online::ProjectAccess& access, const online::SessionSettings& base,
                                  const online::ProjectObject& object, const std::string& text) override {
        return online::setObject(access, base, object, text);
    }
    std::vector<online::TestLine> testAccess(const online::ProjectAccess& access,
                                             const online::SessionSettings& base) override {
        return online::testAccess(access, base);
    }
    std::unique_ptr<TrapListener> openTrapListener(const std::string& address, uint16_t port,
                                                   std::string& error) override {
        std::unique_ptr<online::TrapReceiver> receiver = online::TrapReceiver::open(address, port, error);
        // On failure, the receiver's reason is already in error.
        if (!receiver)
            return nullptr;
        return std::make_unique<NetSnmpTrapListener>(std::move(receiver));
    }
};

} // namespace
} // namespace uc::network

extern "C" __attribute__((visibility("default"))) uc::network::Module* uc51820_network_module_v1() {
    // A function-local static: it is built on the first call, only once even across threads, and
    // is the same instance for every caller.
    static uc::network::NetworkModule module;
    return &module;
}
