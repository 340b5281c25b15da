#include "progress_window.hpp"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <thread>

uc::boot::UpdateOutcome runWithProgressWindow(int& argc, char** argv, const std::string& title,
                                              const std::function<uc::boot::UpdateOutcome(const RunCallbacks&)>& work) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromStdString(title));
    window.resize(460, 300);
    auto* layout = new QVBoxLayout(&window);
    auto* step = new QLabel(QStringLiteral("Connecting to the device..."), &window);
    auto* bar = new QProgressBar(&window);
    bar->setRange(0, 1000);
    auto* logView = new QPlainTextEdit(&window);
    logView->setReadOnly(true);
    auto* close = new QPushButton(QStringLiteral("Close"), &window);
    close->setEnabled(false);
    layout->addWidget(step);
    layout->addWidget(bar);
    layout->addWidget(logView);
    layout->addWidget(close);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    window.show();

    uc::boot::UpdateOutcome outcome;
    bool finished = false;
    RunCallbacks callbacks;
    callbacks.progress = [&](const uc::boot::Progress& p) {
        const QString text = QStringLiteral("Operation %1 of %2: %3")
                                 .arg(p.operation)
                                 .arg(p.operations)
                                 .arg(QString::fromStdString(p.step));
        const int value = static_cast<int>(p.overall * 1000);
        QMetaObject::invokeMethod(&window, [=] {
            step->setText(text);
            bar->setValue(value);
        }, Qt::QueuedConnection);
    };
    callbacks.log = [&](const std::string& line) {
        const QString text = QString::fromStdString(line);
        QMetaObject::invokeMethod(&window, [=] { logView->appendPlainText(text); }, Qt::QueuedConnection);
    };
    std::thread worker([&] {
        outcome = work(callbacks);
        QMetaObject::invokeMethod(&window, [&] {
            finished = true;
            step->setText(QString::fromStdString(outcome.message));
            step->setStyleSheet(outcome.ok ? QStringLiteral("color: rgb(0,128,0);") : QStringLiteral("color: red;"));
            step->setWordWrap(true);
            if (outcome.ok) bar->setValue(1000);
            close->setEnabled(true);
            close->setFocus();
            if (outcome.ok) QTimer::singleShot(1500, &window, &QWidget::close);
        }, Qt::QueuedConnection);
    });
    QApplication::exec();
    worker.join(); // closing the window early waits for the device work to end
    if (!finished) QCoreApplication::processEvents();
    return outcome;
}
