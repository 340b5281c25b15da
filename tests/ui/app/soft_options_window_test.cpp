#include <QtTest>

#include <QLabel>
#include <QPushButton>

#include "core/app/settings.hpp"
#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/app/main_window.hpp"
#include "ui/app/new_project_dialog.hpp"
#include "ui/app/soft_options_window.hpp"

using namespace uc;
namespace fs = std::filesystem;

namespace {

void copyShippedLanguages(const fs::path& languageFolder) {
    for (const char* name : {"English.lng", "Italiano.lng", "Deutsch.lng", "Italiano.bmp", "DefaultFlag.bmp"})
        fs::copy_file(fs::path(UC51820_SOURCE_DIR) / "lang" / name, languageFolder / name,
                      fs::copy_options::overwrite_existing);
}

// Clicks near the left end, where a check box has its indicator.
void click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(std::min(8, w->width() / 2), w->height() / 2));
}

// The slot whose name is `language`, or -1.
int slotOf(ui::TFSoftOptions& w, const QString& language) {
    for (int i = 0; i < 6; ++i)
        if (w.L_L[i]->isVisibleTo(&w) && w.L_L[i]->text() == language) return i;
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
    for (int i = 0; i < 7; ++i) test::writeFile(t.state.Language_Path / ("L" + std::to_string(i) + ".lng"), "");
    ui::TFSoftOptions w(t.ctx);
    w.show();
    QCOMPARE(w.size(), QSize(509, 373));
    QCOMPARE(w.L_Page_Lang->text(), QStringLiteral("Page 1 / 2"));
    QCOMPARE(w.L_Sel_Lang->text(), QStringLiteral("Selected Language : English"));
    QVERIFY(!w.Btn_Prev->isVisible());
    QVERIFY(w.Btn_Next->isVisible());
    QCOMPARE(w.L_L[5]->text(), QStringLiteral("L5"));
    click(w.Btn_Next);
    QCOMPARE(w.Show_Page, 2);
    QCOMPARE(w.L_Page_Lang->text(), QStringLiteral("Page 2 / 2"));
    QVERIFY(w.Btn_Prev->isVisible());
    QVERIFY(!w.Btn_Next->isVisible());
    QVERIFY(w.L_L[0]->isVisible());
    QCOMPARE(w.L_L[0]->text(), QStringLiteral("L6"));
    for (int i = 1; i < 6; ++i) QVERIFY(!w.L_L[i]->isVisible() && !w.I_L[i]->isVisible());
    click(w.Btn_Prev);
    QCOMPARE(w.Show_Page, 1);
}

void SoftOptionsTest::noLanguageFiles() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    ui::TFSoftOptions w(t.ctx);
    w.show();
    QCOMPARE(w.L_Page_Lang->text(), QStringLiteral("Page 1 / 0"));
    QVERIFY(!w.Btn_Prev->isVisible());
    QVERIFY(w.Btn_Next->isVisible());
    for (int i = 0; i < 6; ++i) QVERIFY(!w.L_L[i]->isVisible());
    click(w.Btn_Next);
    QCOMPARE(w.Show_Page, 1);
    // Only the two pages of this edition can be seen.
    QVERIFY(w.PC_Options->isTabVisible(w.PC_Options->indexOf(w.TS_Language)));
    QVERIFY(w.PC_Options->isTabVisible(w.PC_Options->indexOf(w.TS_Con_Options)));
    QVERIFY(!w.PC_Options->isTabVisible(w.PC_Options->indexOf(w.TS_AdvanceFunctions)));
    QVERIFY(!w.PC_Options->isTabVisible(w.PC_Options->indexOf(w.TS_Soft_Settings)));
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
    QVERIFY(w.I_L[de]->isVisible());
    QVERIFY(w.I_L[it]->isVisible());
    QVERIFY(w.I_L[de]->pixmap().toImage() != w.I_L[it]->pixmap().toImage());
    fs::remove(t.state.Language_Path / "DefaultFlag.bmp");
    w.hide();
    w.show();
    QVERIFY(!w.I_L[de]->isVisible());
    QVERIFY(w.L_L[de]->isVisible()); // the name stays
}

void SoftOptionsTest::updateCheckBoxFollowsTheTwoBoxes() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.state.Enable_Internet = true;
    t.state.Enable_Update = true;
    ui::TFSoftOptions w(t.ctx);
    w.show();
    w.PC_Options->setCurrentWidget(w.TS_Con_Options);
    QVERIFY(w.CB_Update->isEnabled());
    QVERIFY(w.Btn_Check_Update->isEnabled());
    click(w.CB_Update);
    QVERIFY(!w.Btn_Check_Update->isEnabled());
    click(w.CB_Update);
    click(w.CB_En_Con);
    QVERIFY(!w.CB_Update->isEnabled());
    QVERIFY(w.CB_Update->isChecked()); // disabling keeps the tick
    QVERIFY(!w.Btn_Check_Update->isEnabled());
    click(w.CB_En_Con);
    QVERIFY(w.Btn_Check_Update->isEnabled());
}

void SoftOptionsTest::hiddenPagesPassTheirFlagsThrough() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.state.Enable_Jump_Field_Tables = true;
    t.state.Enable_Double_Click_Auto_Size = false;
    ui::TFSoftOptions w(t.ctx);
    w.show();
    click(w.Btn_OK);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(t.state.Enable_Jump_Field_Tables);
    QVERIFY(!t.state.Enable_Double_Click_Auto_Size);
    t.state.Enable_Jump_Field_Tables = false;
    t.state.Enable_Double_Click_Auto_Size = true;
    w.show();
    QVERIFY(!w.CB_Soft_Set_Jump_Table->isChecked());
    QVERIFY(w.CB_DoubleClick_Auto_Size->isChecked());
}

void SoftOptionsTest::immediateCheckShowsItsResult() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.state.Enable_Internet = t.state.Enable_Update = true;
    ui::TFSoftOptions w(t.ctx);
    w.show();
    w.PC_Options->setCurrentWidget(w.TS_Con_Options);
    QVERIFY(!w.LL_Check_Update->isVisible());

    t.http.answer = QByteArray("VER. 1.201\r\n");
    click(w.Btn_Check_Update);
    QCOMPARE(t.http.urls.value(0), QStringLiteral("http://www.korvan.example/home/download/GetversionSW.asp?nomesw=UC51820"));
    QVERIFY(w.LL_Check_Update->isVisible());
    QVERIFY(w.LL_Check_Update->text().contains(QStringLiteral("href=\"http://www.korvan.example/Home/download/download.asp#UX51820\"")));
    QVERIFY(w.LL_Check_Update->text().contains(t.ctx.str(65)));
    emit w.LL_Check_Update->linkActivated(QStringLiteral("http://www.korvan.example/Home/download/download.asp#UX51820"));
    QCOMPARE(t.browser.opened.value(0), QStringLiteral("http://www.korvan.example/Home/download/download.asp#UX51820"));

    t.http.answer.reset(); // a failed query counts as no newer version
    click(w.Btn_Check_Update);
    QCOMPARE(w.LL_Check_Update->text(), t.ctx.str(66));
    QVERIFY(w.LL_Check_Update->isVisible());
    // Shown again: the result is hidden until the next check.
    w.hide();
    w.show();
    QVERIFY(!w.LL_Check_Update->isVisibleTo(&w));
}

void SoftOptionsTest::answeringNoKeepsTheLanguage() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    copyShippedLanguages(t.state.Language_Path);
    ui::TFSoftOptions w(t.ctx);
    w.show();
    const int it = slotOf(w, QStringLiteral("Italiano"));
    t.prompts.answers = {false};
    click(w.L_L[it]);
    QCOMPARE(t.prompts.questions.value(0), QStringLiteral("Do you want to change the Language from English to Italiano?"));
    QCOMPARE(w.Language_In_Use, std::string("English"));
    QCOMPARE(t.ctx.str(13), QStringLiteral("Options"));
}

void SoftOptionsTest::switchingToItalianChangesEveryWindowAndOnlyOkKeepsIt() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    copyShippedLanguages(t.state.Language_Path);
    ui::TFTravioFirmWare main(t.ctx);
    ui::TFSoftOptions& w = *main.FSoftOptions;
    QCOMPARE(main.Btn_New->text(), QStringLiteral("New Configuration"));

    // Choose Italian by its flag, then Cancel: the texts stay Italian for this run, Language does not change.
    w.show();
    t.prompts.answers = {true};
    click(w.I_L[slotOf(w, QStringLiteral("Italiano"))]);
    QCOMPARE(main.Btn_New->text(), QStringLiteral("Nuova configurazione"));
    QCOMPARE(main.L_Begin->text(), QStringLiteral("Inizio"));
    QCOMPARE(main.L_Name_Conf->text(), QStringLiteral("Nessuna configurazione aperta "));
    QCOMPARE(main.FNew_Project->windowTitle(), QStringLiteral("Crea nuova configurazione"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Opzioni del software"));
    QCOMPARE(w.Btn_OK->text(), QStringLiteral("OK"));
    QCOMPARE(w.Btn_Cancel->text(), QStringLiteral("Annulla"));
    QCOMPARE(w.L_Sel_Lang->text(), QStringLiteral("Lingua selezionata : Italiano"));
    QCOMPARE(w.L_Page_Lang->text(), QStringLiteral("Pagina 1 / 1"));
    QCOMPARE(t.state.Language, std::string("English"));
    click(w.Btn_Cancel);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(t.state.Language, std::string("English"));
    QCOMPARE(main.Btn_New->text(), QStringLiteral("Nuova configurazione"));

    // Shown again it starts from the language in use; choosing Deutsch and then OK keeps it.
    w.show();
    QCOMPARE(w.L_Sel_Lang->text(), QStringLiteral("Lingua selezionata : English"));
    t.prompts.answers = {true};
    click(w.L_L[slotOf(w, QStringLiteral("Deutsch"))]);
    QCOMPARE(t.prompts.questions.value(1), QStringLiteral("Vuoi cambiare la lingua da English a Deutsch?"));
    QCOMPARE(main.Btn_New->text(), QStringLiteral("Neue Konfiguration"));
    click(w.Btn_OK);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(t.state.Language, std::string("Deutsch"));
}

void SoftOptionsTest::optionsOkThroughTheMainWindowWritesTheSettings() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    copyShippedLanguages(t.state.Language_Path);
    ui::TFTravioFirmWare main(t.ctx);
    ui::TFSoftOptions& w = *main.FSoftOptions;
    // The dialog runs modally: act on it once it is up.
    QTimer::singleShot(0, &w, [&] {
        t.prompts.answers = {true};
        click(w.L_L[slotOf(w, QStringLiteral("Italiano"))]);
        w.CB_En_Con->setChecked(true);
        w.CB_Update->setChecked(true);
        click(w.Btn_OK);
    });
    main.Btn_SNMP_MIB_Click(main.Btn_Opz);
    QCOMPARE(t.state.Language, std::string("Italiano"));
    QVERIFY(main.Timer_Update->isActive());
    const std::string settings = test::readFile(t.state.settingsFile());
    QVERIFY(settings.find("Italiano") != std::string::npos);

    // The next start reads Italian back.
    test::TestContext next(dir.path());
    QCOMPARE(next.state.Language, std::string("Italiano"));
    QCOMPARE(next.ctx.str(17), QStringLiteral("Nuova configurazione"));
}

QTEST_MAIN(SoftOptionsTest)
#include "soft_options_window_test.moc"
