// The communication window over documents it cannot read: every malformed or non-XML document,
// a FIFO and a device. Each is reported with what is wrong; a document is kept as ParGen.xml.bad
// before the window saves over it; nothing is written while the window opens.
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "core/comm/pargen_fields.hpp"
#include "core/comm/pargen_writer.hpp"
#include "support/fake_services.hpp"
#include "support/malformed_documents.hpp"
#include "support/temp_dir.hpp"
#include "ui/comm/pargen_window.hpp"

using namespace uc;
using uc::ui::TFParGen;
namespace fs = std::filesystem;

// init gives each test a fresh folder, context, project and window. cleanup frees the window
// first, so the window never outlives the context it was made over.
class ParGenWindowDocumentsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> m_dir;
    std::unique_ptr<test::TestContext> m_tc;
    std::unique_ptr<TFParGen> m_w;

    // The document the window reads and writes, as held in the context's state.
    fs::path parGen() const { return m_tc->state.ParGen_File; }
    void showWindow() {
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
    }

private slots:
    void init() {
        m_dir = std::make_unique<test::TempDir>();
        m_tc = std::make_unique<test::TestContext>(m_dir->path());
        // Entries 1120 to 1122 read as E1120 to E1122, so each message shows which entries framed
        // it. Read messages start with E1121 and end with E1122.
        for (int entry : {1120, 1121, 1122})
            m_tc->strings.set(entry, "E" + std::to_string(entry));
        m_tc->activateProject("Plant");
        // Made before any document exists. Tests write the document afterwards and judge the
        // window only after showWindow, which is when the window takes the document in.
        m_w = std::make_unique<TFParGen>(m_tc->ctx, nullptr);
    }
    void cleanup() {
        m_w.reset();
        m_tc.reset();
        m_dir.reset();
    }

    void malformedDocumentIsReportedAndKeptAsBadOnSave_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("noElement");
        // One row per prepared malformed document, named after its file.
        for (const test::MalformedDocument& d : test::malformedDocuments())
            QTest::newRow(d.file) << QString::fromLatin1(d.file) << d.noElement;
    }
    void malformedDocumentIsReportedAndKeptAsBadOnSave() {
        QFETCH(QString, file);
        QFETCH(bool, noElement);
        const std::string bytes =
            test::readFile(test::testDataDir() / "malformed_documents" / file.toStdString());
        test::writeFile(parGen(), bytes);
        showWindow();
        QCOMPARE(m_w->fields(), comm::parGenFallbackFields());
        // Opening changed no byte of the unreadable document.
        QCOMPARE(test::readFile(parGen()), bytes);
        fs::path bad = parGen();
        bad += ".bad";
        // noElement documents raise no message. Every other one raises exactly one, naming the
        // file, the line and column of the error, and entry 1122.
        if (noElement) {
            // Nothing to lose: the document reads as one in which every key is missing.
            QVERIFY2(m_tc->prompts.errors.isEmpty(), qPrintable(m_tc->prompts.errors.join(QChar(u'\n'))));
        } else {
            QCOMPARE(m_tc->prompts.errors.size(), 1);
            const QString message = m_tc->prompts.errors.first();
            QVERIFY2(message.startsWith(QStringLiteral("E1121ParGen.xml: ")), qPrintable(message));
            QVERIFY2(message.contains(QRegularExpression(QStringLiteral(" at line \\d+, column \\d+E1122$"))),
                     qPrintable(message));
        }
        // OK saves the fallback fields over the document. The unreadable bytes survive in the .bad
        // copy only when the document raised a message.
        QTest::mouseClick(m_w->findChild<QPushButton*>(QStringLiteral("Btn_OK")), Qt::LeftButton);
        QCOMPARE(m_w->result(), int(QDialog::Accepted));
        QCOMPARE(test::readFile(parGen()), comm::parGenXml(comm::parGenFallbackFields()));
        if (noElement)
            QVERIFY(!fs::exists(bad));
        else
            QCOMPARE(test::readFile(bad), bytes);
    }

    void fifoOrDeviceIsNamedAndLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        // The kind text decides what to create, and it is also the expected start of the message
        // after the file name.
        QTest::newRow("FIFO") << QStringLiteral("is a FIFO, not a file");
        QTest::newRow("device") << QStringLiteral("is a device, not a file");
    }
    void fifoOrDeviceIsNamedAndLeftAlone() {
        QFETCH(QString, kind);
        // Removed first so that the FIFO or link can take the document's name.
        fs::remove(parGen());
        if (kind.contains(QStringLiteral("FIFO")))
            QCOMPARE(::mkfifo(parGen().c_str(), 0644), 0);
        else
            fs::create_symlink("/dev/null", parGen());
        showWindow();
        QCOMPARE(m_tc->prompts.errors.size(), 1);
        QVERIFY2(m_tc->prompts.errors.first().startsWith(QStringLiteral("E1121ParGen.xml: ") + kind),
                 qPrintable(m_tc->prompts.errors.first()));
        QCOMPARE(m_w->fields(), comm::parGenFallbackFields());
        // The window left the FIFO or link in place and did not replace it with a regular file.
        QVERIFY(!fs::is_regular_file(parGen()));
    }
};

QTEST_MAIN(ParGenWindowDocumentsTest)
#include "pargen_window_documents_test.moc"
