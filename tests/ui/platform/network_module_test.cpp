// The network module (net-snmp and Qt Network) is loaded from the tools folder beside the program on
// first use, as in an installation; a program whose module is missing says so where the user looks
// and goes on working.
#include <QLabel>
#include <QtTest>

#include <cstdlib>

#include "fake_services.hpp"
#include "spawn.hpp"
#include "temp_dir.hpp"
#include "ui/online/monitor_window.hpp"
#include "ui/platform/http_client.hpp"
#include "ui/platform/network_module_loader.hpp"

using namespace uc;
namespace fs = std::filesystem;

namespace {

// Set for the copy of this test that runs where no module is.
constexpr const char* Without_Module = "UC51820_TEST_WITHOUT_NETWORK_MODULE";

} // namespace

class NetworkModuleTest : public QObject {
    Q_OBJECT
private slots:
    void loadsOnceFromTheToolsFolder();
    void aMissingModuleIsNamedAndNothingFails();
};

void NetworkModuleTest::loadsOnceFromTheToolsFolder() {
    if (qEnvironmentVariableIsSet(Without_Module))
        QSKIP("this copy runs without the module");
    QString error;
    network::Module* module = ui::networkModule(&error);
    QVERIFY2(module, qPrintable(error));
    QCOMPARE(ui::networkModule(), module);
    // Both halves work through it: net-snmp's trap receiver binds its port, Qt's client is made.
    module->initSnmpClient();
    std::string bindError;
    std::unique_ptr<network::TrapListener> listener = module->openTrapListener("127.0.0.1", 16191, bindError);
    QVERIFY2(listener, bindError.c_str());
    QVERIFY(listener->receive(10).empty());
    QVERIFY(module->openHttp() != nullptr);
}

void NetworkModuleTest::aMissingModuleIsNamedAndNothingFails() {
    if (!qEnvironmentVariableIsSet(Without_Module)) {
        // A copy of this program in a folder with no tools folder beside it runs this case.
        test::TempDir dir;
        fs::create_directories(dir / "bin");
        const fs::path copy = dir / "bin" / "network_module_probe";
        fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
        ::setenv(Without_Module, "1", 1);
        const pid_t pid =
            test::spawn({copy.string(), "aMissingModuleIsNamedAndNothingFails"}, dir / "probe.log");
        ::unsetenv(Without_Module);
        QVERIFY(pid > 0);
        QVERIFY2(test::waitExit(pid) == 0, test::readFile(dir / "probe.log").c_str());
        return;
    }
    QString error;
    QVERIFY(ui::networkModule(&error) == nullptr);
    QVERIFY2(error.contains(QStringLiteral("libuc51820_network.so")), qPrintable(error));

    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    ui::TFMonitor monitor(t.ctx);
    QVERIFY(!monitor.startTraps());
    const QString status = monitor.findChild<QLabel*>(QStringLiteral("L_Status"))->text();
    QVERIFY2(status.startsWith(QStringLiteral("The network module cannot be loaded: ")), qPrintable(status));
    QVERIFY(status.contains(QStringLiteral("libuc51820_network.so")));
    // The version check's client answers "nothing" at once.
    ui::QtHttpClient http;
    QVERIFY(!http.get(QStringLiteral("http://127.0.0.1:9/")).has_value());
}

QTEST_MAIN(NetworkModuleTest)
#include "network_module_test.moc"
