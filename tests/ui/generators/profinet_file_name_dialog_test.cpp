/*
 * Tests the dialog that composes a file name from fixed parts, an optional user part and the
 * context's start date, stored in Name_File_XML when OK is accepted. The confirm helper types the
 * user part, clicks OK and reports whether the dialog closed accepted. The cases cover the fixed
 * labels and size, how the user part joins the name, refusing path separators, a length limit
 * counted in UTF-8 bytes, keeping the text between showings, and reloading texts from the string
 * table.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/widgets.hpp"
#include "support/window_checks.hpp"
#include "ui/generators/profinet_file_name_dialog.hpp"

using namespace uc;
using uc::test::child;
using uc::ui::TFProfinetFileName;

class ProfinetFileNameDialogTest : public QObject {
    Q_OBJECT
    test::TempDir m_dir;

    // Types the user part, presses OK and tells whether the dialog closed with OK.
    static bool confirm(TFProfinetFileName& dialog, const QString& userPart) {
        dialog.show();
        child<QLineEdit>(dialog, "E_XML_User")->setText(userPart);
        QTest::mouseClick(child<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
        // A refused OK leaves the dialog visible, so both a hidden dialog and an Accepted result
        // are required. Hiding it afterwards lets the next show start from the same state.
        const bool accepted = dialog.isHidden() && dialog.result() == QDialog::Accepted;
        dialog.hide();
        return accepted;
    }

private slots:
    void showsTheFixedPartsOfTheStartDay() {
        test::TestContext t(m_dir.path());
        // The date appears as yyyyMMdd: 5 March 2024 gives "-20240305.xml".
        t.ctx.startDate = QDate(2024, 3, 5);
        TFProfinetFileName dialog(t.ctx, nullptr);
        QCOMPARE(uc::test::plain(dialog.findChild<QLabel*>(QStringLiteral("L_XML_Fix1"))->text()),
                 QStringLiteral("GSDML-V2.31-Korvan-UX51820"));
        QCOMPARE(uc::test::plain(dialog.findChild<QLabel*>(QStringLiteral("L_XML_Fix2"))->text()),
                 QStringLiteral("-20240305.xml"));
        QCOMPARE(uc::test::plain(dialog.findChild<QLabel*>(QStringLiteral("L_SW_Code"))->text()),
                 QStringLiteral("UC51820"));
        QCOMPARE(dialog.size(), QSize(540, 205));
        // The day is the one the dialog was made on, not the day OK is pressed.
        t.ctx.startDate = QDate(2024, 3, 6);
        QVERIFY(confirm(dialog, QString()));
        QCOMPARE(dialog.Name_File_XML, QStringLiteral("GSDML-V2.31-Korvan-UX51820-20240305.xml"));
    }

    void composesTheNameOnOk_data() {
        QTest::addColumn<QString>("userPart");
        QTest::addColumn<QString>("name");
        // An empty or all-blank user part adds nothing, and any other part joins with one
        // underscore. A leading underscore is not doubled, a leading blank is kept, and accented
        // letters pass through unchanged.
        QTest::newRow("empty") << QString() << QStringLiteral("GSDML-V2.31-Korvan-UX51820-20240131.xml");
        QTest::newRow("blank") << QStringLiteral("  ")
                               << QStringLiteral("GSDML-V2.31-Korvan-UX51820-20240131.xml");
        QTest::newRow("abc") << QStringLiteral("abc")
                             << QStringLiteral("GSDML-V2.31-Korvan-UX51820_abc-20240131.xml");
        QTest::newRow("_abc") << QStringLiteral("_abc")
                              << QStringLiteral("GSDML-V2.31-Korvan-UX51820_abc-20240131.xml");
        QTest::newRow("leading blank")
            << QStringLiteral(" abc") << QStringLiteral("GSDML-V2.31-Korvan-UX51820_ abc-20240131.xml");
        QTest::newRow("accent") << QStringLiteral("caf\u00e9")
                                << QStringLiteral("GSDML-V2.31-Korvan-UX51820_caf\u00e9-20240131.xml");
    }
    void composesTheNameOnOk() {
        QFETCH(QString, userPart);
        QFETCH(QString, name);
        test::TestContext t(m_dir.path());
        t.ctx.startDate = QDate(2024, 1, 31);
        TFProfinetFileName dialog(t.ctx, nullptr);
        QVERIFY(confirm(dialog, userPart));
        QCOMPARE(dialog.Name_File_XML, name);
        QVERIFY(t.prompts.errors.isEmpty());
    }

    void refusesAPathSeparatorAndStaysOpen() {
        test::TestContext t(m_dir.path());
        TFProfinetFileName dialog(t.ctx, nullptr);
        QVERIFY(confirm(dialog, QStringLiteral("good")));
        const QString before = dialog.Name_File_XML;
        // Both a slash and a backslash are refused, each with entry 1155. The dialog stays open
        // and keeps the last accepted name.
        for (const QString& bad : {QStringLiteral("../up"), QStringLiteral("a\\b")}) {
            dialog.show();
            child<QLineEdit>(dialog, "E_XML_User")->setText(bad);
            QTest::mouseClick(child<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            dialog.hide();
        }
        QCOMPARE(t.prompts.errors, QStringList({t.ctx.str(1155), t.ctx.str(1155)}));
        QCOMPARE(dialog.Name_File_XML, before);
    }

    // A name longer than a file name can be would make the save dialog refuse it without a word:
    // this dialog refuses it and says why (the length counts the bytes of the UTF-8 name).
    void saysWhyANameTooLongIsRefused_data() {
        QTest::addColumn<QString>("userPart");
        QTest::addColumn<int>("bytes"); // of the composed name; 0 when it fits
        // The fixed parts, the underscore and the date come to 40 bytes. So 215 letters give 255
        // bytes and fit; 216 give 256 and 260 give 300, and both are refused. 108 copies of
        // U+00E8, at 2 UTF-8 bytes each, give 216 + 40 = 256.
        QTest::addRow("255 bytes") << QString(215, QLatin1Char('a')) << 0;
        QTest::addRow("256 bytes") << QString(216, QLatin1Char('a')) << 256;
        QTest::addRow("260-character user part") << QString(260, QLatin1Char('a')) << 300;
        QTest::addRow("108 two-byte letters") << QString(108, QChar(0xE8)) << 256;
    }
    void saysWhyANameTooLongIsRefused() {
        QFETCH(QString, userPart);
        QFETCH(int, bytes);
        test::TestContext t(m_dir.path());
        TFProfinetFileName dialog(t.ctx, nullptr);
        QCOMPARE(confirm(dialog, userPart), bytes == 0);
        if (bytes == 0) {
            QCOMPARE(dialog.Name_File_XML.toUtf8().size(), 255);
            QVERIFY(t.prompts.errors.isEmpty());
            return;
        }
        // The error is entry 1358, then the byte count, then entry 1359; a fresh dialog that
        // refuses leaves Name_File_XML empty.
        QCOMPARE(t.prompts.errors, QStringList{t.ctx.str(1358) + QString::number(bytes) + t.ctx.str(1359)});
        QVERIFY(dialog.Name_File_XML.isEmpty());
    }

    void keepsTheUserPartBetweenShowingsAndCancels() {
        test::TestContext t(m_dir.path());
        TFProfinetFileName dialog(t.ctx, nullptr);
        QVERIFY(confirm(dialog, QStringLiteral("line2")));
        dialog.show();
        QCOMPARE(child<QLineEdit>(dialog, "E_XML_User")->text(), QStringLiteral("line2"));
        // Escape in the line edit rejects the dialog, even though the text typed before was kept.
        QTest::keyClick(child<QLineEdit>(dialog, "E_XML_User"), Qt::Key_Escape);
        QVERIFY(dialog.isHidden());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void takesItsTextsFromTheStringTable() {
        test::TestContext t(m_dir.path());
        TFProfinetFileName dialog(t.ctx, nullptr);
        // The entries are changed after the dialog is built, and Set_Lang reads them again, so the
        // window title, labels and buttons all follow the table without rebuilding the dialog.
        for (int entry = 188; entry <= 195; ++entry)
            t.strings.set(entry, "text " + std::to_string(entry));
        dialog.Set_Lang();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("text 188"));
        QCOMPARE(uc::test::plain(child<QLabel>(dialog, "L_SW_Desc")->text()), QStringLiteral("text 189"));
        QCOMPARE(uc::test::plain(child<QLabel>(dialog, "L_Select_Name")->text()), QStringLiteral("text 190"));
        QCOMPARE(uc::test::plain(child<QLabel>(dialog, "L_FixPart_1")->text()), QStringLiteral("text 191"));
        QCOMPARE(uc::test::plain(child<QLabel>(dialog, "L_UsedPart")->text()), QStringLiteral("text 192"));
        QCOMPARE(uc::test::plain(child<QLabel>(dialog, "L_FixPart_2")->text()), QStringLiteral("text 193"));
        QCOMPARE(uc::test::plain(child<QPushButton>(dialog, "Btn_OK")->text()), QStringLiteral("text 194"));
        QCOMPARE(uc::test::plain(child<QPushButton>(dialog, "Btn_Cancel")->text()),
                 QStringLiteral("text 195"));
    }
};

QTEST_MAIN(ProfinetFileNameDialogTest)
#include "profinet_file_name_dialog_test.moc"
