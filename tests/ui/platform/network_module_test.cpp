// The network module (net-snmp and Qt Network) is loaded on first use from the modules folder below
// the programs' folder, as in an installation, or from beside the program, as in a portable
// workspace; a program whose module is missing says so where the user looks and goes on working.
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

// Set for a copy of this test that runs elsewhere: "missing" where no module is, "beside" in a folder
// that holds the module beside the program.
constexpr const char* Copy_Runs = "UC51820_TEST_NETWORK_MODULE_COPY";

bool runAsCopy(const char* kind) {
    return qgetenv(Copy_Runs) == kind;
}

// Runs a copy of this program in `folder` with only `testCase`; its exit code, the log in `log`.
int runCopy(const fs::path& folder, const char* kind, const char* testCase, const fs::path& log) {
    const fs::path copy = folder / "network_module_probe";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
    ::setenv(Copy_Runs, kind, 1);
    const pid_t pid = test::spawn({copy.string(), testCase}, log);
    ::unsetenv(Copy_Runs);
    return pid > 0 ? test::waitExit(pid) : -1;
}

} // namespace

class NetworkModuleTest : public QObject {
    Q_OBJECT
private slots:
    void loadsOnceFromTheModulesFolder();
    void aPortableWorkspaceCarriesItsOwn();
    void aModuleThatCannotServeIsNamedAndNothingFails_data();
    void aModuleThatCannotServeIsNamedAndNothingFails();
};

void NetworkModuleTest::loadsOnceFromTheModulesFolder() {
    if (qEnvironmentVariableIsSet(Copy_Runs))
        QSKIP("this copy runs elsewhere");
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

void NetworkModuleTest::aPortableWorkspaceCarriesItsOwn() {
    if (runAsCopy("beside")) {
        QString error;
        QVERIFY2(ui::networkModule(&error), qPrintable(error));
        return;
    }
    if (qEnvironmentVariableIsSet(Copy_Runs))
        QSKIP("this copy runs elsewhere");
    // A folder with no lib/uc51820/modules near it: only the module beside the program can serve.
    test::TempDir dir;
    fs::create_directories(dir / "workspace");
    fs::copy_file(test::binDir() / ".." / "lib" / "uc51820" / "modules" / "libuc51820_network.so",
                  dir / "workspace" / "libuc51820_network.so");
    QVERIFY2(runCopy(dir / "workspace", "beside", "aPortableWorkspaceCarriesItsOwn", dir / "probe.log") == 0,
             test::readFile(dir / "probe.log").c_str());
}

void NetworkModuleTest::aModuleThatCannotServeIsNamedAndNothingFails_data() {
    QTest::addColumn<QByteArray>("beside"); // what lies beside the program as the module
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a shared object") << QByteArray("\x7f"
                                                       "ELF but not really\n");
    QTest::newRow("another library") << QByteArray("libpugixml");
}

void NetworkModuleTest::aModuleThatCannotServeIsNamedAndNothingFails() {
    QFETCH(QByteArray, beside);
    if (!runAsCopy("cannot serve")) {
        if (qEnvironmentVariableIsSet(Copy_Runs))
            QSKIP("this copy runs elsewhere");
        test::TempDir dir;
        fs::create_directories(dir / "bin");
        const fs::path module = dir / "bin" / "libuc51820_network.so";
        if (beside == "libpugixml")
            fs::copy_file("/usr/lib/x86_64-linux-gnu/libpugixml.so.1", module); // loads, has no entry
        else if (!beside.isEmpty())
            test::writeFile(module, beside.toStdString());
        const std::string testCase =
            std::string("aModuleThatCannotServeIsNamedAndNothingFails:") + QTest::currentDataTag();
        QVERIFY2(runCopy(dir / "bin", "cannot serve", testCase.c_str(), dir / "probe.log") == 0,
                 test::readFile(dir / "probe.log").c_str());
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
    QCOMPARE(status, QStringLiteral("The network module cannot be loaded: ") + error);
    // The version check's client answers "nothing" at once.
    ui::QtHttpClient http;
    QVERIFY(!http.get(QStringLiteral("http://127.0.0.1:9/")).has_value());
}

QTEST_MAIN(NetworkModuleTest)
#include "network_module_test.moc"
