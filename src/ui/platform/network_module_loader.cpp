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
    const std::filesystem::path file =
        (app::executableFolder() / network::Module_Folder_From_Bin / network::Module_File_Name)
            .lexically_normal();
    Loaded loaded;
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
