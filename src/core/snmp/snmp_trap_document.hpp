#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading SNMP_Trap.xml, shared by the editor, the image compiler and the MIB generator.
// Rows are the child elements of each section in document order, whatever their names; each
// attribute is looked up by name, and a missing attribute is distinct from an empty one.
namespace uc {

struct TrapRowAttrs {
    std::map<std::string, std::string, std::less<>> attrs;
    std::optional<std::string> get(std::string_view name) const;
};

struct TrapDocument {
    bool exists = false;
    std::vector<TrapRowAttrs> read;  // every row of SNMP_Trap_Read (no cap here)
    std::vector<TrapRowAttrs> write; // every row of SNMP_Trap_Write
};

struct TrapLoad {
    TrapDocument doc;
    // Set for a file that is not well-formed, or that lacks the root element or one of the two
    // sections: names the file and what is wrong. The tables are empty then.
    std::optional<std::string> error;
};

inline constexpr size_t Max_Table_Rows = 256;

// A row is an "Int" row when its Type, in upper case, is "INT"; any other text is a "String" row.
bool isIntType(std::string_view type);

TrapLoad loadSnmpTrap(const std::filesystem::path& path);

} // namespace uc
