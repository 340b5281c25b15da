#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstring>
#include <memory>

#include "quit_when_painted.hpp"

// The baseline: a minimal Qt Widgets window, shown, then the program quits (with --painted: once
// the window has been painted).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool painted = argc > 1 && std::strcmp(argv[1], "--painted") == 0;
    std::unique_ptr<QuitWhenPainted> quit;
    if (painted)
        quit = std::make_unique<QuitWhenPainted>();
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(new QLabel(QStringLiteral("Hello")));
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    w.resize(694, 484);
    w.show();
    if (!painted)
        QTimer::singleShot(0, &w, [] { QCoreApplication::quit(); });
    return QApplication::exec();
}
