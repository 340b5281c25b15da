/*
 * Tests runMibStep, which asks where to save a module generated from the project's SNMP_Trap.xml
 * and writes it there. The fake prompts supply queued save paths and answers and record requests,
 * questions, errors and shown messages; with no path queued, the dialog counts as cancelled. The
 * cases cover the written bytes and the name proposed on the next save, asking before replacing, a
 * row refused before anything is written, and a document that cannot be read.
 */
#include <QtTest>

#include "core/generators/mib_writer.hpp"
#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "ui/generators/mib_step.hpp"

namespace fs = std::filesystem;
using namespace uc;

namespace {
QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}
// Reads a file from the mib_rows test data: the input document and the exact module expected from
// it.
std::string fixture(const char* name) {
    return test::readFile(test::testDataDir() / "mib_rows" / name);
}
} // namespace

class MibStepTest : public QObject {
    Q_OBJECT

private slots:
    void savesTheModuleAndProposesTheLastName() {
        test::TempDir dir;
        test::TestContext t(dir.path());
        t.activateProject("p1");
        test::writeFile(t.state.SNMP_Trap_File, fixture("SNMP_Trap.xml"));
        fs::create_directories(dir / "out");
        t.prompts.savePaths.push_back(q(dir / "out" / "gateway.mib"));
        ui::runMibStep(t.ctx, nullptr);
        QCOMPARE(test::readFile(dir / "out" / "gateway.mib"), fixture("expected.mib"));
        // The user is told what was written and where.
        QCOMPARE(t.prompts.shown, QStringList{t.ctx.str(1351) + q(dir / "out" / "gateway.mib")});
        QVERIFY(t.prompts.errors.isEmpty());

        // With no path queued this second run is cancelled. Its request proposes gateway.mib, the
        // name saved last time, where the first request proposed none; both start in the project
        // folder.
        ui::runMibStep(t.ctx, nullptr); // cancelled
        QCOMPARE(t.prompts.saveRequests.size(), size_t(2));
        const auto& first = t.prompts.saveRequests[0];
        QCOMPARE(first.folder, q(t.state.Project_Path));
        QCOMPARE(first.proposedName, QString());
        QCOMPARE(first.filter, QStringLiteral("Management Information Base (*.mib)"));
        QCOMPARE(first.defaultSuffix, QStringLiteral("mib"));
        const auto& second = t.prompts.saveRequests[1];
        QCOMPARE(second.folder, q(t.state.Project_Path));
        QCOMPARE(second.proposedName, QStringLiteral("gateway.mib"));
        QCOMPARE(t.prompts.shown.size(), 1); // a cancelled save says nothing more
    }

    void asksBeforeReplacing() {
        test::TempDir dir;
        test::TestContext t(dir.path());
        t.activateProject("p1");
        const fs::path target = t.state.Project_Path / "gateway.mib";
        test::writeFile(target, "old");
        t.prompts.savePaths = {q(target), q(target)};
        t.prompts.answers = {false, true};
        ui::runMibStep(t.ctx, nullptr);
        QCOMPARE(test::readFile(target), std::string("old"));
        ui::runMibStep(t.ctx, nullptr);
        // Without SNMP_Trap.xml the step still writes the default output, mibBytes({}).
        QCOMPARE(test::readFile(target), generators::mibBytes({})); // no SNMP_Trap.xml: the fixed part only
        QCOMPARE(t.prompts.questions, QStringList({t.ctx.str(1103), t.ctx.str(1103)}));
    }

    void refusesARowThatWouldBreakTheModule() {
        test::TempDir dir;
        test::TestContext t(dir.path());
        t.activateProject("p1");
        // Both read rows are enabled. The expected error is built through mibRefusalText with the
        // same string table, naming the read table, row 2, as AlreadyUsed, so the check follows
        // the wording. The file must not exist afterwards.
        test::writeFile(t.state.SNMP_Trap_File,
                        "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Description=\"a\"/>"
                        "<row Enable=\"Y\" Description=\"traps\"/></SNMP_Trap_Read>"
                        "<SNMP_Trap_Write/></SNMP_Trap>");
        t.prompts.savePaths.push_back(q(t.state.Project_Path / "gateway.mib"));
        ui::runMibStep(t.ctx, nullptr);
        QCOMPARE(
            t.prompts.errors,
            QStringList({QString::fromStdString(generators::mibRefusalText(
                {generators::MibTable::Read, 2, generators::MibRefusalReason::AlreadyUsed}, t.strings))}));
        QVERIFY(!fs::exists(t.state.Project_Path / "gateway.mib"));
    }

    void reportsAMalformedDocument() {
        test::TempDir dir;
        test::TestContext t(dir.path());
        t.activateProject("p1");
        // Unlike the document above, this one has no SNMP_Trap_Write element. The result is one
        // error starting with entry 1157 and no file written.
        test::writeFile(t.state.SNMP_Trap_File, "<SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>");
        t.prompts.savePaths.push_back(q(t.state.Project_Path / "gateway.mib"));
        ui::runMibStep(t.ctx, nullptr);
        QCOMPARE(t.prompts.errors.size(), 1);
        QVERIFY(t.prompts.errors[0].startsWith(t.ctx.str(1157)));
        QVERIFY(!fs::exists(t.state.Project_Path / "gateway.mib"));
    }
};

QTEST_MAIN(MibStepTest)
#include "mib_step_test.moc"
