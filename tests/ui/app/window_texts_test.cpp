// Every window in every shipped language: no shown text is cut by its widget.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/widgets.hpp"
#include "support/window_checks.hpp"
#include "support/window_states.hpp"
#include "ui/app/about_dialog.hpp"
#include "ui/app/main_window.hpp"
#include "ui/app/new_project_dialog.hpp"
#include "ui/app/open_conf_dialog.hpp"
#include "ui/app/soft_options_window.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/device/boot_tcp_window.hpp"
#include "ui/generators/profinet_file_name_dialog.hpp"
#include "ui/preflight/findings_window.hpp"

using namespace uc;
using test::child;
using test::optionsConnectionPage;
using test::plainWindow;
using test::updateOptionsPage;

namespace {

// One window in one of its states, made over the context and shown.
struct WindowState {
    // Label used in the name of each data row.
    const char* name;
    // Builds the window over the given context. The test settles the returned window again before
    // it checks the texts.
    std::function<std::unique_ptr<QWidget>(ui::AppContext&)> make;
};

// version and level are the combo indices to select. The table uses (0, 0) and (2, 2), and each
// choice shows or hides SNMP rows whose texts are then checked.
std::unique_ptr<QWidget> communicationAt(ui::AppContext& ctx, int version, int level) {
    auto w = std::make_unique<ui::TFParGen>(ctx);
    test::settle(w.get());
    child<QComboBox>(*w, "CB_SNMP_Version")->setCurrentIndex(version);
    child<QComboBox>(*w, "CB_SNMP_Secure_Lev")->setCurrentIndex(level);
    return w;
}

// Open Configuration made as small as the user can drag it.
std::unique_ptr<QWidget> openConfigurationShrunk(ui::AppContext& ctx) {
    auto w = std::make_unique<ui::TFOpenConf>(ctx);
    test::settle(w.get());
    // QWidget clamps a resize to the window's minimum size, so 1 x 1 yields the smallest size the
    // layout allows.
    w->resize(1, 1);
    return w;
}

// Indexed by the int column of each data row, so the order here fixes which number names which
// state.
const WindowState States[] = {
    {"main window", plainWindow<ui::TFTravioFirmWare>},
    {"new configuration", plainWindow<ui::TFNew_Project>},
    {"open configuration", plainWindow<ui::TFOpenConf>},
    {"open configuration shrunk", openConfigurationShrunk},
    {"about", plainWindow<ui::TFAbout>},
    {"set communication v1", [](ui::AppContext& c) { return communicationAt(c, 0, 0); }},
    {"set communication auth priv", [](ui::AppContext& c) { return communicationAt(c, 2, 2); }},
    {"update address page", plainWindow<ui::TFBootTCP>},
    {"update options page", updateOptionsPage},
    {"profinet file name", plainWindow<ui::TFProfinetFileName>},
    {"options language page", plainWindow<ui::TFSoftOptions>},
    {"options connection page", optionsConnectionPage},
    {"check project",
     [](ui::AppContext& c) { return std::make_unique<ui::TFFindings>(c, nullptr, nullptr); }},
};

} // namespace

class WindowTextsTest : public QObject {
    Q_OBJECT
private slots:
    // One row per shipped language and window state, named as "<language>, <state>".
    void textsFitTheirWidgets_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("state");
        for (const QString& language : test::shippedLanguages())
            for (int i = 0; i < static_cast<int>(std::size(States)); ++i)
                QTest::addRow("%s, %s", qPrintable(language), States[i].name) << language << i;
    }
    void textsFitTheirWidgets() {
        QFETCH(QString, language);
        QFETCH(int, state);
        test::TempDir tmp;
        test::TestContext t(tmp.path());
        // Each row gets its own temporary folder and context, with a project active and the
        // language switched before the window is made, so the captions are built in that language.
        t.activateProject("Plant 7");
        t.icmp.fallback = device::EchoReply::Data;
        test::useLanguage(t, language.toStdString());
        std::unique_ptr<QWidget> w = States[state].make(t.ctx);
        test::settle(w.get());
        const QStringList cut = test::cutTexts(w.get());
        // The log gets one cut text per line, and the failure message joins them with semicolons.
        if (!cut.isEmpty())
            qWarning("%s", qPrintable(cut.join(QLatin1Char('\n'))));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(WindowTextsTest)
#include "window_texts_test.moc"
