/*
 * Moves trap tables between the loaded document, the editor's fixed-size tables and the saved XML.
 * Loading maps each column's attribute into its cell, or puts in the column's default when the
 * attribute is missing, then renumbers the rows. Saving first checks the text of every cell that
 * will be written, then writes the XML. writeSection and checkTrapTablesText both stop at the
 * first row whose community is empty, so the check covers exactly the rows written.
 */
#include "core/snmp/trap_table.hpp"

#include <algorithm>

#include <pugixml.hpp>

#include "core/app/constants.hpp"
#include "core/platform/atomic_file.hpp"
#include "core/platform/text.hpp"
#include "core/platform/xml.hpp"

namespace uc::snmp {

namespace {

// Writes into table.rows without resizing, so the table must already hold rows of the full cell
// count. It returns true when the document had more rows than fit.
bool fillTable(TrapTable& table, const std::vector<TrapRowAttrs>& rows) {
    const auto columns = trapTableFacts(table.kind).columns;
    const size_t count = std::min(rows.size(), Max_Table_Rows);
    for (size_t r = 0; r < count; ++r) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const std::string* value = rows[r].find(columns[c].attribute);
            // A row lacking the attribute gets the column's missingDefault.
            table.rows[r][c] = value ? *value : std::string(columns[c].missingDefault);
        }
    }
    Index_Row_Build(table);
    return rows.size() > Max_Table_Rows;
}

void writeSection(pugi::xml_node root, const TrapTable& table) {
    const TrapTableFacts& facts = trapTableFacts(table.kind);
    pugi::xml_node section = root.append_child(std::string(facts.section).c_str());
    for (const TrapRow& row : table.rows) {
        // Rows after the first row with an empty community are not written, even if they hold
        // text.
        if (platform::trimControl(row[facts.community]).empty())
            break;
        pugi::xml_node element = section.append_child("row");
        for (size_t c = 0; c < facts.columns.size(); ++c)
            element.append_attribute(std::string(facts.columns[c].attribute).c_str())
                .set_value(row[c].c_str());
    }
}

} // namespace

size_t trapCellCount(TrapKind kind) {
    return trapTableFacts(kind).columns.size();
}

bool isTrapCheckBoxCell(TrapKind kind, size_t cell) {
    const auto columns = trapTableFacts(kind).columns;
    return cell < columns.size() && columns[cell].editor == CellEditor::CheckBox;
}

bool isTrapHiddenCell(TrapKind kind, size_t cell) {
    const auto columns = trapTableFacts(kind).columns;
    return cell < columns.size() && columns[cell].hidden;
}

TrapTable blankTrapTable(TrapKind kind) {
    TrapTable table;
    table.kind = kind;
    TrapRow row(trapCellCount(kind));
    // Every blank row starts enabled, so a new table numbers all its rows in order.
    row[trapTableFacts(kind).enable] = "Y";
    table.rows.assign(Max_Table_Rows, row);
    Index_Row_Build(table);
    return table;
}

void Index_Row_Build(TrapTable& table) {
    // Enabled rows are numbered 1, 2, ... in order, and all other rows get 0: enable values Y, N,
    // Y give 1, 0, 2.
    table.numbers.assign(table.rows.size(), 0);
    const size_t enable = trapTableFacts(table.kind).enable;
    int counter = 1;
    for (size_t r = 0; r < table.rows.size(); ++r)
        if (platform::isYes(table.rows[r][enable]))
            table.numbers[r] = counter++;
}

TrapEditorLoad trapTablesFromDocument(const TrapDocument& doc) {
    TrapEditorLoad result;
    result.readCut = fillTable(result.read, doc.read);
    result.writeCut = fillTable(result.write, doc.write);
    return result;
}

TrapEditorLoad loadTrapTables(const std::filesystem::path& path) {
    const TrapLoad load = loadSnmpTrap(path);
    // On a load error the result carries only the error, with untouched tables.
    if (load.error) {
        TrapEditorLoad result;
        result.error = load.error;
        return result;
    }
    return trapTablesFromDocument(load.doc);
}

std::string trapTablesToXml(const TrapTable& read, const TrapTable& write) {
    pugi::xml_document doc;
    const pugi::xml_node root = startTrapDocument(doc);
    writeSection(root, read);
    writeSection(root, write);
    return platform::xmlToString(doc, false, true);
}

platform::Status checkTrapTablesText(const TrapTable& read, const TrapTable& write) {
    // Stops at the first cell that fails and reports its row from 1 and its attribute, after the
    // file and table name.
    for (const TrapTable* table : {&read, &write}) {
        const TrapTableFacts& facts = trapTableFacts(table->kind);
        for (size_t r = 0; r < table->rows.size(); ++r) {
            const TrapRow& row = table->rows[r];
            if (platform::trimControl(row[facts.community]).empty())
                break; // the rows written end here
            for (size_t c = 0; c < facts.columns.size(); ++c)
                if (const platform::Status text = platform::checkXmlText(row[c]); !text.ok())
                    return "SNMP_Trap.xml: " + std::string(facts.name) + " table, row " +
                           std::to_string(r + 1) + ", " + std::string(facts.columns[c].attribute) + " " +
                           text.error();
        }
    }
    return {};
}

platform::Status saveTrapTables(const std::filesystem::path& path, const TrapTable& read,
                                const TrapTable& write, platform::KeepOld keep) {
    // When any cell fails the check, nothing is written.
    if (platform::Status text = checkTrapTablesText(read, write); !text.ok())
        return text;
    return platform::writeDocument(path, trapTablesToXml(read, write), keep);
}

} // namespace uc::snmp
