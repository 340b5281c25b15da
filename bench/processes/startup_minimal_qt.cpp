#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The baseline: a minimal Qt Widgets window, shown, then the program quits.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(new QLabel(QStringLiteral("Hello")));
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    w.resize(694, 484);
    w.show();
    QTimer::singleShot(0, &w, [] { QCoreApplication::quit(); });
    return QApplication::exec();
}
