#include "core/snmp/trap_table.hpp"

#include <algorithm>

#include <pugixml.hpp>

#include "core/app/constants.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/text.hpp"
#include "core/platform/xml.hpp"

namespace uc {

namespace {

static_assert(Read_Row_Attributes.size() == trap_read::Count && Write_Row_Attributes.size() == trap_write::Count);

// The editor's text for an attribute the row does not carry.
const char* missingDefault(std::string_view attribute) {
    if (attribute == "Enable") return "Y";
    if (attribute == "On_Change" || attribute == "On_Command" || attribute == "On_Timer") return "N";
    if (attribute == "Conversion") return "None";
    return "";
}

bool fillTable(TrapTable& table, const std::vector<TrapRowAttrs>& rows) {
    const auto names = trapAttributeNames(table.kind);
    const size_t count = std::min(rows.size(), Max_Table_Rows);
    for (size_t r = 0; r < count; ++r) {
        for (size_t c = 0; c < names.size(); ++c)
            table.rows[r][c] = rows[r].get(names[c]).value_or(missingDefault(names[c]));
    }
    Index_Row_Build(table);
    return rows.size() > Max_Table_Rows;
}

void writeSection(pugi::xml_node root, const char* name, const TrapTable& table) {
    pugi::xml_node section = root.append_child(name);
    const auto names = trapAttributeNames(table.kind);
    for (const TrapRow& row : table.rows) {
        if (trimControl(row[trap_read::Community_Name]).empty()) break;
        pugi::xml_node element = section.append_child("row");
        for (size_t c = 0; c < names.size(); ++c)
            element.append_attribute(names[c]).set_value(row[c].c_str());
    }
}

} // namespace

std::span<const char* const> trapAttributeNames(TrapKind kind) {
    if (kind == TrapKind::Read) return Read_Row_Attributes;
    return Write_Row_Attributes;
}

size_t trapCellCount(TrapKind kind) { return trapAttributeNames(kind).size(); }

bool isTrapCheckBoxCell(TrapKind kind, size_t cell) {
    if (kind == TrapKind::Write) return cell == trap_write::Enable;
    return cell == trap_read::Enable || cell == trap_read::On_Change || cell == trap_read::On_Command ||
           cell == trap_read::On_Timer;
}

bool isTrapHiddenCell(TrapKind kind, size_t cell) {
    if (kind == TrapKind::Write) return cell == trap_write::Conversion;
    return cell == trap_read::On_Command || cell == trap_read::Conversion;
}

TrapTable blankTrapTable(TrapKind kind) {
    TrapTable table;
    table.kind = kind;
    TrapRow row(trapCellCount(kind));
    row[0] = "Y";
    table.rows.assign(Max_Table_Rows, row);
    Index_Row_Build(table);
    return table;
}

void Index_Row_Build(TrapTable& table) {
    table.numbers.assign(table.rows.size(), 0);
    int counter = 1;
    for (size_t r = 0; r < table.rows.size(); ++r)
        if (isYes(table.rows[r][0])) table.numbers[r] = counter++;
}

TrapEditorLoad trapTablesFromDocument(const TrapDocument& doc) {
    TrapEditorLoad result;
    result.readCut = fillTable(result.read, doc.read);
    result.writeCut = fillTable(result.write, doc.write);
    return result;
}

TrapEditorLoad loadTrapTables(const std::filesystem::path& path) {
    const TrapLoad load = loadSnmpTrap(path);
    if (load.error) {
        TrapEditorLoad result;
        result.error = load.error;
        return result;
    }
    return trapTablesFromDocument(load.doc);
}

std::string trapTablesToXml(const TrapTable& read, const TrapTable& write) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = doc.append_child("SNMP_Trap");
    doc.append_child(pugi::node_comment).set_value(Document_Version_Comment);
    writeSection(root, "SNMP_Trap_Read", read);
    writeSection(root, "SNMP_Trap_Write", write);
    return xmlToString(doc, false, true);
}

Status checkTrapTablesText(const TrapTable& read, const TrapTable& write) {
    for (const TrapTable* table : {&read, &write}) {
        const auto names = trapAttributeNames(table->kind);
        for (size_t r = 0; r < table->rows.size(); ++r) {
            const TrapRow& row = table->rows[r];
            if (trimControl(row[trap_read::Community_Name]).empty()) break; // the rows written end here
            for (size_t c = 0; c < names.size(); ++c)
                if (const Status text = checkXmlText(row[c]); !text.ok())
                    return std::string("SNMP_Trap.xml: ") + (table->kind == TrapKind::Read ? "read" : "write") +
                           " table, row " + std::to_string(r + 1) + ", " + names[c] + " " + text.error();
        }
    }
    return {};
}

Status saveTrapTables(const std::filesystem::path& path, const TrapTable& read, const TrapTable& write,
                      KeepOld keep) {
    if (Status text = checkTrapTablesText(read, write); !text.ok()) return text;
    return writeDocument(path, trapTablesToXml(read, write), keep);
}

} // namespace uc
