/*
 * Checks the Options window: six language slots a page with their page counter and buttons, the
 * flag pictures and their default, the update check boxes, settings carried through for tabs this
 * edition hides, the immediate update check, and the language switch with its question, Cancel and
 * OK. Each test builds the window over a TestContext with fake prompts, browser and HTTP. Language
 * files are written into the state's Language_Path before the window is first shown. A chosen
 * language retranslates every window at once, but the state's Language changes only on OK. Going
 * through the main window's options button also writes the settings file that a later TestContext
 * reads back.
 */
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "core/app/settings.hpp"
#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/app/main_window.hpp"
#include "ui/app/new_project_dialog.hpp"
#include "ui/app/soft_options_window.hpp"
#include "widgets.hpp"
#include "window_checks.hpp"

using namespace uc;
using test::child;
namespace fs = std::filesystem;

namespace {

// Language slot i (0 to 5): its flag I_L<i+1> and its name L_L<i+1>.
QLabel* I_L(const QWidget& w, int i) {
    // Slots count from 0 and widget names from 1, so slot 0 is I_L1.
    return child<QLabel>(w, ("I_L" + std::to_string(i + 1)).c_str());
}
QLabel* L_L(const QWidget& w, int i) {
    // Returns the name label of slot i; slot 0 is L_L1.
    return child<QLabel>(w, ("L_L" + std::to_string(i + 1)).c_str());
}

void copyShippedLanguages(const fs::path& languageFolder) {
    // Deutsch has no picture among these files, so DefaultFlag.bmp is the only one it can take.
    // Overwriting lets this run on a folder that already holds the files.
    for (const char* name : {"English.lng", "Italiano.lng", "Deutsch.lng", "Italiano.bmp", "DefaultFlag.bmp"})
        fs::copy_file(fs::path(UC51820_SOURCE_DIR) / "lang" / name, languageFolder / name,
                      fs::copy_options::overwrite_existing);
}

// Clicks near the left end, where a check box has its indicator.
void click(QWidget* w) {
    // Clicks at x = 8, or at half the width for widgets narrower than 16 (a 10-pixel widget is
    // clicked at 5), and at half the height.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
}

// The slot whose name is `language`, or -1.
int slotOf(ui::TFSoftOptions& w, const QString& language) {
    // Only slots visible within the window count, so a hidden slot is skipped even if its text
    // matches. isVisibleTo works whether or not the window itself is shown.
    for (int i = 0; i < 6; ++i)
        if (L_L(w, i)->isVisibleTo(&w) && L_L(w, i)->text() == language)
            return i;
    return -1;
}

} // namespace

class SoftOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void showsSixLanguagesAPage();
    void noLanguageFiles();
    void flagsFallBackToTheDefaultPicture();
    void updateCheckBoxFollowsTheTwoBoxes();
    void hiddenPagesPassTheirFlagsThrough();
    void immediateCheckShowsItsResult();
    void answeringNoKeepsTheLanguage();
    void switchingToItalianChangesEveryWindowAndOnlyOkKeepsIt();
    void optionsOkThroughTheMainWindowWritesTheSettings();
};

void SoftOptionsTest::showsSixLanguagesAPage() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    // Seven empty files, L0 to L6, make two pages: six entries on the first and one on the second.
    for (int i = 0; i < 7; ++i)
        test::writeFile(t.state.Language_Path / ("L" + std::to_string(i) + ".lng"), "");
    ui::TFSoftOptions w(t.ctx);
    w.show();
    QCOMPARE(w.size(), QSize(509, 373));
    QCOMPARE(uc::test::plain(child<QLabel>(w, "L_Page_Lang")->text()), QStringLiteral("Page 1 / 2"));
    QCOMPARE(uc::test::plain(child<QLabel>(w, "L_Sel_Lang")->text()),
             QStringLiteral("Selected Language : English"));
    QVERIFY(!child<QPushButton>(w, "Btn_Prev")->isVisible());
    QVERIFY(child<QPushButton>(w, "Btn_Next")->isVisible());
    // Slot 5 holds L5, the sixth file, so the slots follow file-name order.
    QCOMPARE(L_L(w, 5)->text(), QStringLiteral("L5"));
    click(child<QPushButton>(w, "Btn_Next"));
    // Show_Page counts from 1.
    QCOMPARE(w.Show_Page, 2);
    QCOMPARE(uc::test::plain(child<QLabel>(w, "L_Page_Lang")->text()), QStringLiteral("Page 2 / 2"));
    QVERIFY(child<QPushButton>(w, "Btn_Prev")->isVisible());
    QVERIFY(!child<QPushButton>(w, "Btn_Next")->isVisible());
    QVERIFY(L_L(w, 0)->isVisible());
    QCOMPARE(L_L(w, 0)->text(), QStringLiteral("L6"));
    // On the last page only slot 0 is filled; every other name and flag is hidden.
    for (int i = 1; i < 6; ++i)
        QVERIFY(!L_L(w, i)->isVisible() && !I_L(w, i)->isVisible());
    click(child<QPushButton>(w, "Btn_Prev"));
    QCOMPARE(w.Show_Page, 1);
}

void SoftOptionsTest::noLanguageFiles() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFSoftOptions w(t.ctx);
    w.show();
    // With no language files the counter reads "Page 1 / 0". Next stays visible, but clicking it
    // leaves the window on page 1.
    QCOMPARE(uc::test::plain(child<QLabel>(w, "L_Page_Lang")->text()), QStringLiteral("Page 1 / 0"));
    QVERIFY(!child<QPushButton>(w, "Btn_Prev")->isVisible());
    QVERIFY(child<QPushButton>(w, "Btn_Next")->isVisible());
    for (int i = 0; i < 6; ++i)
        QVERIFY(!L_L(w, i)->isVisible());
    click(child<QPushButton>(w, "Btn_Next"));
    QCOMPARE(w.Show_Page, 1);
    // Only the two pages of this edition can be seen.
    QVERIFY(
        child<QTabWidget>(w, "PC_Options")
            ->isTabVisible(child<QTabWidget>(w, "PC_Options")->indexOf(child<QWidget>(w, "TS_Language"))));
    QVERIFY(
        child<QTabWidget>(w, "PC_Options")
            ->isTabVisible(child<QTabWidget>(w, "PC_Options")->indexOf(child<QWidget>(w, "TS_Con_Options"))));
    // The advanced-functions tab and the software-settings tab stay hidden in this edition.
    QVERIFY(!child<QTabWidget>(w, "PC_Options")
                 ->isTabVisible(
                     child<QTabWidget>(w, "PC_Options")->indexOf(child<QWidget>(w, "TS_AdvanceFunctions"))));
    QVERIFY(!child<QTabWidget>(w, "PC_Options")
                 ->isTabVisible(
                     child<QTabWidget>(w, "PC_Options")->indexOf(child<QWidget>(w, "TS_Soft_Settings"))));
}

void SoftOptionsTest::flagsFallBackToTheDefaultPicture() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    copyShippedLanguages(t.state.Language_Path);
    ui::TFSoftOptions w(t.ctx);
    w.show();
    // Deutsch has no picture of its own here: DefaultFlag.bmp shows.
    const int de = slotOf(w, QStringLiteral("Deutsch")), it = slotOf(w, QStringLiteral("Italiano"));
    QVERIFY(de >= 0 && it >= 0);
    QVERIFY(I_L(w, de)->isVisible());
    QVERIFY(I_L(w, it)->isVisible());
    // Different images show Deutsch got a picture other than Italiano's own.
    QVERIFY(I_L(w, de)->pixmap().toImage() != I_L(w, it)->pixmap().toImage());
    fs::remove(t.state.Language_Path / "DefaultFlag.bmp");
    // Hiding and showing again reloads the pictures. With DefaultFlag.bmp gone, Deutsch's flag
    // label is hidden.
    w.hide();
    w.show();
    QVERIFY(!I_L(w, de)->isVisible());
    QVERIFY(L_L(w, de)->isVisible()); // the name stays
}

void SoftOptionsTest::updateCheckBoxFollowsTheTwoBoxes() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    // With both settings on, the update box and the check button start enabled.
    t.state.Enable_Internet = true;
    t.state.Enable_Update = true;
    ui::TFSoftOptions w(t.ctx);
    w.show();
    child<QTabWidget>(w, "PC_Options")->setCurrentWidget(child<QWidget>(w, "TS_Con_Options"));
    QVERIFY(child<QCheckBox>(w, "CB_Update")->isEnabled());
    QVERIFY(child<QPushButton>(w, "Btn_Check_Update")->isEnabled());
    click(child<QCheckBox>(w, "CB_Update"));
    // Unticking the update box disables the check button.
    QVERIFY(!child<QPushButton>(w, "Btn_Check_Update")->isEnabled());
    click(child<QCheckBox>(w, "CB_Update"));
    // After re-ticking the update box, unticking the connection box disables both the update box
    // and the button.
    click(child<QCheckBox>(w, "CB_En_Con"));
    QVERIFY(!child<QCheckBox>(w, "CB_Update")->isEnabled());
    QVERIFY(child<QCheckBox>(w, "CB_Update")->isChecked()); // disabling keeps the tick
    QVERIFY(!child<QPushButton>(w, "Btn_Check_Update")->isEnabled());
    click(child<QCheckBox>(w, "CB_En_Con"));
    QVERIFY(child<QPushButton>(w, "Btn_Check_Update")->isEnabled());
}

void SoftOptionsTest::hiddenPagesPassTheirFlagsThrough() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    // These settings belong to tabs hidden in this edition; OK must store them back unchanged.
    t.state.Enable_Jump_Field_Tables = true;
    t.state.Enable_Double_Click_Auto_Size = false;
    ui::TFSoftOptions w(t.ctx);
    w.show();
    click(child<QPushButton>(w, "Btn_OK"));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(t.state.Enable_Jump_Field_Tables);
    QVERIFY(!t.state.Enable_Double_Click_Auto_Size);
    t.state.Enable_Jump_Field_Tables = false;
    t.state.Enable_Double_Click_Auto_Size = true;
    // Showing again reloads the boxes from the state, which was changed in between.
    w.show();
    QVERIFY(!child<QCheckBox>(w, "CB_Soft_Set_Jump_Table")->isChecked());
    QVERIFY(child<QCheckBox>(w, "CB_DoubleClick_Auto_Size")->isChecked());
}

void SoftOptionsTest::immediateCheckShowsItsResult() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.state.Enable_Internet = t.state.Enable_Update = true;
    ui::TFSoftOptions w(t.ctx);
    w.show();
    child<QTabWidget>(w, "PC_Options")->setCurrentWidget(child<QWidget>(w, "TS_Con_Options"));
    QVERIFY(!child<QLabel>(w, "LL_Check_Update")->isVisible());

    // The fake HTTP service answers the next query with this body.
    t.http.answer = QByteArray("VER. 1.201\r\n");
    click(child<QPushButton>(w, "Btn_Check_Update"));
    // The first request goes to the address of the version query.
    QCOMPARE(t.http.urls.value(0),
             QStringLiteral("http://www.korvan.example/home/download/GetversionSW.asp?nomesw=UC51820"));
    QVERIFY(child<QLabel>(w, "LL_Check_Update")->isVisible());
    QVERIFY(child<QLabel>(w, "LL_Check_Update")
                ->text()
                .contains(
                    QStringLiteral("href=\"http://www.korvan.example/Home/download/download.asp#UX51820\"")));
    // The result label holds a link to the download page and string 65.
    QVERIFY(child<QLabel>(w, "LL_Check_Update")->text().contains(t.ctx.str(65)));
    // Emitting linkActivated acts like a click on the link; the fake browser records the address
    // it was asked to open.
    emit child<QLabel>(w, "LL_Check_Update")
        ->linkActivated(QStringLiteral("http://www.korvan.example/Home/download/download.asp#UX51820"));
    QCOMPARE(t.browser.opened.value(0),
             QStringLiteral("http://www.korvan.example/Home/download/download.asp#UX51820"));

    // With no answer set, the check shows string 66 and the label stays visible.
    t.http.answer.reset(); // a failed query counts as no newer version
    click(child<QPushButton>(w, "Btn_Check_Update"));
    QCOMPARE(uc::test::plain(child<QLabel>(w, "LL_Check_Update")->text()), t.ctx.str(66));
    QVERIFY(child<QLabel>(w, "LL_Check_Update")->isVisible());
    // Shown again: the result is hidden until the next check.
    w.hide();
    w.show();
    QVERIFY(!child<QLabel>(w, "LL_Check_Update")->isVisibleTo(&w));
}

void SoftOptionsTest::answeringNoKeepsTheLanguage() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    copyShippedLanguages(t.state.Language_Path);
    ui::TFSoftOptions w(t.ctx);
    w.show();
    const int it = slotOf(w, QStringLiteral("Italiano"));
    // The fake prompt answers No to the first question.
    t.prompts.answers = {false};
    click(L_L(w, it));
    QCOMPARE(t.prompts.questions.value(0),
             QStringLiteral("Do you want to change the Language from English to Italiano?"));
    // Language_In_Use and the string table stay English; string 13 still reads "Options".
    QCOMPARE(w.Language_In_Use, std::string("English"));
    QCOMPARE(t.ctx.str(13), QStringLiteral("Options"));
}

void SoftOptionsTest::switchingToItalianChangesEveryWindowAndOnlyOkKeepsIt() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    copyShippedLanguages(t.state.Language_Path);
    ui::TFTravioFirmWare main(t.ctx);
    main.ensureWindows(); // the other windows follow the first paint; this test reaches one at once
    ui::TFSoftOptions& w = *child<ui::TFSoftOptions>(main, "FSoftOptions");
    QCOMPARE(uc::test::plain(child<QPushButton>(main, "Btn_New")->text()),
             QStringLiteral("New Configuration"));

    // Choose Italian by its flag, then Cancel: the texts stay Italian for this run, Language does not change.
    w.show();
    // The fake prompt answers Yes, and Italian is chosen by clicking its flag rather than its
    // name.
    t.prompts.answers = {true};
    click(I_L(w, slotOf(w, QStringLiteral("Italiano"))));
    // The main window's controls and the New Project dialog change language at once, before OK.
    QCOMPARE(uc::test::plain(child<QPushButton>(main, "Btn_New")->text()),
             QStringLiteral("Nuova configurazione"));
    QCOMPARE(uc::test::plain(child<QLabel>(main, "L_Begin")->text()), QStringLiteral("Inizio"));
    QCOMPARE(uc::test::plain(child<QLabel>(main, "L_Name_Conf")->text()),
             QStringLiteral("Nessuna configurazione aperta "));
    QCOMPARE(child<ui::TFNew_Project>(main, "FNew_Project")->windowTitle(),
             QStringLiteral("Crea nuova configurazione"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Opzioni del software"));
    QCOMPARE(uc::test::plain(child<QPushButton>(w, "Btn_OK")->text()), QStringLiteral("OK"));
    QCOMPARE(uc::test::plain(child<QPushButton>(w, "Btn_Cancel")->text()), QStringLiteral("Annulla"));
    QCOMPARE(uc::test::plain(child<QLabel>(w, "L_Sel_Lang")->text()),
             QStringLiteral("Lingua selezionata : Italiano"));
    // Three language files fit on one page, so the counter reads 1 / 1.
    QCOMPARE(uc::test::plain(child<QLabel>(w, "L_Page_Lang")->text()), QStringLiteral("Pagina 1 / 1"));
    // The state's Language is still English while the dialog is open.
    QCOMPARE(t.state.Language, std::string("English"));
    click(child<QPushButton>(w, "Btn_Cancel"));
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(t.state.Language, std::string("English"));
    QCOMPARE(uc::test::plain(child<QPushButton>(main, "Btn_New")->text()),
             QStringLiteral("Nuova configurazione"));

    // Shown again it starts from the language in use; choosing Deutsch and then OK keeps it.
    w.show();
    // Shown again, the dialog starts from the language in use, English, even though its texts
    // remain Italian.
    QCOMPARE(uc::test::plain(child<QLabel>(w, "L_Sel_Lang")->text()),
             QStringLiteral("Lingua selezionata : English"));
    t.prompts.answers = {true};
    click(L_L(w, slotOf(w, QStringLiteral("Deutsch"))));
    // The second question is asked in Italian, because the string table is still Italian.
    QCOMPARE(t.prompts.questions.value(1), QStringLiteral("Vuoi cambiare la lingua da English a Deutsch?"));
    QCOMPARE(uc::test::plain(child<QPushButton>(main, "Btn_New")->text()),
             QStringLiteral("Neue Konfiguration"));
    click(child<QPushButton>(w, "Btn_OK"));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Only OK stores the chosen language in the state.
    QCOMPARE(t.state.Language, std::string("Deutsch"));
}

void SoftOptionsTest::optionsOkThroughTheMainWindowWritesTheSettings() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    copyShippedLanguages(t.state.Language_Path);
    ui::TFTravioFirmWare main(t.ctx);
    main.ensureWindows(); // the other windows follow the first paint; this test reaches one at once
    ui::TFSoftOptions& w = *child<ui::TFSoftOptions>(main, "FSoftOptions");
    // The dialog runs modally: act on it once it is up.
    QTimer::singleShot(0, &w, [&] {
        t.prompts.answers = {true};
        click(L_L(w, slotOf(w, QStringLiteral("Italiano"))));
        // The boxes are set directly rather than clicked, so both end up ticked whatever they
        // started as.
        child<QCheckBox>(w, "CB_En_Con")->setChecked(true);
        child<QCheckBox>(w, "CB_Update")->setChecked(true);
        click(child<QPushButton>(w, "Btn_OK"));
    });
    // Calling this handler with the options button opens the dialog; it returns after the queued
    // lambda presses OK.
    main.Btn_SNMP_MIB_Click(child<QToolButton>(main, "Btn_Opz"));
    QCOMPARE(t.state.Language, std::string("Italiano"));
    // With both connection settings ticked, OK leaves the main window's Timer_Update running.
    QVERIFY(child<QTimer>(main, "Timer_Update")->isActive());
    // The settings file is written as part of OK and contains the new language.
    const std::string settings = test::readFile(t.state.settingsFile());
    QVERIFY(settings.find("Italiano") != std::string::npos);

    // The next start reads Italian back.
    test::TestContext next(dir.path());
    // A fresh context over the same folder reads Italiano back, and its string 17 is already the
    // Italian text.
    QCOMPARE(next.state.Language, std::string("Italiano"));
    QCOMPARE(next.ctx.str(17), QStringLiteral("Nuova configurazione"));
}

QTEST_MAIN(SoftOptionsTest)
#include "soft_options_window_test.moc"
