#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace uc::app {
struct AppState;
}

namespace uc::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void writeFile(const std::filesystem::path& path, std::string_view bytes);
std::string readFile(const std::filesystem::path& path);

// The standard SMI modules the repo keeps (SNMPv2-SMI, SNMPv2-TC, SNMPv2-CONF, RFC1155-SMI).
std::filesystem::path smiModulesDir();
std::filesystem::path testDataDir();
std::filesystem::path binDir();

// Makes `name` the active project of a started workspace: its folder and bin folder under PROJECTS
// are made, then it is opened as the configurator opens a project.
void activateProject(app::AppState& state, const std::string& name);

} // namespace uc::test
