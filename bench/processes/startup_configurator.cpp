#include <QApplication>

#include "ui/app/configurator.hpp"

// Usage: startup_configurator WORKSPACE — starts the configurator there and quits once shown.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    return uc::ui::runConfigurator(argv[1], true);
}
