#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "boot/update_sequencer.hpp"

namespace Ui {
class ProgressWindow;
}

// The update tool's window: title, current step, a progress bar and the log; it closes by itself
// after success and stays open after a failure until the user closes it.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(const QString& title, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    void showProgress(const uc::boot::Progress& p);
    void appendLog(const QString& line);
    // Success in green, closing 1.5 s later; a failure in red, open until closed.
    void showOutcome(const uc::boot::UpdateOutcome& outcome);

private:
    std::unique_ptr<Ui::ProgressWindow> m_ui;
};

struct RunCallbacks {
    std::function<void(const uc::boot::Progress&)> progress;
    std::function<void(const std::string&)> log;
};

// Runs `work` on a worker thread while the window shows its progress. Returns work's outcome.
uc::boot::UpdateOutcome
runWithProgressWindow(int& argc, char** argv, const std::string& title,
                      const std::function<uc::boot::UpdateOutcome(const RunCallbacks&)>& work);
