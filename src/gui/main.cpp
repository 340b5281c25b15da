#include <QApplication>

#include "ui/app/configurator.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("uc51820"));
    // The workspace is the folder of the executable.
    return uc::ui::runConfigurator(QCoreApplication::applicationDirPath().toStdString());
}
