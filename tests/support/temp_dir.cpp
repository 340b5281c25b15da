/*
 * Test helpers for the file system: TempDir makes a uniquely named folder under the system
 * temporary folder and deletes it with its contents when destroyed. writeFile and readFile move
 * whole files as raw bytes. Three functions give folders fixed by build-time macros.
 * activateProject makes a project's folders in a workspace, then opens the project and turns a
 * failed open into an exception.
 */
#include "temp_dir.hpp"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/app/app_state.hpp"
#include "core/app/projects.hpp"

namespace uc::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    // Up to 100 random names are tried; create_directory reports false when the name already
    // exists, so a clash just draws another number.
    for (int i = 0; i < 100; ++i) {
        fs::path p = fs::temp_directory_path() / ("uc51820-test-" + std::to_string(rd()));
        std::error_code ec;
        if (fs::create_directory(p, ec)) {
            m_path = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Give back write permission first, so read-only fixtures do not stay behind.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // Errors are reported through ec rather than thrown, so destruction goes on past a file that
    // cannot be removed.
    fs::remove_all(m_path, ec);
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path smiModulesDir() {
    return fs::path(UC51820_SOURCE_DIR) / "mibs";
}
fs::path testDataDir() {
    return UC51820_TEST_DATA_DIR;
}
fs::path binDir() {
    return UC51820_BIN_DIR;
}

void activateProject(app::AppState& state, const std::string& name) {
    fs::create_directories(state.Projects_Path / name / "bin");
    if (const platform::Status opened = app::openProject(state, name); !opened.ok())
        throw std::runtime_error(opened.error());
}

} // namespace uc::test
