#include <QApplication>
#include <cstring>
#include <memory>

#include "quit_when_painted.hpp"
#include "ui/app/configurator.hpp"

// Usage: startup_configurator [--painted] WORKSPACE — starts the configurator there and quits
// once its main window is shown (with --painted: once it has been painted).
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool painted = argc > 1 && std::strcmp(argv[1], "--painted") == 0;
    if (argc < (painted ? 3 : 2))
        return 2;
    std::unique_ptr<QuitWhenPainted> quit;
    if (painted)
        quit = std::make_unique<QuitWhenPainted>();
    return uc::ui::runConfigurator(argv[painted ? 2 : 1], !painted);
}
