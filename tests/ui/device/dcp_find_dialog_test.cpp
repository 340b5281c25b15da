#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/window_checks.hpp"
#include "ui/device/boot_tcp_window.hpp"
#include "ui/device/dcp_find_dialog.hpp"

// The device list of "Find...". The search itself needs raw Ethernet access and a device on the
// wire: the DCP end-to-end test runs searchFindsTheSimulator in its network namespace with
// UC51820_DCP_INTERFACE set; elsewhere it is skipped.
class DcpFindDialogTest : public QObject {
    Q_OBJECT

private slots:
    void texts_interfaces_and_keyboard() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        uc::ui::DcpFindDialog d(t.ctx);
        QCOMPARE(d.windowTitle(), t.ctx.str(1501));
        auto* interfaces = d.findChild<QComboBox*>();
        QVERIFY(interfaces);
        QVERIFY2(interfaces->findText(QStringLiteral("lo")) < 0, "loopback is left out");
        // Nothing chosen yet: the device buttons wait for a choice.
        for (QPushButton* b : d.findChildren<QPushButton*>()) {
            const QString text = uc::test::plain(b->text());
            if (text == t.ctx.str(1511) || text == t.ctx.str(1512) || text == t.ctx.str(1513))
                QVERIFY2(!b->isEnabled(), qPrintable(text));
        }
        // Tab goes from the interface to Search to the list.
        QCOMPARE(uc::test::plain(interfaces->nextInFocusChain()->property("text").toString()),
                 t.ctx.str(1503));
        QCOMPARE(d.table()->columnCount(), 5);
    }

    void theUpdateWindowOffersFind() {
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        uc::ui::TFBootTCP w(t.ctx);
        w.show();
        auto* find = w.findChild<QPushButton*>(QStringLiteral("Btn_Find"));
        QVERIFY(find);
        QCOMPARE(uc::test::plain(find->text()), t.ctx.str(1500)); // the text without its Alt key's "&"
        QVERIFY(find->isVisible());
    }

    void searchFindsTheSimulator() {
        const QString interface = qEnvironmentVariable("UC51820_DCP_INTERFACE");
        if (interface.isEmpty())
            QSKIP("needs a simulator answering DCP (run by tests/e2e/dcp/dcp_e2e.sh)");
        uc::test::TempDir ws;
        uc::test::TestContext t(ws.path());
        t.activateProject("Line");
        uc::test::writeFile(
            t.state.Project_Path / "ParGen.xml",
            "<Par_Gen><PROFINET_NAME_STA>line-2</PROFINET_NAME_STA><PROFINET_IP1>172</PROFINET_IP1>"
            "<PROFINET_IP2>16</PROFINET_IP2><PROFINET_IP3>4</PROFINET_IP3><PROFINET_IP4>77</PROFINET_IP4>"
            "<PROFINET_SM1>255</PROFINET_SM1><PROFINET_SM2>255</PROFINET_SM2>"
            "<PROFINET_SM3>252</PROFINET_SM3><PROFINET_SM4>0</PROFINET_SM4></Par_Gen>");
        uc::ui::DcpFindDialog d(t.ctx);
        d.show();
        QVERIFY(d.selectInterface(interface));
        QVERIFY2(d.search(), qPrintable(d.status()));
        int row = -1;
        for (int r = 0; r < d.table()->rowCount(); ++r)
            if (d.table()->item(r, 2)->text() == QStringLiteral("02:00:00:00:51:82"))
                row = r;
        QVERIFY2(row >= 0, qPrintable(d.status()));
        QVERIFY(d.table()->item(row, 4)->text().contains(t.ctx.str(1509)));
        QVERIFY(d.table()->item(row, 4)->text().contains(t.ctx.str(1510)));
        d.table()->selectRow(row);
        const QString shot = qEnvironmentVariable("UC51820_DCP_SHOT");
        if (!shot.isEmpty())
            QVERIFY(d.grab().save(shot));
        d.blink();
        QCOMPARE(d.status(), t.ctx.str(1524));
        // A question first; No sends nothing.
        d.setFromProject();
        QCOMPARE(t.prompts.questions.size(), 1);
    }
};

QTEST_MAIN(DcpFindDialogTest)
#include "dcp_find_dialog_test.moc"
