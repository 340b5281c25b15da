#pragma once

#include <filesystem>
#include <string>

// The names of the workspace's folders and documents, and the paths composed from them: the one
// place that says where the configurator, the command line and the update job find things.
//
//   <workspace>/Travio.xml              settings
//   <workspace>/Ethernet_Update.xml     job of the update tool
//   <workspace>/MASTER/                 firmware images
//   <workspace>/LANGUAGE/               language files
//   <workspace>/PROJECTS/<name>/        one project: ParGen.xml, SNMP_Trap.xml, bin/bank.bin
namespace uc::app {

inline constexpr const char* Projects_Folder_Name = "PROJECTS";
inline constexpr const char* Master_Folder_Name = "MASTER";
inline constexpr const char* Language_Folder_Name = "LANGUAGE";
inline constexpr const char* Settings_Document_Name = "Travio.xml";
inline constexpr const char* Update_Job_Document_Name = "Ethernet_Update.xml";
inline constexpr const char* ParGen_Document_Name = "ParGen.xml";
inline constexpr const char* SNMP_Trap_Document_Name = "SNMP_Trap.xml";
inline constexpr const char* Image_Folder_Name = "bin";
inline constexpr const char* Image_File_Name = "bank.bin";

// Folders and files of the workspace.
inline std::filesystem::path projectsFolder(const std::filesystem::path& workspace) {
    return workspace / Projects_Folder_Name;
}
inline std::filesystem::path masterFolder(const std::filesystem::path& workspace) {
    return workspace / Master_Folder_Name;
}
inline std::filesystem::path languageFolder(const std::filesystem::path& workspace) {
    return workspace / Language_Folder_Name;
}
inline std::filesystem::path settingsFile(const std::filesystem::path& workspace) {
    return workspace / Settings_Document_Name;
}
inline std::filesystem::path updateJobFile(const std::filesystem::path& workspace) {
    return workspace / Update_Job_Document_Name;
}
inline std::filesystem::path projectFolder(const std::filesystem::path& workspace, const std::string& name) {
    return projectsFolder(workspace) / name;
}

// Files of one project folder.
inline std::filesystem::path parGenFile(const std::filesystem::path& project) {
    return project / ParGen_Document_Name;
}
inline std::filesystem::path snmpTrapFile(const std::filesystem::path& project) {
    return project / SNMP_Trap_Document_Name;
}
inline std::filesystem::path imageFolder(const std::filesystem::path& project) {
    return project / Image_Folder_Name;
}
inline std::filesystem::path imageFile(const std::filesystem::path& project) {
    return imageFolder(project) / Image_File_Name;
}

} // namespace uc::app
