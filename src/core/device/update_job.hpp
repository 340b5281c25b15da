#pragma once

#include "core/app/workspace_paths.hpp"
#include "core/platform/status.hpp"
#include <filesystem>
#include <optional>
#include <string>

// The Ethernet update job: the document the update tool finds beside itself.
namespace uc::device {

inline constexpr const char* Update_Job_File = app::Update_Job_Document_Name;
inline constexpr const char* Update_Tool_File = "Ethernet_Update.exe";
inline constexpr const char* Firmware_Image_File = "Sim51820.sim";
inline constexpr const char* Update_Job_Title = "Korvan UC51820 - Ethernet Update";

// What the window's options page holds; all four are checked when the program starts.
struct UpdateJobChoice {
    bool CB_Firmware = true;
    bool CB_Read_Firm = true;
    bool CB_Conf = true;
    bool CB_Read_Conf = true;
};

struct UpdateJobInput {
    std::string address;                // the four octet boxes joined with ".", as typed
    std::filesystem::path Master_Path;  // holds the firmware image
    std::filesystem::path Project_Path; // holds bin/bank.bin
    UpdateJobChoice choice;
};

// The job document as text: root Ethernet_Update with its fixed values and zero, one or two
// operations (firmware first, then configuration). File names are absolute paths.
std::string composeUpdateJob(const UpdateJobInput& input);

// A text of the job the document could not give back unchanged (see checkXmlText): the address
// or a file name, named with its element; or nothing.
platform::Status checkUpdateJobText(const UpdateJobInput& input);

// Writes the job atomically to Ethernet_Update.xml in `workspace`. Returns the error message, or
// nothing on success; a text checkUpdateJobText names is refused and nothing is written.
platform::Status Compile_XML_Parameter(const UpdateJobInput& input, const std::filesystem::path& workspace);

} // namespace uc::device
