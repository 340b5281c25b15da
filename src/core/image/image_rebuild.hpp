#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/image_compare.hpp"

// Rebuilding a project from a configuration image (read from a converter, or a bank.bin): a
// ParGen.xml and an SNMP_Trap.xml that compile to the same image, and what they could not carry.
namespace uc::image {

struct RebuiltProject {
    std::string parGenXml; // empty when the image was compiled without a ParGen.xml: none is written
    bool hasParGen = true;
    std::string trapXml;
    // What an image does not carry, filled with the editor's defaults: one line each, naming it.
    std::vector<std::string> defaults;
    // Bytes of the image the documents cannot hold (control characters in a text, bytes after
    // the end of a text...), one line each; and the rows the editor will not save as they are.
    std::vector<std::string> lost;
    // The privacy key went in as hexadecimal digits with SNMP_VER3_PRIVACY_HEX "1".
    bool privacyHex = false;

    // Every line a person should read, the defaults first.
    std::vector<std::string> notes() const;
};

// The documents for 26624 bytes; throws std::invalid_argument for any other size.
RebuiltProject rebuildProject(std::string_view imageBytes);

// The warning that comes with a privacy key written in hexadecimal.
extern const char* const Privacy_Hex_Note;

struct ImportResult {
    int refusedEntry = 0; // the string-table entry of a refused project name (as New refuses it)
    std::string error;    // the image cannot be read or the documents cannot be written
    std::filesystem::path projectDir;
    std::vector<std::string> notes;
    // What the new project compiles to, against the image ("image" and "project" sides): nothing
    // when it gives the image back exactly.
    std::vector<FieldDifference> differences;

    bool ok() const { return refusedEntry == 0 && error.empty(); }
};

// Creates the project `name` under `projectsPath` with the rules of New, writes its two documents
// atomically and compiles them again to name what differs. On any failure nothing is left behind:
// a folder made here is removed again.
ImportResult importImage(const std::filesystem::path& projectsPath, const std::string& name,
                         std::string_view imageBytes);

} // namespace uc::image
