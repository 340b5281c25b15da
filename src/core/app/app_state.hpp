#pragma once

#include "core/app/workspace_paths.hpp"
#include <filesystem>
#include <string>
#include <vector>

// The application state the main window owns: workspace paths, the active project and its
// document paths, the last device address, the language and the option flags.
namespace uc::app {

inline constexpr const char* Default_IP_Address = "192.168.2.205";
inline constexpr const char* Default_Language = "English";

struct AppState {
    std::filesystem::path Workspace_Path;
    std::filesystem::path Master_Path;
    std::filesystem::path Projects_Path;
    std::filesystem::path Language_Path;
    // Installed mode: the installation's language folder, read after Language_Path, and its update
    // tool, used when the workspace has none. Empty in portable mode.
    std::filesystem::path Shipped_Language_Path;
    std::filesystem::path Installed_Update_Tool;

    std::string Project_Name;
    std::filesystem::path Project_Path; // empty: no project is active
    std::filesystem::path ParGen_File;
    std::filesystem::path SNMP_Trap_File;

    std::string Last_IP_Address = Default_IP_Address;
    std::string Language = Default_Language;
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Enable_Double_Click_Auto_Size = false;
    // Travio.xml could not be read: the next save keeps it as Travio.xml.bad first.
    bool Settings_Unreadable = false;

    // Process-wide lists: the row clipboard of the table editors and the two work lists of the
    // MIB generator.
    std::vector<std::string> Row_Clipboard;
    std::vector<std::string> Mib_Objects;
    std::vector<std::string> Mib_Traps;
    // The main window's SaveMIB dialog proposes the file chosen last in this run (none at first).
    std::filesystem::path SaveMIB_FileName;

    bool projectActive() const { return !Project_Path.empty(); }
    std::filesystem::path settingsFile() const { return uc::app::settingsFile(Workspace_Path); }
    // Where language files and flags are read from: LANGUAGE, then the installation's folder.
    std::vector<std::filesystem::path> languageFolders() const;
    // The update tool: Ethernet_Update.exe in the workspace when there is one, else the
    // installation's.
    std::filesystem::path updateTool() const;
};

// Sets the workspace paths and creates MASTER, PROJECTS and LANGUAGE (one level each; a folder
// that cannot be created is passed over).
void initWorkspace(AppState& state, const std::filesystem::path& workspace);

// ParGen_File and SNMP_Trap_File follow Project_Path.
void Set_Files(AppState& state);

// A remembered or typed project name that could reach outside PROJECTS: empty is allowed here;
// a path separator, a control character (C0, DEL or C1), a leading "." or an absolute path is not.
bool isSafeProjectName(const std::string& name);

// After the language is loaded: the remembered project becomes active when its folder exists
// and its name is safe; otherwise no project is active and the name is kept. Then Set_Files.
void decideActiveProject(AppState& state);

} // namespace uc::app
