#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/snmp/trap_columns.hpp"

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

// Reading SNMP_Trap.xml, shared by the editor, the image compiler and the MIB generator.
// Rows are the child elements of each section in document order, whatever their names; each
// attribute is looked up by name, and a missing attribute is distinct from an empty one. Only the
// attributes of the read table's columns (which include the write table's) are kept: no reader asks
// for any other.
namespace uc::snmp {

struct TrapRowAttrs {
    // The row's attributes in document order; of two attributes of one name the first counts.
    // A row has a handful of them, so a flat list is the fastest lookup.
    std::vector<std::pair<std::string, std::string>> attrs;

    // The value of an attribute, or null when it is missing (distinct from empty).
    const std::string* find(std::string_view name) const;
    std::optional<std::string> get(std::string_view name) const;
    // The same by column: the column's attribute.
    const std::string* find(ReadColumn column) const { return find(attributeOf(column)); }
    const std::string* find(WriteColumn column) const { return find(attributeOf(column)); }
    std::optional<std::string> get(ReadColumn column) const { return get(attributeOf(column)); }
    std::optional<std::string> get(WriteColumn column) const { return get(attributeOf(column)); }
};

struct TrapDocument {
    bool exists = false;
    std::vector<TrapRowAttrs> read;  // every row of SNMP_Trap_Read (no cap here)
    std::vector<TrapRowAttrs> write; // every row of SNMP_Trap_Write

    const std::vector<TrapRowAttrs>& rows(TrapKind kind) const {
        return kind == TrapKind::Read ? read : write;
    }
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

// Starts a trap document: the declaration, the SNMP_Trap root (returned, for the two sections) and
// the version comment after it.
pugi::xml_node startTrapDocument(pugi::xml_document& doc);

} // namespace uc::snmp
