#include <QApplication>
#include <QtTest>

#include "core/image/image_compiler.hpp"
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
};

namespace {
fs::path bank(const test::TestContext& t) { return t.state.Project_Path / "bin" / "bank.bin"; }
} // namespace

void UpdateDeviceStepTest::writesTheImageOfTheActiveProject() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    for (const char* doc : {"ParGen.xml", "SNMP_Trap.xml"})
        fs::copy_file(test::testDataDir() / "image_full" / doc, t.state.Project_Path / doc);
    QVERIFY(ui::compileAndWriteImage(t.ctx, nullptr));
    QCOMPARE(test::readFile(bank(t)), test::readFile(test::testDataDir() / "image_full" / "bank.bin"));
    QVERIFY(t.prompts.shown.isEmpty());
    QVERIFY(!QApplication::overrideCursor()); // the busy cursor is gone again
}

void UpdateDeviceStepTest::createsAMissingBinFolder() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    fs::remove(t.state.Project_Path / "bin");
    QVERIFY(ui::compileAndWriteImage(t.ctx, nullptr));
    QCOMPARE(fs::file_size(bank(t)), uintmax_t(image::Image_Size));
}

void UpdateDeviceStepTest::warningsComeInOneMessage() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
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
    test::writeFile(bank(t), "old image");
    test::writeFile(t.state.SNMP_Trap_File, "<SNMP_Trap><SNMP_Trap_Read>");
    QVERIFY(!ui::compileAndWriteImage(t.ctx, nullptr));
    QCOMPARE(t.prompts.errors.size(), 1);
    QVERIFY(t.prompts.errors.first().startsWith(t.ctx.str(image::Entry_Image_Not_Written)));
    QVERIFY2(t.prompts.errors.first().contains(QStringLiteral("SNMP_Trap.xml")), qPrintable(t.prompts.errors.first()));
    QCOMPARE(test::readFile(bank(t)), std::string("old image"));
    QVERIFY(!QApplication::overrideCursor());
}

void UpdateDeviceStepTest::failedWriteShowsTheErrorAndStopsTheStep() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    fs::create_directory(bank(t)); // a folder where the image should go
    QVERIFY(!ui::compileAndWriteImage(t.ctx, nullptr));
    QCOMPARE(t.prompts.errors.size(), 1);
    QVERIFY(t.prompts.errors.first().contains(QStringLiteral("bank.bin")));
    QVERIFY(t.prompts.infos.isEmpty());
}

void UpdateDeviceStepTest::neverCreatesAMissingProjectFolder() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    fs::remove_all(t.state.Project_Path);
    QVERIFY(!ui::compileAndWriteImage(t.ctx, nullptr));
    QCOMPARE(t.prompts.errors.size(), 1);
    QVERIFY(!fs::exists(t.state.Project_Path));
}

QTEST_MAIN(UpdateDeviceStepTest)
#include "update_device_step_test.moc"
