#include "ui/platform/network_module_loader.hpp"

#include <QLibrary>
#include <mutex>

#include "core/app/workspace_location.hpp"

namespace uc::ui {
namespace {

struct Loaded {
    network::Module* module = nullptr;
    QString error;
};

Loaded load() {
    // A portable workspace carries the module beside the configurator, as it carries the update tool;
    // an installation (and the build tree, for the programs in bin/) has it in its modules folder.
    const std::filesystem::path folder = app::executableFolder();
    std::filesystem::path file = folder / network::Module_File_Name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        file = (folder / network::Module_Folder_From_Bin / network::Module_File_Name).lexically_normal();
    Loaded loaded;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // Said here: QLibrary would try other names (a "lib" prefix, CPU subfolders) and name those.
        loaded.error = QString::fromStdString(
            file.string() + ": " + std::make_error_code(std::errc::no_such_file_or_directory).message());
        return loaded;
    }
    // Never unloaded: objects the module made may outlive any owner here.
    QLibrary library(QString::fromStdString(file.string()));
    if (!library.load()) {
        loaded.error = library.errorString();
        return loaded;
    }
    using Entry = network::Module* (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve(network::Module_Entry_Name));
    if (!entry) {
        loaded.error = QString::fromStdString(file.string()) + QStringLiteral(": ") + library.errorString();
        return loaded;
    }
    loaded.module = entry();
    return loaded;
}

} // namespace

network::Module* networkModule(QString* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.module && error)
        *error = loaded.error;
    return loaded.module;
}

} // namespace uc::ui
