// The SNMP access editor over documents it cannot read: every malformed or non-XML document, a
// FIFO and a device. Each is reported with what is wrong; a document is kept as
// SNMP_Trap.xml.bad before the editor saves over it; nothing is written while the editor opens.
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "core/snmp/trap_table.hpp"
#include "fake_services.hpp"
#include "malformed_documents.hpp"
#include "temp_dir.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"

using namespace uc;
namespace fs = std::filesystem;
using ui::TFSNMP_Trap_Access;

// Each test function runs against a fresh project and window: the window is built before any
// document is written, so the file is read only when a test shows the window.
class SnmpTrapAccessDocumentsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> m_dir;
    std::unique_ptr<test::TestContext> m_tc;
    // Destroyed first in cleanup, before the context it was built from and the directory that
    // context points into.
    std::unique_ptr<TFSNMP_Trap_Access> m_w;

    fs::path file() const { return m_tc->state.SNMP_Trap_File; }

private slots:
    void init() {
        m_dir = std::make_unique<test::TempDir>();
        m_tc = std::make_unique<test::TestContext>(m_dir->path());
        m_tc->activateProject("P1");
        m_w = std::make_unique<TFSNMP_Trap_Access>(m_tc->ctx);
    }
    void cleanup() {
        m_w.reset();
        m_tc.reset();
        m_dir.reset();
    }

    // One row for each malformed document, named after its file.
    void malformedDocumentIsReportedAndKeptAsBadOnSave_data() {
        QTest::addColumn<QString>("name");
        for (const test::MalformedDocument& d : test::malformedDocuments())
            QTest::newRow(d.file) << QString::fromLatin1(d.file);
    }
    // Opening must give exactly one error, prefixed with the file name and giving a line and
    // column, and must leave the bytes on disk as they were; OK must then accept, keep those bytes
    // in SNMP_Trap.xml.bad and write a document that loads without error.
    void malformedDocumentIsReportedAndKeptAsBadOnSave() {
        QFETCH(QString, name);
        // A table without any element is malformed too: the two sections are missing.
        const std::string bytes =
            test::readFile(test::testDataDir() / "malformed_documents" / name.toStdString());
        test::writeFile(file(), bytes);
        m_w->show();
        QCOMPARE(m_tc->prompts.errors.size(), qsizetype(1));
        const QString message = m_tc->prompts.errors.first();
        QVERIFY2(message.startsWith(QStringLiteral("SNMP_Trap.xml: ")), qPrintable(message));
        QVERIFY2(message.contains(QRegularExpression(QStringLiteral(" at line \\d+, column \\d+\n"))),
                 qPrintable(message));
        QCOMPARE(test::readFile(file()), bytes);

        m_w->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
        QCOMPARE(m_w->result(), int(QDialog::Accepted));
        QCOMPARE(test::readFile(fs::path(file()) += ".bad"), bytes);
        const snmp::TrapEditorLoad saved = snmp::loadTrapTables(file());
        QVERIFY(!saved.error);
    }

    void fifoOrDeviceIsNamedAndLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << QStringLiteral("is a FIFO, not a file");
        QTest::newRow("device") << QStringLiteral("is a device, not a file");
    }
    // The FIFO is made with mkfifo; the device case puts a symlink to /dev/null at the document's
    // path.
    void fifoOrDeviceIsNamedAndLeftAlone() {
        QFETCH(QString, kind);
        if (kind.contains(QStringLiteral("FIFO")))
            QCOMPARE(::mkfifo(file().c_str(), 0644), 0);
        else
            fs::create_symlink("/dev/null", file());
        m_w->show();
        QCOMPARE(m_tc->prompts.errors.size(), qsizetype(1));
        QVERIFY2(m_tc->prompts.errors.first().startsWith(QStringLiteral("SNMP_Trap.xml: ") + kind),
                 qPrintable(m_tc->prompts.errors.first()));
        // The special file is still there after opening, not replaced by a regular file.
        QVERIFY(!fs::is_regular_file(file()));
    }
};

QTEST_MAIN(SnmpTrapAccessDocumentsTest)
#include "snmp_trap_access_documents_test.moc"
