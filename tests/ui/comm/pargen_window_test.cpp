/*
 * Drives the communication window through its child widgets, found by object name, and checks its
 * layout, what is visible, the values it reads from and writes to ParGen.xml, and the messages and
 * questions it raises. init builds a fresh temporary folder, test context, active project and
 * window for every test, and cleanup frees them in reverse order. A test writes the document first
 * and then calls showWindow, since the window takes the document in when it is shown. Messages and
 * questions land in the context's prompts, whose answers a test queues ahead of time. Entries the
 * window uses get distinct texts, so a message is checked by the entries it contains.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "core/comm/pargen_writer.hpp"
#include "core/comm/snmpv3_choices.hpp"
#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/window_checks.hpp"
#include "ui/comm/pargen_window.hpp"

using namespace uc;
using uc::ui::TFParGen;

namespace {

namespace fs = std::filesystem;

// A document in which the given children stand under the root.
std::string document(const std::string& children) {
    // For example, document("<PROFINET_IP4>99</PROFINET_IP4>") gives
    // <Par_Gen><PROFINET_IP4>99</PROFINET_IP4></Par_Gen>, with no XML declaration added.
    return "<Par_Gen>" + children + "</Par_Gen>";
}

} // namespace

class ParGenWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> m_dir;
    // cleanup releases these window first, then context, then folder.
    std::unique_ptr<test::TestContext> m_tc;
    std::unique_ptr<TFParGen> m_w;

    // Stops the whole run on a missing name, so a renamed control fails loudly instead of through
    // a null pointer.
    template <typename T> T* get(const char* name) {
        T* w = m_w->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QLineEdit* edit(const char* name) { return get<QLineEdit>(name); }
    QComboBox* list(const char* name) { return get<QComboBox>(name); }
    fs::path parGen() const { return m_tc->state.ParGen_File; }
    void writeDocument(const std::string& bytes) { test::writeFile(parGen(), bytes); }
    // Shows the window and waits until it is exposed. The window reads the document at this point,
    // so any document must be written before this call.
    void showWindow() {
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    }
    // One past the last pixel row: y 70 with height 100 gives 170, where QRect::bottom() would
    // give 169. The layout checks below are stated in these terms.
    int bottom(QWidget* w) const { return w->geometry().y() + w->geometry().height(); }

private slots:
    void init() {
        m_dir = std::make_unique<test::TempDir>();
        m_tc = std::make_unique<test::TestContext>(m_dir->path());
        // Distinct texts, so that each message shows which entry it came from.
        for (int entry : {163, 187, 922, 1120, 1121, 1122, 1803})
            m_tc->strings.set(entry, "E" + std::to_string(entry));
        m_tc->activateProject("Plant");
        m_w = std::make_unique<TFParGen>(m_tc->ctx, nullptr);
    }
    void cleanup() {
        m_w.reset();
        m_tc.reset();
        m_dir.reset();
    }

    // With no document the window shows the fallback values: the SNMPv3 version selected and the
    // port field disabled at 34964. Cancel then closes as rejected, with no question and no file
    // written.
    void newProjectShowsFallbacksAndClosesWithoutQuestion() {
        showWindow();
        QCOMPARE(m_w->fields(), comm::parGenFallbackFields());
        QCOMPARE(list("CB_SNMP_Version")->currentIndex(), comm::Snmp_Version_3);
        QVERIFY(!edit("E_PORT")->isEnabled());
        QCOMPARE(edit("E_PORT")->text(), QStringLiteral("34964"));
        QCOMPARE(edit("E_NB_IN_PROFINET")->text(), QStringLiteral("32"));
        QVERIFY(!m_w->isChanged()); // the filling raised change notifications; they do not count
        QTest::mouseClick(get<QPushButton>("Btn_Cancel"), Qt::LeftButton);
        QVERIFY(m_tc->prompts.questions.isEmpty());
        QCOMPARE(m_w->result(), int(QDialog::Rejected));
        QVERIFY(!fs::exists(parGen()));
    }

    // Expanded layout: the PROFINET box sits at (8, 70) and ends 15 below its last field. The SNMP
    // box is 6 below it, the buttons 13 below the SNMP box, and the window is 312 wide and ends 54
    // below the SNMP box. So an SNMP box ending at 400 puts OK at 413 and makes the window 454
    // high.
    void fixedPositions() {
        showWindow();
        auto* profinet = get<QGroupBox>("GB_PROFINET");
        auto* snmp = get<QGroupBox>("GB_SNMP");
        QCOMPARE(profinet->pos(), QPoint(8, 70));
        QCOMPARE(profinet->height(), bottom(edit("E_NB_OUT_PROFINET")) + 15);
        QCOMPARE(snmp->x(), 8);
        QCOMPARE(snmp->y(), bottom(profinet) + 6);
        QCOMPARE(get<QPushButton>("Btn_OK")->y(), bottom(snmp) + 13);
        QCOMPARE(get<QPushButton>("Btn_Cancel")->y(), bottom(snmp) + 13);
        QCOMPARE(m_w->size(), QSize(312, bottom(snmp) + 54));
    }

    void snmpRowsFollowVersionAndSecurityLevel_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("user");
        QTest::addColumn<bool>("auth");
        QTest::addColumn<bool>("priv");
        // Versions 1 and 2 hide every SNMPv3 row even with Auth Priv selected. Under version 3,
        // more rows show as the level rises.
        QTest::newRow("v1 hides every SNMPv3 row")
            << comm::Snmp_Version_1 << comm::Security_Auth_Priv << false << false << false;
        QTest::newRow("v2 hides every SNMPv3 row")
            << comm::Snmp_Version_2 << comm::Security_Auth_Priv << false << false << false;
        QTest::newRow("v3 NoAuth NoPriv")
            << comm::Snmp_Version_3 << comm::Security_NoAuth_NoPriv << true << false << false;
        QTest::newRow("v3 Auth NoPriv")
            << comm::Snmp_Version_3 << comm::Security_Auth_NoPriv << true << true << false;
        QTest::newRow("v3 Auth Priv")
            << comm::Snmp_Version_3 << comm::Security_Auth_Priv << true << true << true;
    }
    void snmpRowsFollowVersionAndSecurityLevel() {
        QFETCH(int, version);
        QFETCH(int, level);
        QFETCH(bool, user);
        QFETCH(bool, auth);
        QFETCH(bool, priv);
        showWindow();
        // Selected as the user does; the rows follow at once.
        list("CB_SNMP_Secure_Lev")->setCurrentIndex(level);
        // The level is set first, so for versions 1 and 2 the version change alone must hide the
        // rows.
        list("CB_SNMP_Version")->setCurrentIndex(version);
        QCOMPARE(edit("E_SNMP_User")->isVisible(), user);
        QCOMPARE(list("CB_SNMP_Secure_Lev")->isVisible(), user);
        QCOMPARE(get<QLabel>("L_SNMP_Secure_Lev")->isVisible(), user);
        QCOMPARE(edit("E_SNMP_Auth_Pass")->isVisible(), auth);
        QCOMPARE(list("CB_SNMP_Auth_Mode")->isVisible(), auth);
        QCOMPARE(edit("E_SNMP_Priv_Pass")->isVisible(), priv);
        QCOMPARE(list("CB_SNMP_Priv_Mode")->isVisible(), priv);

        // Rows 34 apart below Version; the box ends 15 below the last visible row.
        QWidget* last = priv   ? static_cast<QWidget*>(list("CB_SNMP_Priv_Mode"))
                        : auth ? static_cast<QWidget*>(list("CB_SNMP_Auth_Mode"))
                        : user ? static_cast<QWidget*>(list("CB_SNMP_Secure_Lev"))
                               : static_cast<QWidget*>(list("CB_SNMP_Version"));
        // Each visible pair adds two rows of 34 pixels. Auth Priv shows the user, auth and priv
        // pairs, 6 rows, so the privacy mode list stands 204 below Version. NoAuth NoPriv shows
        // only the user pair, 68 below.
        const int rowsBelowVersion = (user ? 2 : 0) + (auth ? 2 : 0) + (priv ? 2 : 0);
        QCOMPARE(last->y(), list("CB_SNMP_Version")->y() + 34 * rowsBelowVersion);
        auto* snmp = get<QGroupBox>("GB_SNMP");
        // The box, the window and the buttons follow the last visible row with the same offsets of
        // 15, 54 and 13 as the fixed layout.
        QCOMPARE(snmp->height(), bottom(last) + 15);
        QCOMPARE(m_w->height(), bottom(snmp) + 54);
        QCOMPARE(get<QPushButton>("Btn_OK")->y(), bottom(snmp) + 13);
    }

    // Unusual spellings: the security level has surrounding spaces and lower case, the modes are
    // lower case, and VERSION1 and VERSION3 are both set.
    void documentWithAuthPrivFillsEveryControl() {
        writeDocument(document("<PROFINET_IP1>10</PROFINET_IP1><PROFINET_EN_GAT>1</PROFINET_EN_GAT>"
                               "<PROFINET_PORT>502</PROFINET_PORT><PROFINET_NB_IN>64</PROFINET_NB_IN>"
                               "<SNMP_EN_GAT>true</SNMP_EN_GAT><SNMP_VERSION1>1</SNMP_VERSION1>"
                               "<SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_USER>admin</SNMP_VER3_USER>"
                               "<SNMP_VER3_SECURITY_LEVEL> auth priv </SNMP_VER3_SECURITY_LEVEL>"
                               "<SNMP_VER3_AUTHORITY_MODE>sha</SNMP_VER3_AUTHORITY_MODE>"
                               "<SNMP_VER3_PRIVACY_MODE>aes</SNMP_VER3_PRIVACY_MODE>"));
        showWindow();
        QCOMPARE(edit("E_IP1")->text(), QStringLiteral("10"));
        QVERIFY(get<QCheckBox>("CB_EN_GAT")->isChecked());
        // SNMP_EN_GAT holds true instead of 1 and leaves its box unticked.
        QVERIFY(!get<QCheckBox>("CB_SNMP_En_Gat")->isChecked());
        // The port stays at 34964 although the document holds 502.
        QCOMPARE(edit("E_PORT")->text(), QStringLiteral("34964"));
        QCOMPARE(edit("E_NB_IN_PROFINET")->text(), QStringLiteral("64"));
        // With VERSION1 and VERSION3 both set, version 3 is selected.
        QCOMPARE(list("CB_SNMP_Version")->currentIndex(), comm::Snmp_Version_3);
        // Level and mode texts match regardless of letter case and surrounding spaces.
        QCOMPARE(list("CB_SNMP_Secure_Lev")->currentText(), QStringLiteral("Auth Priv"));
        QCOMPARE(list("CB_SNMP_Auth_Mode")->currentText(), QStringLiteral("SHA"));
        QCOMPARE(list("CB_SNMP_Priv_Mode")->currentText(), QStringLiteral("AES"));
        QVERIFY(edit("E_SNMP_Priv_Pass")->isVisible());
        QVERIFY(!m_w->isChanged());
    }

    void collapseMovesSnmpBoxAndButtonsAndSurvivesReopening() {
        showWindow();
        auto* profinet = get<QGroupBox>("GB_PROFINET");
        auto* snmp = get<QGroupBox>("GB_SNMP");
        auto* ok = get<QPushButton>("Btn_OK");
        const int expandedHeight = profinet->height();
        const int snmpTop = snmp->y(), okTop = ok->y(), windowHeight = m_w->height();

        QTest::mouseClick(get<QToolButton>("Btn_PROFINET_Collapse"), Qt::LeftButton);
        // Everything below the PROFINET box moves up by the height the box loses. An expanded
        // height of 200 gives a shift of 174.
        const int shift = expandedHeight - 26;
        QCOMPARE(profinet->height(), 26);
        QVERIFY(!get<QLabel>("L_PROFINET_IP_Add")->isVisible());
        QVERIFY(!get<QToolButton>("Btn_PROFINET_Collapse")->isVisible());
        QVERIFY(get<QToolButton>("Btn_PROFINET_Expande")->isVisible());
        QCOMPARE(snmp->y(), snmpTop - shift);
        QCOMPARE(ok->y(), okTop - shift);
        QCOMPARE(m_w->height(), windowHeight - shift);
        QVERIFY(!m_w->isChanged()); // collapsing changes no value

        // Rejecting and showing again keeps the collapsed state, which the window holds across
        // showings.
        m_w->reject();
        showWindow();
        QVERIFY(!m_w->profinetExpanded());
        QCOMPARE(profinet->height(), 26);
        QCOMPARE(snmp->y(), snmpTop - shift);

        // The fields of a collapsed box are still checked.
        edit("E_IP1")->setText(QStringLiteral("300"));
        // The 300 typed into the hidden first address field still raises one message on OK.
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(m_tc->prompts.errors.size(), 1);

        // Expanding restores the box height and the SNMP box position exactly.
        QTest::mouseClick(get<QToolButton>("Btn_PROFINET_Expande"), Qt::LeftButton);
        QCOMPARE(profinet->height(), expandedHeight);
        QCOMPARE(snmp->y(), snmpTop);
        QVERIFY(get<QLabel>("L_PROFINET_IP_Add")->isVisible());
    }

    void dotKeyMovesAlongTheAddressChains() {
        showWindow();
        // QApplication::focusWidget reports focus only for the active window, hence the wait.
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        struct Step {
            const char* from;
            const char* focusAfter;
        };
        // Inside a chain a dot moves one field on, and from the last field of an address it moves
        // to the first field of the next. In the last field of a final chain (E_GAT4, E_SNMP_GAT4)
        // the focus stays put.
        for (const Step& s : {Step{"E_IP4", "E_SM1"}, Step{"E_SM4", "E_GAT1"}, Step{"E_GAT4", "E_GAT4"},
                              Step{"E_SNMP_IP2", "E_SNMP_IP3"}, Step{"E_SNMP_SM4", "E_SNMP_GAT1"},
                              Step{"E_SNMP_GAT4", "E_SNMP_GAT4"}}) {
            QLineEdit* from = edit(s.from);
            from->setFocus();
            const QString before = from->text();
            QTest::keyClick(from, '.');
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(s.focusAfter));
            QCOMPARE(from->text(), before); // the "." is discarded
        }
        // Other keys pass unchanged, letters too.
        QLineEdit* ip1 = edit("E_IP1");
        ip1->setFocus();
        // Moves the cursor to the end of the fallback text 192, so the typed keys append to it.
        ip1->end(false);
        QTest::keyClicks(ip1, QStringLiteral("x9"));
        QCOMPARE(ip1->text(), QStringLiteral("192x9"));
    }

    void cancelAsksOnlyAfterAChange() {
        showWindow();
        // Ticking and unticking a GATEWAY box is a change.
        auto* gateway = get<QCheckBox>("CB_EN_GAT");
        // Ticked and then unticked: the value is back where it started, yet the window counts a
        // change.
        QTest::mouseClick(gateway, Qt::LeftButton);
        QTest::mouseClick(gateway, Qt::LeftButton);
        QVERIFY(m_w->isChanged());

        // The prompts answer each question from this queue: No here, then Yes on the next Cancel.
        m_tc->prompts.answers = {false};
        QTest::mouseClick(get<QPushButton>("Btn_Cancel"), Qt::LeftButton);
        // The question text is entry 187.
        QCOMPARE(m_tc->prompts.questions, QStringList{QStringLiteral("E187")});
        QVERIFY(m_w->isVisible()); // No: back to the window with the edits

        m_tc->prompts.answers = {true};
        QTest::mouseClick(get<QPushButton>("Btn_Cancel"), Qt::LeftButton);
        QVERIFY(!m_w->isVisible());
        QCOMPARE(m_w->result(), int(QDialog::Rejected));
        QVERIFY(!fs::exists(parGen()));

        // A typed edit counts too; the close box discards without asking.
        showWindow();
        QVERIFY(!m_w->isChanged());
        QTest::keyClicks(edit("E_SNMP_Contact"), QStringLiteral("x"));
        QVERIFY(m_w->isChanged());
        m_w->close();
        QCOMPARE(m_tc->prompts.questions.size(), 2); // no further question
        // Both discarded edits left the document unwritten.
        QVERIFY(!fs::exists(parGen()));
    }

    void untickedGatewayLetsLettersPassAndSavesThem() {
        showWindow();
        // With the gateway unticked, its fields are not checked, so typed letters and 256 are
        // accepted and saved as they are.
        for (const char* name : {"E_GAT1", "E_GAT4"}) {
            edit(name)->clear();
            QTest::keyClicks(edit(name), QStringLiteral("gw"));
        }
        edit("E_GAT2")->setText(QStringLiteral("256"));
        QTest::mouseClick(get<QPushButton>("Btn_OK"), Qt::LeftButton);
        QVERIFY(m_tc->prompts.errors.isEmpty());
        QCOMPARE(m_w->result(), int(QDialog::Accepted));
        const std::string saved = test::readFile(parGen());
        // Both values appear in the saved document, in field order.
        QVERIFY(saved.find("<PROFINET_GAT1>gw</PROFINET_GAT1><PROFINET_GAT2>256</PROFINET_GAT2>") !=
                std::string::npos);
        QVERIFY(saved.find("<PROFINET_EN_GAT>0</PROFINET_EN_GAT>") != std::string::npos);
    }

    void tickedGatewayFailsWithTheFieldsMessageAndKeepsTheWindowOpen() {
        showWindow();
        // Ticking the gateway brings its fields under the check. Two fields fail below: the
        // gateway's fourth and the input count.
        QTest::mouseClick(get<QCheckBox>("CB_EN_GAT"), Qt::LeftButton);
        edit("E_GAT4")->setText(QStringLiteral("256"));
        edit("E_NB_IN_PROFINET")->setText(QStringLiteral("0"));
        QTest::mouseClick(get<QPushButton>("Btn_OK"), Qt::LeftButton);
        QCOMPARE(m_tc->prompts.errors, QStringList{QStringLiteral("E163")}); // the first failure only
        QVERIFY(m_w->isVisible());
        QCOMPARE(edit("E_GAT4")->text(), QStringLiteral("256"));
        // A failed check writes nothing and leaves the typed value for the user to correct.
        QVERIFY(!fs::exists(parGen()));
    }

    void failedCheckTakesTheFocusToItsField() {
        showWindow();
        m_w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        // On OK, a failing field in either box takes the focus.
        for (const char* name : {"E_IP3", "E_NB_OUT_PROFINET", "E_SNMP_SM2"}) {
            // The focus is moved elsewhere first, so any later focus on the named field comes from
            // the check.
            edit("E_IP1")->setFocus();
            const QString before = edit(name)->text();
            edit(name)->setText(QStringLiteral("x"));
            QTest::mouseClick(get<QPushButton>("Btn_OK"), Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
            // Restored so that the next round has only one failing field.
            edit(name)->setText(before);
        }
        QVERIFY(m_w->isVisible());
    }

    void longPrivacyWithAuthNoPrivIsSavedWhole() {
        // Twenty characters, which the Auth Priv level refuses, as the end of this test shows.
        const std::string priv20 = "abcdefghijklmnopqrst";
        writeDocument(document("<SNMP_VER3_SECURITY_LEVEL>Auth NoPriv</SNMP_VER3_SECURITY_LEVEL>"
                               "<SNMP_VER3_PRIVACY>" +
                               priv20 +
                               "</SNMP_VER3_PRIVACY>"
                               "<SNMP_VER3_PRIVACY_HEX>1</SNMP_VER3_PRIVACY_HEX>"));
        showWindow();
        // Hidden at Auth NoPriv, the privacy field still holds the whole pass phrase.
        QVERIFY(!edit("E_SNMP_Priv_Pass")->isVisible());
        QCOMPARE(edit("E_SNMP_Priv_Pass")->text(), QString::fromStdString(priv20));
        QTest::mouseClick(get<QPushButton>("Btn_OK"), Qt::LeftButton);
        QVERIFY(m_tc->prompts.errors.isEmpty());
        const std::string saved = test::readFile(parGen());
        QVERIFY(saved.find("<SNMP_VER3_PRIVACY>" + priv20 + "</SNMP_VER3_PRIVACY>") != std::string::npos);
        // The HEX flag read from the document is not written back.
        QVERIFY(saved.find("PRIVACY_HEX") == std::string::npos);

        // With Auth Priv the same pass phrase fails.
        showWindow();
        // Switching to Auth Priv brings the same 20 characters under the check, which refuses them
        // with entry 1803.
        list("CB_SNMP_Secure_Lev")->setCurrentIndex(comm::Security_Auth_Priv);
        QTest::mouseClick(get<QPushButton>("Btn_OK"), Qt::LeftButton);
        QCOMPARE(m_tc->prompts.errors, QStringList{QStringLiteral("E1803")});
    }

    void versionTwoKeepsTheSnmpV3Values() {
        const std::string v3 = "<SNMP_VER3_USER>op</SNMP_VER3_USER>"
                               "<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"
                               "<SNMP_VER3_AUTHORITY>secret</SNMP_VER3_AUTHORITY>"
                               "<SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE>"
                               "<SNMP_VER3_PRIVACY>private</SNMP_VER3_PRIVACY>"
                               "<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>";
        writeDocument(document("<SNMP_VERSION2>1</SNMP_VERSION2>" + v3));
        showWindow();
        // Version 2 hides the user row, but its value is still saved.
        QVERIFY(!edit("E_SNMP_User")->isVisible());
        QTest::mouseClick(get<QPushButton>("Btn_OK"), Qt::LeftButton);
        const std::string saved = test::readFile(parGen());
        // The version flags are written as 0, 1, 0, and the SNMPv3 elements follow unchanged, in
        // the document's order.
        QVERIFY(saved.find("<SNMP_VERSION1>0</SNMP_VERSION1><SNMP_VERSION2>1</SNMP_VERSION2>"
                           "<SNMP_VERSION3>0</SNMP_VERSION3>" +
                           v3) != std::string::npos);
    }

    // Limits act on typing and pasting only. Text from the document or from setText keeps its full
    // length.
    void typingLimitsApplyToTypingOnly() {
        writeDocument(document("<PROFINET_NAME_STA>Plant-Device-Name-20</PROFINET_NAME_STA>"));
        showWindow();
        QLineEdit* name = edit("E_Profinet_Name_Station");
        QCOMPARE(name->text(), QStringLiteral("Plant-Device-Name-20")); // shown whole, case kept
        name->setFocus();
        name->end(false);
        QTest::keyClicks(name, QStringLiteral("X"));
        QCOMPARE(name->text(), QStringLiteral("Plant-Device-Name-20")); // no growth beyond 15
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(name->text(), QStringLiteral("Plant-Device-Name-2")); // shortening is allowed

        name->setText(QString());
        // 19 characters typed: the first 15 are kept and lowered, giving station-abcdefg.
        QTest::keyClicks(name, QStringLiteral("Station-ABCDEFGHIJK"));
        QCOMPARE(name->text(), QStringLiteral("station-abcdefg")); // lower case, 15 typed characters

        QLineEdit* contact = edit("E_SNMP_Contact");
        contact->setFocus();
        // 21 characters typed, of which the first 16 are kept.
        QTest::keyClicks(contact, QStringLiteral("Mr Smith, Ops, Hall 7"));
        QCOMPARE(contact->text(), QStringLiteral("Mr Smith, Ops, H")); // 16, case kept
        contact->selectAll();
        // The paste would replace all 16 characters with 25 and is refused whole, not cut.
        contact->insert(QStringLiteral("A much longer pasted text"));
        QCOMPARE(contact->text(),
                 QStringLiteral("Mr Smith, Ops, H")); // a paste that grows past 16 is refused
        contact->insert(QStringLiteral("Short"));
        QCOMPARE(contact->text(), QStringLiteral("Short")); // one that fits replaces the selection
        contact->setText(QStringLiteral("Text put in by the program, any length"));
        QCOMPARE(contact->text(), QStringLiteral("Text put in by the program, any length"));

        QLineEdit* user = edit("E_SNMP_User");
        user->setFocus();
        // 22 characters typed into the user field, of which 19 are kept.
        QTest::keyClicks(user, QStringLiteral("12345678901234567890AB"));
        QCOMPARE(user->text().size(), 19);
    }

    // Fields filled from one document must not carry over when the next document cannot be read.
    void unreadableDocumentShowsFallbacksAndIsKeptOnSave() {
        // Another project's values are in the fields first.
        writeDocument(document("<PROFINET_IP4>99</PROFINET_IP4>"));
        showWindow();
        QCOMPARE(edit("E_IP4")->text(), QStringLiteral("99"));
        m_w->reject();

        const std::string broken = "<Par_Gen>\n<PROFINET_IP4>42</PROFINET_IP1>\n</Par_Gen>";
        writeDocument(broken);
        showWindow();
        QCOMPARE(m_tc->prompts.errors.size(), 1);
        const QString message = m_tc->prompts.errors.first();
        QVERIFY2(message.startsWith(QStringLiteral("E1121ParGen.xml: ")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("line 2")), qPrintable(message));
        QVERIFY(message.endsWith(QStringLiteral("E1122")));
        QCOMPARE(m_w->fields(), comm::parGenFallbackFields());

        QTest::mouseClick(get<QPushButton>("Btn_OK"), Qt::LeftButton);
        QCOMPARE(m_w->result(), int(QDialog::Accepted));
        fs::path bad = parGen();
        bad += ".bad";
        // On OK the broken bytes go to the .bad copy, and the document gets the fallback fields.
        QCOMPARE(test::readFile(bad), broken);
        QCOMPARE(test::readFile(parGen()), comm::parGenXml(comm::parGenFallbackFields()));
    }

    void unreadableDocumentIsNotReplacedWhenItsCopyCannotBeKept_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("folder in the way") << false;
        QTest::newRow("link in the way") << true;
    }
    // A folder or a symbolic link already sits at the .bad name. Saving must neither replace the
    // document nor write through the link.
    void unreadableDocumentIsNotReplacedWhenItsCopyCannotBeKept() {
        QFETCH(bool, link);
        test::TempDir outside;
        const std::string broken = "<Par_Gen><PROFINET_IP4>42";
        writeDocument(broken);
        fs::path bad = parGen();
        bad += ".bad";
        if (link) {
            test::writeFile(outside / "victim", "outside");
            // The link points at a file in another temporary folder, whose content is checked
            // afterwards.
            fs::create_symlink(outside / "victim", bad);
        } else {
            fs::create_directory(bad);
        }
        showWindow();
        QCOMPARE(m_tc->prompts.errors.size(), 1); // the unreadable document
        QTest::mouseClick(get<QPushButton>("Btn_OK"), Qt::LeftButton);
        // OK raises a second message, entry 1120 with the .bad name in it, and the window stays
        // open.
        QCOMPARE(m_tc->prompts.errors.size(), 2);
        const QString message = m_tc->prompts.errors.last();
        QVERIFY2(message.startsWith(QStringLiteral("E1120")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("ParGen.xml.bad")), qPrintable(message));
        QVERIFY(m_w->isVisible());
        QCOMPARE(test::readFile(parGen()), broken);
        if (link) {
            QVERIFY(fs::is_symlink(bad));
            QCOMPARE(test::readFile(outside / "victim"), std::string("outside"));
        } else {
            // The folder is still empty, so nothing was written into it.
            QVERIFY(fs::is_empty(bad));
        }

        // Cleared by the user, the next OK keeps the copy and saves.
        fs::remove(bad);
        // With the name free again, the same window saves: both the copy and the fallback document
        // are written.
        QTest::mouseClick(get<QPushButton>("Btn_OK"), Qt::LeftButton);
        QCOMPARE(m_w->result(), int(QDialog::Accepted));
        QCOMPARE(test::readFile(bad), broken);
        QCOMPARE(test::readFile(parGen()), comm::parGenXml(comm::parGenFallbackFields()));
    }

    void readOnlyDocumentIsRefusedAndTheWindowStaysOpen() {
        const std::string before = document("<PROFINET_IP4>7</PROFINET_IP4>");
        writeDocument(before);
        // Read-only for owner, group and others, so the save must fail.
        fs::permissions(parGen(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        showWindow();
        QTest::keyClicks(edit("E_SNMP_Location"), QStringLiteral("Hall"));
        QTest::mouseClick(get<QPushButton>("Btn_OK"), Qt::LeftButton);
        QCOMPARE(m_tc->prompts.errors.size(), 1);
        QVERIFY(m_tc->prompts.errors.first().startsWith(QStringLiteral("E1120")));
        QVERIFY(m_tc->prompts.errors.first().contains(QStringLiteral("read-only")));
        QVERIFY(m_w->isVisible());
        // The typed text survives the refused save.
        QCOMPARE(edit("E_SNMP_Location")->text(), QStringLiteral("Hall"));
        QCOMPARE(test::readFile(parGen()), before);
    }

    void activationKeepsTheTopEdgeOnScreen() {
        showWindow();
        // The frame starts 80 pixels above the screen. FormActivate must move it down to the
        // screen top and keep x at 40.
        m_w->move(40, -80);
        m_w->FormActivate();
        QCOMPARE(m_w->frameGeometry().top(), m_w->screen()->geometry().top());
        QCOMPARE(m_w->frameGeometry().left(), 40);
    }

    void setLangReloadsCaptionsAndKeepsTheVersion() {
        showWindow();
        // Version 1 is chosen before the reload, to show that the selection survives the new item
        // texts.
        list("CB_SNMP_Version")->setCurrentIndex(comm::Snmp_Version_1);
        // As the checks below read them, entries 88 and 981 supply the PROFINET box title and the
        // first version item.
        m_tc->strings.set(88, " PN ");
        m_tc->strings.set(981, "one");
        m_w->Set_Lang();
        QCOMPARE(get<QGroupBox>("GB_PROFINET")->title(), QStringLiteral(" PN "));
        QCOMPARE(list("CB_SNMP_Version")->itemText(0), QStringLiteral("one"));
        QCOMPARE(list("CB_SNMP_Version")->currentIndex(), comm::Snmp_Version_1);
    }
};

// A screen on which the window at its tallest fits: the boxes at their places, nothing scrolls.
UC_TEST_MAIN_ON_SCREEN(ParGenWindowTest, 1920, 1200)
#include "pargen_window_test.moc"
