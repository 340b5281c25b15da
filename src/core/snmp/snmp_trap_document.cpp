/*
 * Loads SNMP_Trap.xml into two lists of row attribute sets, and starts a new trap document for
 * writing. loadSnmpTrap opens the file through the shared XML loader and requires the root element
 * and both section elements. It then has readSection turn each element child of a section into a
 * TrapRowAttrs, keeping only attributes that name a read-table column. Lookups on a row go through
 * find, a linear scan; get copies the found value into an optional.
 */
#include "core/snmp/snmp_trap_document.hpp"

#include <pugixml.hpp>

#include "core/app/constants.hpp"
#include "core/platform/text.hpp"
#include "core/platform/xml.hpp"

namespace uc::snmp {

const std::string* TrapRowAttrs::find(std::string_view name) const {
    for (const auto& [key, value] : attrs)
        if (key == name)
            return &value;
    return nullptr;
}

std::optional<std::string> TrapRowAttrs::get(std::string_view name) const {
    const std::string* value = find(name);
    if (!value)
        return std::nullopt;
    return *value;
}

bool isIntType(std::string_view type) {
    return platform::upperAscii(type) == "INT";
}

namespace {

bool isRowAttribute(std::string_view name) {
    for (const ColumnFact& column : Read_Columns)
        if (name == column.attribute)
            return true;
    return false;
}

std::vector<TrapRowAttrs> readSection(const pugi::xml_node& section) {
    std::vector<TrapRowAttrs> rows;
    for (pugi::xml_node row = section.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element)
            continue;
        TrapRowAttrs r;
        for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute())
            if (isRowAttribute(a.name()) && !r.find(a.name()))
                r.attrs.emplace_back(a.name(), a.value());
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace

TrapLoad loadSnmpTrap(const std::filesystem::path& path) {
    TrapLoad result;
    pugi::xml_document doc;
    const platform::XmlLoad load = platform::loadXmlFile(path, doc);
    // exists is set before any other check, so a caller can tell a missing file (no error, empty
    // tables) from a broken one.
    result.doc.exists = load.exists;
    if (!load.exists)
        return result;
    if (!load.ok) {
        result.error = load.error;
        return result;
    }
    const std::string name = path.filename().string();
    const pugi::xml_node root = platform::documentRoot(doc);
    if (!root) {
        result.error = name + ": the document has no root element";
        return result;
    }
    const pugi::xml_node readSectionNode = root.child(std::string(Read_Table.section).c_str());
    const pugi::xml_node writeSectionNode = root.child(std::string(Write_Table.section).c_str());
    // Both sections are checked before either is read, so a missing one leaves both tables empty
    // along with the error.
    for (const auto& [node, table] :
         {std::pair{readSectionNode, &Read_Table}, std::pair{writeSectionNode, &Write_Table}})
        if (!node) {
            result.error = name + ": the section " + std::string(table->section) + " is missing";
            return result;
        }
    result.doc.read = readSection(readSectionNode);
    result.doc.write = readSection(writeSectionNode);
    return result;
}

pugi::xml_node startTrapDocument(pugi::xml_document& doc) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = doc.append_child("SNMP_Trap");
    // The comment is appended to the document rather than to the root, so it follows the root
    // element; sections added through the returned root go inside the root.
    doc.append_child(pugi::node_comment).set_value(app::Document_Version_Comment);
    return root;
}

} // namespace uc::snmp
