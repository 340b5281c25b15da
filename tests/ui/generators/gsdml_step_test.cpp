/*
 * Tests runGsdmlSaveStage, which asks where to save a file under a name it is given and writes
 * bytes generated from the project's ParGen.xml. The fake prompts hand out queued save paths and
 * yes/no answers in order, and record every request, question, error and shown message. With no
 * path queued, the save dialog counts as cancelled. The cases cover what the save request
 * proposes, writing under the given name into the chosen folder only, asking before replacing, and
 * a single error for each kind of write that cannot succeed.
 */
#include <QtTest>

#include "core/generators/gsdml_writer.hpp"
#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "ui/generators/gsdml_step.hpp"

namespace fs = std::filesystem;
using namespace uc;

namespace {
const QString Name = QStringLiteral("GSDML-V2.31-Korvan-UX51820_line2-20240131.xml");
// With 32 inputs, 64 outputs and a station name, the expected bytes are gsdmlBytes({32, 64,
// "plc-gateway"}), which shows the values flow from the XML into the output.
const std::string ParGen = "<Par_Gen><PROFINET_NB_IN>32</PROFINET_NB_IN><PROFINET_NB_OUT>64</PROFINET_NB_OUT>"
                           "<PROFINET_NAME_STA>plc-gateway</PROFINET_NAME_STA></Par_Gen>";
QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}
} // namespace

class GsdmlStepTest : public QObject {
    Q_OBJECT

private slots:
    void asksForTheFolderWithTheComposedNameAsFilter() {
        test::TempDir dir;
        test::TestContext t(dir.path());
        t.activateProject("p1");
        // No path is queued, so the dialog is cancelled. The request must filter on the exact
        // name, and nothing may be written: bin stays empty and it is the project folder's only
        // entry.
        ui::runGsdmlSaveStage(t.ctx, nullptr, Name); // cancelled
        QCOMPARE(t.prompts.saveRequests.size(), size_t(1));
        const auto& r = t.prompts.saveRequests[0];
        QCOMPARE(r.folder, q(t.state.Project_Path));
        QCOMPARE(r.proposedName, Name);
        QCOMPARE(r.filter, QStringLiteral("PROFINET XML (") + Name + QStringLiteral(")"));
        QVERIFY(t.prompts.shown.isEmpty());
        QVERIFY(fs::is_empty(t.state.Project_Path / "bin"));
        QCOMPARE(std::distance(fs::directory_iterator(t.state.Project_Path), fs::directory_iterator()), 1);
    }

    void writesTheComposedNameIntoTheChosenFolderOnly() {
        test::TempDir dir;
        test::TestContext t(dir.path());
        t.activateProject("p1");
        test::writeFile(t.state.ParGen_File, ParGen);
        fs::create_directories(dir / "elsewhere");
        // The user types another file name, but only its folder counts; the file is written under
        // Name.
        t.prompts.savePaths.push_back(q(dir / "elsewhere" / "typed-name.xml"));
        ui::runGsdmlSaveStage(t.ctx, nullptr, Name);
        const fs::path written = dir / "elsewhere" / Name.toStdString();
        QVERIFY(fs::exists(written));
        QVERIFY(!fs::exists(dir / "elsewhere" / "typed-name.xml"));
        QCOMPARE(test::readFile(written), generators::gsdmlBytes({32, 64, "plc-gateway"}));
        // The user is told what was written and where.
        QCOMPARE(t.prompts.shown, QStringList{t.ctx.str(1350) + q(written)});
        QVERIFY(t.prompts.errors.isEmpty());
    }

    void asksBeforeReplacing() {
        test::TempDir dir;
        test::TestContext t(dir.path());
        t.activateProject("p1");
        const fs::path target = t.state.Project_Path / Name.toStdString();
        test::writeFile(target, "old");
        t.prompts.savePaths = {q(target), q(target)};
        // The first run answers No and keeps the old bytes; the second answers Yes. With no
        // ParGen.xml present, the second run writes the default bytes. Both runs ask question 196.
        t.prompts.answers = {false, true};
        ui::runGsdmlSaveStage(t.ctx, nullptr, Name);
        QCOMPARE(test::readFile(target), std::string("old"));
        ui::runGsdmlSaveStage(t.ctx, nullptr, Name);
        QCOMPARE(test::readFile(target), generators::gsdmlBytes({}));
        QCOMPARE(t.prompts.questions, QStringList({t.ctx.str(196), t.ctx.str(196)}));
        QVERIFY(t.prompts.errors.isEmpty());
    }

    void reportsWhatCannotBeWritten_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("malformed ParGen.xml") << QStringLiteral("ParGen.xml");
        QTest::newRow("read-only file") << QStringLiteral("read-only");
        QTest::newRow("folder is a file") << QStringLiteral("folder");
    }
    // Each row fails differently, but every one must produce exactly one error that starts with
    // entry 1156 and contains the row's key word.
    void reportsWhatCannotBeWritten() {
        QFETCH(QString, what);
        test::TempDir dir;
        test::TestContext t(dir.path());
        t.activateProject("p1");
        fs::path folder = t.state.Project_Path;
        const fs::path target = folder / Name.toStdString();
        if (what == QStringLiteral("ParGen.xml"))
            test::writeFile(t.state.ParGen_File, "<Par_Gen>");
        if (what == QStringLiteral("read-only")) {
            test::writeFile(target, "old");
            // The file is read-only, and the replace question is answered Yes, so the failure
            // comes from the write itself rather than from a refusal.
            fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
            t.prompts.answers = {true};
        }
        if (what == QStringLiteral("folder")) {
            // A regular file stands where the chosen folder should be, so nothing can be created
            // beneath it.
            test::writeFile(dir / "blocker", "a file");
            folder = dir / "blocker";
        }
        t.prompts.savePaths.push_back(q(folder / "x.xml"));
        ui::runGsdmlSaveStage(t.ctx, nullptr, Name);
        QCOMPARE(t.prompts.errors.size(), 1);
        QVERIFY(t.prompts.errors[0].startsWith(t.ctx.str(1156)));
        QVERIFY2(t.prompts.errors[0].contains(what), qPrintable(t.prompts.errors[0]));
        // When the target exists, its old bytes must be untouched.
        if (fs::exists(target))
            QCOMPARE(test::readFile(target), std::string("old"));
    }
};

QTEST_MAIN(GsdmlStepTest)
#include "gsdml_step_test.moc"
