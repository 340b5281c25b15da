/*
 * Shows the progress of an update in a Qt window while the device work runs on a separate thread.
 * runWithProgressWindow creates the application and the window, then starts a worker that calls
 * `work` with callbacks. Those callbacks and the final outcome post lambdas to the window as
 * queued calls, so widgets are only touched on the GUI thread. The event loop runs until the
 * window closes, and then the worker is joined.
 */
#include "progress_window.hpp"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <filesystem>
#include <thread>

#include "core/i18n/string_table.hpp"

#include "ui_progress_window.h"

namespace {

// The tool's texts in the configurator's language: it names the language file it reads in
// UC51820_LANGUAGE_FILE (nothing: the built-in English texts).
const uc::i18n::StringTable& texts() {
    // Built once, on the first call. The result of the read is discarded, so a missing or
    // unreadable file leaves the table as it was constructed.
    static const uc::i18n::StringTable table = [] {
        uc::i18n::StringTable t;
        const QByteArray file = qgetenv("UC51820_LANGUAGE_FILE");
        if (!file.isEmpty())
            (void)t.Read_Lang_File(std::filesystem::path(file.toStdString()));
        return t;
    }();
    return table;
}

QString text(int entry) {
    return QString::fromStdString(texts()[entry]);
}

constexpr int Text_Connecting = 1364;
constexpr int Text_Operation = 1365;
constexpr int Text_Close = 1366;

} // namespace

ProgressWindow::ProgressWindow(const QString& title, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ProgressWindow>()) {
    m_ui->setupUi(this);
    setWindowTitle(title);
    m_ui->L_Step->setText(text(Text_Connecting));
    m_ui->Btn_Close->setText(text(Text_Close));
    connect(m_ui->Btn_Close, &QPushButton::clicked, this, &QWidget::close);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::showProgress(const uc::boot::Progress& p) {
    // Text_Operation is filled in order: the operation number, the operation count, then the step
    // name.
    m_ui->L_Step->setText(
        text(Text_Operation).arg(p.operation).arg(p.operations).arg(QString::fromStdString(p.step)));
    // overall is a fraction of the whole job, so 0.375 becomes 375. This is the same scale that
    // showOutcome fills with 1000 on success.
    m_ui->PB_Overall->setValue(static_cast<int>(p.overall * 1000));
}

void ProgressWindow::appendLog(const QString& line) {
    m_ui->M_Log->appendPlainText(line);
}

void ProgressWindow::showOutcome(const uc::boot::UpdateOutcome& outcome) {
    m_ui->L_Step->setText(QString::fromStdString(outcome.message));
    m_ui->L_Step->setStyleSheet(outcome.ok ? QStringLiteral("color: rgb(0,128,0);")
                                           : QStringLiteral("color: red;"));
    m_ui->L_Step->setWordWrap(true);
    if (outcome.ok)
        m_ui->PB_Overall->setValue(1000);
    m_ui->Btn_Close->setEnabled(true);
    // The focus lets a key press close a window that stays open after a failure.
    m_ui->Btn_Close->setFocus();
    if (outcome.ok)
        QTimer::singleShot(1500, this, &QWidget::close);
}

uc::boot::UpdateOutcome
runWithProgressWindow(int& argc, char** argv, const std::string& title,
                      const std::function<uc::boot::UpdateOutcome(const RunCallbacks&)>& work) {
    QApplication app(argc, argv);
    // Qt's own texts in the language the configurator passed on in LANGUAGE.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    ProgressWindow window(QString::fromStdString(title));
    window.show();

    uc::boot::UpdateOutcome outcome;
    bool finished = false;
    RunCallbacks callbacks;
    // Runs on the worker thread. p is copied into the lambda because the worker's Progress may no
    // longer exist when the GUI thread runs it.
    callbacks.progress = [&](const uc::boot::Progress& p) {
        QMetaObject::invokeMethod(
            &window, [&window, p] { window.showProgress(p); }, Qt::QueuedConnection);
    };
    callbacks.log = [&](const std::string& line) {
        const QString text = QString::fromStdString(line);
        QMetaObject::invokeMethod(
            &window, [&window, text] { window.appendLog(text); }, Qt::QueuedConnection);
    };
    std::thread worker([&] {
        outcome = work(callbacks);
        QMetaObject::invokeMethod(
            &window,
            [&] {
                // Set only on the GUI thread, and only once the queued outcome call has actually
                // run.
                finished = true;
                window.showOutcome(outcome);
            },
            Qt::QueuedConnection);
    });
    QApplication::exec();
    worker.join(); // closing the window early waits for the device work to end
    // If the window was closed before the worker ended, the queued outcome call is still pending.
    // One round of event processing runs it while the window still exists.
    if (!finished)
        QCoreApplication::processEvents();
    return outcome;
}
