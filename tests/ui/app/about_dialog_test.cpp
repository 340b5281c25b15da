/*
 * Qt Test cases for the About dialog TFAbout. They cover its fixed texts, size and pictures, which
 * clicks open the maker's home page, the workspace caption and its link to the workspace folder,
 * and closing by OK or by Escape. Each case makes its own temporary workspace and TestContext, and
 * reads the pages the dialog opened from t.browser.opened.
 */
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "core/app/constants.hpp"
#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/widgets.hpp"
#include "support/window_checks.hpp"
#include "ui/app/about_dialog.hpp"

using uc::test::child;
using uc::ui::TFAbout;

class AboutDialogTest : public QObject {
    Q_OBJECT
private slots:
    void fixedTextsAndSize() {
        uc::test::TempDir tmp;
        uc::test::TestContext t(tmp.path());
        t.strings.set(40, "not used here"); // the About texts do not come from the string table
        TFAbout d(t.ctx, nullptr);
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("About..."));
        QCOMPARE(d.size(), QSize(406, 148));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        const auto text = [&](const char* name) {
            return d.findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(text("Label1"), QStringLiteral("Software Travio "));
        QCOMPARE(text("Label2"), QStringLiteral("PROFINET Slave / SNMP - Converter"));
        QCOMPARE(text("Label6"), QStringLiteral("Software Code : "));
        QCOMPARE(text("Label9"), QStringLiteral("UC51820"));
        QCOMPARE(text("Label3"), QStringLiteral("Version :"));
        QCOMPARE(text("Label10"), QStringLiteral("1.200"));
        QCOMPARE(text("Label8"), QStringLiteral("Document Code :"));
        QCOMPARE(text("Label12"), QStringLiteral("UM51820"));
        QCOMPARE(text("Label4"), QStringLiteral("www.korvan.example"));
        QVERIFY(!d.findChild<QLabel*>(QStringLiteral("Image2"))->pixmap().isNull());
        QCOMPARE(uc::test::plain(d.findChild<QPushButton*>(QStringLiteral("LbButton1"))->text()),
                 QStringLiteral("OK"));
        // Both clickable labels show a pointing hand.
        QCOMPARE(child<QLabel>(d, "Label4")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(child<QLabel>(d, "Image2")->cursor().shape(), Qt::PointingHandCursor);
    }

    void logoAndAddressOpenTheMakersHomePage() {
        uc::test::TempDir tmp;
        uc::test::TestContext t(tmp.path());
        TFAbout d(t.ctx, nullptr);
        d.show();
        QTest::mouseClick(child<QLabel>(d, "Image2"), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(d, "Label4"), Qt::LeftButton);
        // The click on Label1 and the right click must open nothing, so exactly two openings are
        // expected: one for the logo and one for the address.
        QTest::mouseClick(child<QLabel>(d, "Label1"), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(d, "Label4"), Qt::RightButton);
        const QString home = QStringLiteral("http://www.korvan.example/HOME/default.asp?frompg=UC51820");
        QCOMPARE(t.browser.opened, (QStringList{home, home}));
        QVERIFY(d.isVisible());
    }

    void workspaceIsShownAndOpensInTheBrowser() {
        uc::test::TempDir tmp;
        // A folder name with "&", "<" and ">" checks that the path reaches the tooltip and the
        // opened URL unchanged.
        const std::filesystem::path ws = tmp / "a folder & <more>";
        std::filesystem::create_directories(ws);
        uc::test::TestContext t(ws);
        TFAbout d(t.ctx, nullptr);
        d.show();
        const QString folder = QString::fromStdString(ws.string());
        QCOMPARE(child<QLabel>(d, "L_Workspace")->toolTip(), folder);
        QVERIFY(child<QLabel>(d, "L_Workspace")->text().startsWith(QStringLiteral("Workspace: <br>")));
        QVERIFY(child<QLabel>(d, "L_Workspace")->geometry().bottom() <
                child<QLabel>(d, "Label4")->geometry().top());
        // A click on the path (the link's second line) opens the folder.
        QTest::mouseClick(child<QLabel>(d, "L_Workspace"), Qt::LeftButton, {},
                          QPoint(10, child<QLabel>(d, "L_Workspace")->fontMetrics().height() * 3 / 2));
        // The opened link is the folder's file URL, fully encoded, and it converts back to the
        // same path.
        QCOMPARE(t.browser.opened, QStringList{QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded)});
        QCOMPARE(QUrl(t.browser.opened.value(0)).toLocalFile(), folder);

        // Setting string 1109 and then calling Set_Lang shows that the caption comes from the
        // string table and is read again.
        t.strings.set(1109, "Arbeitsordner: ");
        d.Set_Lang();
        QVERIFY(child<QLabel>(d, "L_Workspace")->text().startsWith(QStringLiteral("Arbeitsordner: <br>")));
    }

    void okAndEscapeClose() {
        uc::test::TempDir tmp;
        uc::test::TestContext t(tmp.path());
        TFAbout d(t.ctx, nullptr);
        d.show();
        // OK starts with the focus.
        QCOMPARE(d.focusWidget(), child<QPushButton>(d, "LbButton1"));
        QTest::mouseClick(child<QPushButton>(d, "LbButton1"), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        // Neither way of closing opens a page.
        QVERIFY(t.browser.opened.isEmpty());
    }
};

QTEST_MAIN(AboutDialogTest)
#include "about_dialog_test.moc"
