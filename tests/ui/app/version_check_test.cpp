/*
 * Runs the options window's version check against LocalServer, which every test reaches through
 * the application-wide HTTP proxy that initTestCase sets and cleanupTestCase clears. One server
 * lives for the whole run, so each test sets its answer and mode, and where it counts requests
 * also clears the log, before it calls Check_Version. serverAnswers sends one prepared HTTP answer
 * per data row and compares the boolean the check returns. The other tests read the raw requests
 * the server logged, or check how the client behaves when nothing listens on the proxy port.
 */
#include <QtTest>

#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/app/soft_options_window.hpp"
#include "ui/platform/http_client.hpp"

using namespace uc;
using namespace std::chrono_literals;

namespace {

// A small HTTP server on 127.0.0.1, used as the client's proxy so that the request for the maker's
// host reaches it unchanged. It gives each request the answer set last.
class LocalServer : public QObject {
public:
    // Answer writes the stored answer and closes the connection. Never logs the request but leaves
    // the connection open and silent, so only the client's own read timeout can end the call.
    enum class Mode { Answer, Never };
    QByteArray answer; // the whole answer: status line, headers, body
    Mode mode = Mode::Answer;
    QList<QByteArray> requests;

    LocalServer() {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, since one newConnection signal can stand for
            // several sockets.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                // A receive buffer for each socket, kept on the heap, shared by both lambdas below
                // and freed when that socket disconnects.
                auto* buffer = new QByteArray;
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    // A request counts as complete once its header block ends with an empty line.
                    // GET requests carry no body, so nothing after that line is awaited.
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    requests << *buffer;
                    // Cleared so that a further request on the same connection is logged on its
                    // own.
                    buffer->clear();
                    if (mode == Mode::Never)
                        return;
                    s->write(answer);
                    // Closing after the answer is what ends the body of an HTTP/1.0 answer that
                    // carries no Content-Length.
                    s->disconnectFromHost();
                });
            }
        });
        // Listens on any free loopback port. port() reads 0 when listening failed, and
        // initTestCase checks for that.
        m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

// Builds a 200 answer in which each extra header must end in CRLF, and the lone CRLF after them
// ends the header block. For example, ok("VER. 1.201") gives the status line, the Content-Type
// line, an empty line and then VER. 1.201.
QByteArray ok(const QByteArray& body, const QByteArray& extraHeaders = {}) {
    return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n" + extraHeaders + "\r\n" + body;
}

} // namespace

class VersionCheckTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void serverAnswers_data();
    void serverAnswers();
    void requestCarriesThePathTheAcceptHeaderAndNoCookies();
    void noServerCountsAsNoUpdate();

private:
    // Created in initTestCase, deleted in cleanupTestCase and shared by every test.
    LocalServer* m_server = nullptr;
};

void VersionCheckTest::initTestCase() {
    m_server = new LocalServer;
    QVERIFY(m_server->port() != 0);
    // With the proxy pointed at the local server, requests for the outside host arrive there with
    // the full URL in their request line.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server->port()));
}

void VersionCheckTest::cleanupTestCase() {
    // Set back to no proxy before the server it names is deleted.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    delete m_server;
}

void VersionCheckTest::serverAnswers_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("never");
    QTest::addColumn<bool>("newer");
    // 70 KiB of padding. In "just under the cap" the 10-byte version text plus 65526 spaces totals
    // 65536 bytes and still counts. Here 10 + 71680 = 71690 bytes is refused, whether or not
    // Content-Length announces the size.
    const QByteArray big(70 * 1024, ' ');
    QTest::newRow("VER. 0.000") << ok("VER. 0.000") << false << false;
    QTest::newRow("ver. 0.000") << ok("ver. 0.000") << false << false;
    QTest::newRow("empty body") << ok("") << false << false;
    // 1.200 is not newer and 1.201 is, so these two rows pin the boundary. A bare version followed
    // by a line end is read as well.
    QTest::newRow("VER. 1.200") << ok("VER. 1.200") << false << false;
    QTest::newRow("VER. 1.201") << ok("VER. 1.201") << false << true;
    QTest::newRow("bare 1.201 with line end") << ok("1.201\r\n") << false << true;
    QTest::newRow("VER. 10.000") << ok("VER. 10.000") << false << false;
    QTest::newRow("VER. 1.2") << ok("VER. 1.2") << false << false;
    // A status other than 200 counts as no update, even when its body names a newer version.
    QTest::newRow("error status") << QByteArray("HTTP/1.0 500 Internal Server Error\r\n\r\nVER. 1.201")
                                  << false << false;
    QTest::newRow("not found") << QByteArray("HTTP/1.0 404 Not Found\r\n\r\nVER. 1.201") << false << false;
    QTest::newRow("too much, no length") << ok("VER. 1.201" + big) << false << false;
    QTest::newRow("too much, with length")
        << ok("VER. 1.201" + big, "Content-Length: " + QByteArray::number(big.size() + 10) + "\r\n") << false
        << false;
    QTest::newRow("just under the cap")
        << ok("VER. 1.201" + QByteArray(64 * 1024 - 10, ' ')) << false << true;
    // Nothing is ever sent for this row. The call ends by the read timeout and counts as no
    // update.
    QTest::newRow("never answers") << QByteArray() << true << false;
}

void VersionCheckTest::serverAnswers() {
    QFETCH(QByteArray, answer);
    QFETCH(bool, never);
    QFETCH(bool, newer);
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::QtHttpClient http;
    // Short timeouts keep the never-answers row near 400 ms.
    http.connectTimeout = 2000ms;
    http.readTimeout = 400ms;
    ui::AppContext ctx(t.state, t.strings, t.prompts, t.browser, t.launcher, http, t.clock, t.icmp);
    ui::TFSoftOptions w(ctx);
    // The server's sockets live on this thread's event loop, so an answer can arrive only while
    // Check_Version waits with that loop turning.
    m_server->answer = answer;
    m_server->mode = never ? LocalServer::Mode::Never : LocalServer::Mode::Answer;
    QCOMPARE(w.Check_Version(), newer);
}

void VersionCheckTest::requestCarriesThePathTheAcceptHeaderAndNoCookies() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::QtHttpClient http;
    ui::AppContext ctx(t.state, t.strings, t.prompts, t.browser, t.launcher, http, t.clock, t.icmp);
    ui::TFSoftOptions w(ctx);
    m_server->mode = LocalServer::Mode::Answer;
    // The Set-Cookie header in the answer lets the second call show whether a cookie from the
    // first one is sent back.
    m_server->answer = ok("VER. 1.200", "Set-Cookie: session=abc\r\n");
    m_server->requests.clear();
    QVERIFY(!w.Check_Version());
    QVERIFY(!w.Check_Version());
    // Each call sends exactly one request.
    QCOMPARE(m_server->requests.size(), 2);
    for (const QByteArray& r : m_server->requests) {
        // Because the request goes through an HTTP proxy, the request line carries the absolute
        // URL, query included.
        QVERIFY2(r.startsWith(
                     "GET http://www.korvan.example/home/download/GetversionSW.asp?nomesw=UC51820 HTTP/1."),
                 r.constData());
        QVERIFY2(
            r.contains("\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"),
            r.constData());
        // Lowered so that a Cookie header in any letter case fails the check.
        QVERIFY2(!r.toLower().contains("\r\ncookie:"), r.constData());
    }
}

void VersionCheckTest::noServerCountsAsNoUpdate() {
    // Listening and then closing at once yields a loopback port with no listener, so the
    // connection to the proxy is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
    ui::QtHttpClient http;
    http.connectTimeout = 2000ms;
    // The refused connection gives an empty result instead of a response.
    QVERIFY(!http.get(QStringLiteral("http://www.korvan.example/x")).has_value());
    // The shared server becomes the proxy again for any test that runs after this one.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server->port()));
}

QTEST_MAIN(VersionCheckTest)
#include "version_check_test.moc"
