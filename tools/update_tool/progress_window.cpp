#include "progress_window.hpp"

#include <QApplication>
#include <QTimer>
#include <thread>

#include "ui_progress_window.h"

ProgressWindow::ProgressWindow(const QString& title, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ProgressWindow>()) {
    m_ui->setupUi(this);
    setWindowTitle(title);
    connect(m_ui->Btn_Close, &QPushButton::clicked, this, &QWidget::close);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::showProgress(const uc::boot::Progress& p) {
    m_ui->L_Step->setText(QStringLiteral("Operation %1 of %2: %3")
                              .arg(p.operation)
                              .arg(p.operations)
                              .arg(QString::fromStdString(p.step)));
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
    m_ui->Btn_Close->setFocus();
    if (outcome.ok)
        QTimer::singleShot(1500, this, &QWidget::close);
}

uc::boot::UpdateOutcome
runWithProgressWindow(int& argc, char** argv, const std::string& title,
                      const std::function<uc::boot::UpdateOutcome(const RunCallbacks&)>& work) {
    QApplication app(argc, argv);
    ProgressWindow window(QString::fromStdString(title));
    window.show();

    uc::boot::UpdateOutcome outcome;
    bool finished = false;
    RunCallbacks callbacks;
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
                finished = true;
                window.showOutcome(outcome);
            },
            Qt::QueuedConnection);
    });
    QApplication::exec();
    worker.join(); // closing the window early waits for the device work to end
    if (!finished)
        QCoreApplication::processEvents();
    return outcome;
}
