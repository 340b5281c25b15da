#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/comm/pargen_document.hpp"
#include "core/image/image_layout.hpp"
#include "core/platform/status.hpp"
#include "core/snmp/snmp_trap_document.hpp"

// Compiling a project's ParGen.xml and SNMP_Trap.xml into the configuration image.
namespace uc::image {

// String-table entries of the messages of compiling and writing the image.
inline constexpr int Entry_Image_Remarks = 1140; // heading of the one message with the warnings
inline constexpr int Entry_Text_Cut = 1141;
inline constexpr int Entry_Hex_Cut = 1142;
inline constexpr int Entry_Table_Cut = 1143;
inline constexpr int Entry_Image_Not_Written = 1144;

// Something the image could not hold as the document has it; the image is still good.
struct CompileWarning {
    enum class Kind { TextCut, HexPassPhraseCut, TableCut };
    Kind kind;
    std::string where; // names the document and the key, or the section, row and attribute

    int entry() const;        // the string-table entry whose text leads the message
    std::string text() const; // the English message
};

struct CompileResult {
    std::optional<ConfigImage> image; // nothing when a document is malformed
    std::string error;                // why there is no image
    std::vector<CompileWarning> warnings;

    bool ok() const { return image.has_value(); }
};

// Compiles two loaded documents. A load that carries an error stops compilation with that error.
CompileResult compileDocuments(const comm::ParGenLoad& parGen, const snmp::TrapLoad& trap);
// Loads and compiles the two documents at these paths (a missing file is not an error).
CompileResult compileFiles(const std::filesystem::path& parGenFile, const std::filesystem::path& trapFile);
// The same for the ParGen.xml and SNMP_Trap.xml of a project folder, which must exist.
CompileResult compileProject(const std::filesystem::path& projectDir);

// The project's bin/bank.bin.
std::filesystem::path projectImagePath(const std::filesystem::path& projectDir);
// Writes the image bytes to bin/bank.bin atomically, creating a missing bin folder (one level:
// never the project folder itself). The error for a person, or nothing on success.
platform::Status writeProjectImage(const std::filesystem::path& projectDir, std::string_view bytes);

} // namespace uc::image
