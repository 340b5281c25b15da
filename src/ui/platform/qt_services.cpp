#include "ui/platform/qt_services.hpp"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <thread>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace uc::ui {

void QtPrompts::error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Error"), text, QMessageBox::Ok);
}

void QtPrompts::information(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QStringLiteral("Information"), text, QMessageBox::Ok);
}

bool QtPrompts::question(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtPrompts::saveFileName(QWidget* parent, const SaveRequest& request) {
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Callers ask their own overwrite question; the dialog must not ask a second time.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

void DesktopBrowser::open(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

namespace {

// A child started with posix_spawn. The program keeps running when the handle goes away.
class SpawnedProcess final : public Launcher::Handle {
public:
    explicit SpawnedProcess(pid_t pid) : m_pid(pid) {}
    ~SpawnedProcess() override {
        // A program still running when the wait ends goes on; reap it when it ends, so no zombie
        // stays behind for the rest of the run.
        if (!finished()) std::thread([pid = m_pid] {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }).detach();
    }
    bool finished() override {
        if (m_done) return true;
        int status = 0;
        const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid || r < 0) m_done = true;
        return m_done;
    }

private:
    pid_t m_pid;
    bool m_done = false;
};

} // namespace

std::unique_ptr<Launcher::Handle> ProcessLauncher::start(const QString& program, const QString& arguments,
                                                         bool /*hidden: no separate window state on X11*/,
                                                         const QString& workingFolder) {
    const QByteArray path = program.toLocal8Bit();
    if (::access(path.constData(), X_OK) != 0) return nullptr;
    QList<QByteArray> args{path};
    for (const QString& a : QProcess::splitCommand(arguments)) args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Without a working folder the program starts in its own, where it finds the files beside it.
    const QByteArray folder =
        (workingFolder.isEmpty() ? QFileInfo(program).absolutePath() : workingFolder).toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return nullptr;
    return std::make_unique<SpawnedProcess>(pid);
}

std::chrono::milliseconds SteadyClock::now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyClock::sleep(std::chrono::milliseconds d) { QThread::msleep(static_cast<unsigned long>(d.count())); }

} // namespace uc::ui
