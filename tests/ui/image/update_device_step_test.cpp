/*
 * Tests for ui::compileAndWriteImage, the step that compiles the active project's documents and
 * writes the result to bin/bank.bin under the project folder. Each case builds a fresh TestContext
 * over its own TempDir and activates "Plant", so no case sees another's files. Answers to the
 * step's questions are scripted in t.prompts.answers, and what the step asked, reported as an
 * error or showed as information is read back from t.prompts.questions, errors and infos. The
 * cases check the returned bool, the bytes left in bank.bin, how many messages of each kind
 * appeared, and that no override cursor is left set.
 */
#include <QApplication>
#include <QtTest>

#include "core/image/image_compiler.hpp"
#include "core/preflight/rules.hpp"
#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/image/update_device_step.hpp"

using namespace uc;
namespace fs = std::filesystem;

class UpdateDeviceStepTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheImageOfTheActiveProject();
    void createsAMissingBinFolder();
    void warningsComeInOneMessage();
    void malformedDocumentShowsTheErrorAndKeepsTheOldImage();
    void failedWriteShowsTheErrorAndStopsTheStep();
    void neverCreatesAMissingProjectFolder();
    void preflightErrorsAskBeforeWriting_data();
    void preflightErrorsAskBeforeWriting();
    void preflightWarningsAloneDoNotAsk();
};

namespace {
// Where the step writes its image: the bin folder inside the active project's folder.
fs::path bank(const test::TestContext& t) {
    return t.state.Project_Path / "bin" / "bank.bin";
}

// The full project with its station name replaced.
void copyFullProject(const test::TestContext& t, const std::string& stationName) {
    // The reference ParGen.xml must contain "pump-station-7": if it does not, find returns npos
    // and replace throws std::out_of_range. Only the first occurrence is replaced, so "My_Station
    // 1" puts a name with an underscore and a space where the station name stood.
    std::string parGen = test::readFile(test::testDataDir() / "image_full" / "ParGen.xml");
    const std::string name = "pump-station-7";
    parGen.replace(parGen.find(name), name.size(), stationName);
    test::writeFile(t.state.ParGen_File, parGen);
    fs::copy_file(test::testDataDir() / "image_full" / "SNMP_Trap.xml", t.state.SNMP_Trap_File);
}
} // namespace

void UpdateDeviceStepTest::writesTheImageOfTheActiveProject() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    t.prompts.answers.push_back(true); // its rows lie beyond the PROFINET areas
    for (const char* doc : {"ParGen.xml", "SNMP_Trap.xml"})
        fs::copy_file(test::testDataDir() / "image_full" / doc, t.state.Project_Path / doc);
    // A null parent is passed because no window is needed; true means the image was written.
    QVERIFY(ui::compileAndWriteImage(t.ctx, nullptr));
    // Byte for byte the reference image, so compiling the reference documents reproduces the
    // reference bank.bin exactly.
    QCOMPARE(test::readFile(bank(t)), test::readFile(test::testDataDir() / "image_full" / "bank.bin"));
    // Exactly one question was asked, the one the single scripted answer was queued for.
    QCOMPARE(t.prompts.questions.size(), 1);
    QVERIFY(t.prompts.errors.isEmpty() && t.prompts.infos.isEmpty());
    QVERIFY(!QApplication::overrideCursor()); // the busy cursor is gone again
}

void UpdateDeviceStepTest::createsAMissingBinFolder() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    t.prompts.answers.push_back(true); // write despite the pre-flight errors
    // fs::remove deletes only an empty folder and does nothing if it is absent, so bin must be
    // empty here; a non-empty folder would make it throw.
    fs::remove(t.state.Project_Path / "bin");
    QVERIFY(ui::compileAndWriteImage(t.ctx, nullptr));
    // The step created bin again and wrote a full-size image.
    QCOMPARE(fs::file_size(bank(t)), uintmax_t(image::Image_Size));
}

void UpdateDeviceStepTest::warningsComeInOneMessage() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    t.prompts.answers.push_back(true); // write despite the pre-flight errors
    // Both texts are longer than their fields, so each gives a Text_Cut warning; the assertions
    // below expect both in one information message, not one message per warning.
    test::writeFile(t.state.ParGen_File,
                    "<Par_Gen><SNMP_Contact>a contact of many characters</SNMP_Contact>"
                    "<SNMP_Location>a location of many characters</SNMP_Location></Par_Gen>");
    QVERIFY(ui::compileAndWriteImage(t.ctx, nullptr));
    QCOMPARE(t.prompts.infos.size(), 1);
    QVERIFY(t.prompts.errors.isEmpty());
    const QString text = t.prompts.infos.first();
    QVERIFY2(text.startsWith(t.ctx.str(image::Entry_Image_Remarks)), qPrintable(text));
    QVERIFY(text.contains(t.ctx.str(image::Entry_Text_Cut) + QStringLiteral("ParGen.xml: SNMP_Contact")));
    QVERIFY(text.contains(QStringLiteral("ParGen.xml: SNMP_Location")));
    QVERIFY(fs::exists(bank(t)));
}

void UpdateDeviceStepTest::malformedDocumentShowsTheErrorAndKeepsTheOldImage() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    // A known old image, so the test can prove a failed compile leaves it untouched.
    test::writeFile(bank(t), "old image");
    // An unclosed document: compilation fails before anything is written, and the error names the
    // file.
    test::writeFile(t.state.SNMP_Trap_File, "<SNMP_Trap><SNMP_Trap_Read>");
    QVERIFY(!ui::compileAndWriteImage(t.ctx, nullptr));
    QCOMPARE(t.prompts.errors.size(), 1);
    QVERIFY(t.prompts.errors.first().startsWith(t.ctx.str(image::Entry_Image_Not_Written)));
    QVERIFY2(t.prompts.errors.first().contains(QStringLiteral("SNMP_Trap.xml")),
             qPrintable(t.prompts.errors.first()));
    QCOMPARE(test::readFile(bank(t)), std::string("old image"));
    QVERIFY(!QApplication::overrideCursor());
}

void UpdateDeviceStepTest::failedWriteShowsTheErrorAndStopsTheStep() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    t.prompts.answers.push_back(true); // write despite the pre-flight errors
    fs::create_directory(bank(t));     // a folder where the image should go
    // The write fails because bank.bin is a folder; the error names the file and no information
    // follows.
    QVERIFY(!ui::compileAndWriteImage(t.ctx, nullptr));
    QCOMPARE(t.prompts.errors.size(), 1);
    QVERIFY(t.prompts.errors.first().contains(QStringLiteral("bank.bin")));
    QVERIFY(t.prompts.infos.isEmpty());
}

void UpdateDeviceStepTest::neverCreatesAMissingProjectFolder() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    // With the project folder gone the step must fail with one error rather than recreate the
    // folder.
    fs::remove_all(t.state.Project_Path);
    QVERIFY(!ui::compileAndWriteImage(t.ctx, nullptr));
    QCOMPARE(t.prompts.errors.size(), 1);
    QVERIFY(!fs::exists(t.state.Project_Path));
}

// One row per answer to the pre-flight question: false must end the step with nothing written,
// true must write anyway.
void UpdateDeviceStepTest::preflightErrorsAskBeforeWriting_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("No ends the step") << false;
    QTest::newRow("Yes writes anyway") << true;
}

void UpdateDeviceStepTest::preflightErrorsAskBeforeWriting() {
    QFETCH(bool, answer);
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    copyFullProject(t, "My_Station 1");
    // The one scripted answer is consumed by the pre-flight question; the returned bool then
    // equals it.
    t.prompts.answers.push_back(answer);
    QCOMPARE(ui::compileAndWriteImage(t.ctx, nullptr), answer);
    QCOMPARE(t.prompts.questions.size(), 1);
    const QString text = t.prompts.questions.first();
    QVERIFY2(text.startsWith(t.ctx.str(preflight::Entry_Update_Errors_Found)), qPrintable(text));
    // The station name with an underscore and a space yields a Name_Characters error for
    // PROFINET_NAME_STA.
    QVERIFY2(text.contains(QStringLiteral("ParGen.xml PROFINET_NAME_STA: ") +
                           t.ctx.str(preflight::Entry_Name_Characters)),
             qPrintable(text));
    QVERIFY2(!text.contains(t.ctx.str(preflight::Entry_Snmp_V3_Des)), qPrintable(text)); // errors only
    QVERIFY(text.endsWith(t.ctx.str(preflight::Entry_Update_Write_Anyway)));
    QCOMPARE(fs::exists(bank(t)), answer); // No: nothing compiled, no image
    QVERIFY(t.prompts.errors.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

void UpdateDeviceStepTest::preflightWarningsAloneDoNotAsk() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    copyFullProject(t, "pump-station-7"); // DES privacy: a warning
    // The reference trap rows raise a pre-flight error (the first case answers a question for
    // them); empty read and write sections leave only the DES warning, which must not ask.
    test::writeFile(t.state.SNMP_Trap_File, "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>");
    QVERIFY(ui::compileAndWriteImage(t.ctx, nullptr));
    QVERIFY(t.prompts.questions.isEmpty());
    QVERIFY(fs::exists(bank(t)));
}

QTEST_MAIN(UpdateDeviceStepTest)
#include "update_device_step_test.moc"
