#include "ui/platform/qt_services.hpp"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QUrl>

namespace uc::ui {

namespace {
// The titles of the message boxes.
constexpr int Entry_Title_Error = 1360;
constexpr int Entry_Title_Information = 1361;
constexpr int Entry_Title_Confirm = 1362;
} // namespace

QString QtPrompts::title(int entry, const char* english) const {
    const QString text = m_strings ? QString::fromStdString((*m_strings)[entry]).trimmed() : QString();
    return text.isEmpty() ? QString::fromLatin1(english) : text;
}

void QtPrompts::error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, title(Entry_Title_Error, "Error"), text, QMessageBox::Ok);
}

void QtPrompts::information(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, title(Entry_Title_Information, "Information"), text, QMessageBox::Ok);
}

bool QtPrompts::question(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, title(Entry_Title_Confirm, "Confirm"), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtPrompts::saveFileName(QWidget* parent, const SaveRequest& request) {
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Callers ask their own overwrite question; the dialog must not ask a second time.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtPrompts::openFileName(QWidget* parent, const SaveRequest& request) {
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void DesktopBrowser::open(const QString& url) {
    QDesktopServices::openUrl(QUrl(url));
}

namespace {

// How a started program ended, noted when its QProcess reports it (the QProcess goes soon after).
struct ProcessEnd {
    bool ended = false;
    std::optional<int> exitCode;
};

// A program started by the launcher: finished once its QProcess has ended (or is gone).
class StartedProcess final : public Launcher::Handle {
public:
    StartedProcess(QProcess* process, std::shared_ptr<ProcessEnd> end)
        : m_process(process), m_end(std::move(end)) {}
    bool finished() override {
        return m_end->ended || !m_process || m_process->state() == QProcess::NotRunning;
    }
    std::optional<int> exitCode() override { return m_end->exitCode; }

private:
    QPointer<QProcess> m_process;
    std::shared_ptr<ProcessEnd> m_end;
};

} // namespace

ProcessLauncher::ProcessLauncher(QObject* owner) : m_owner(owner) {}

std::unique_ptr<Launcher::Handle> ProcessLauncher::start(const QString& program, const QString& arguments,
                                                         bool /*hidden: no separate window state on X11*/,
                                                         const QString& workingFolder) {
    QObject* owner = m_owner ? m_owner.data() : QCoreApplication::instance();
    auto* process = new QProcess(owner);
    process->setProgram(program);
    process->setArguments(QProcess::splitCommand(arguments));
    // Without a working folder the program starts in its own, where it finds the files beside it.
    // It shares our terminal.
    process->setWorkingDirectory(workingFolder.isEmpty() ? QFileInfo(program).absolutePath() : workingFolder);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return nullptr;
    }
    auto end = std::make_shared<ProcessEnd>();
    QObject::connect(process, &QProcess::finished, process, [end](int code, QProcess::ExitStatus status) {
        end->ended = true;
        if (status == QProcess::NormalExit)
            end->exitCode = code;
    });
    // A program still running when the wait ends goes on: once it ends it is reaped and its QProcess
    // goes, so no zombie stays behind for the rest of the run.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // Destroying a running QProcess would kill the program: when the owner goes first (the
    // application at exit), a program still running is let go and lives on.
    if (owner)
        QObject::connect(owner, &QObject::destroyed, process, [process] {
            if (process->state() != QProcess::NotRunning)
                process->setParent(nullptr);
        });
    return std::make_unique<StartedProcess>(process, end);
}

std::chrono::milliseconds SteadyClock::now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyClock::sleep(std::chrono::milliseconds d) {
    QThread::msleep(static_cast<unsigned long>(d.count()));
}

} // namespace uc::ui
