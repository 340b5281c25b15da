#include <QApplication>

#include "ui/app/configurator.hpp"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("uc51820"));
    // The workspace is the folder of the executable when that is a portable one (the build's
    // workspace/ is), else the user's data folder.
    const uc::app::WorkspaceLocation location = uc::app::locateWorkspace(
        uc::app::executableFolder(argv[0]), uc::app::WorkspaceEnvironment::current());
    if (QCoreApplication::arguments().contains(QStringLiteral("--languages")))
        return uc::ui::printOfferedLanguages(location);
    return uc::ui::runConfigurator(location);
}
