#pragma once

#include <optional>
#include <sstream>
#include <string>

#include "core/image/image_compiler.hpp"
#include "support/temp_dir.hpp"

// Small helpers shared by the image tests: documents written into a temporary project folder.
namespace uc::test::image {

inline std::string parGen(const std::string& keys) {
    return "<Par_Gen>" + keys + "</Par_Gen>";
}

inline std::string trap(const std::string& readRows, const std::string& writeRows = "") {
    return "<SNMP_Trap><SNMP_Trap_Read>" + readRows + "</SNMP_Trap_Read><SNMP_Trap_Write>" + writeRows +
           "</SNMP_Trap_Write></SNMP_Trap>";
}

// Writes the documents given (none, one or both) and compiles the folder.
inline uc::image::CompileResult compileTexts(const TempDir& dir, const std::optional<std::string>& parGenText,
                                             const std::optional<std::string>& trapText) {
    if (parGenText)
        writeFile(dir / "ParGen.xml", *parGenText);
    if (trapText)
        writeFile(dir / "SNMP_Trap.xml", *trapText);
    return uc::image::compileProject(dir.path());
}

// "0A 00 ff" -> the three bytes.
inline std::string bytesFromHex(const std::string& text) {
    std::istringstream in(text);
    std::string out, pair;
    while (in >> pair)
        out += static_cast<char>(std::stoi(pair, nullptr, 16));
    return out;
}

inline std::string hexOf(std::string_view bytes) {
    std::string out;
    char buf[4];
    for (char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
        out += buf;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

} // namespace uc::test::image
