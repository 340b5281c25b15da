/*
 * Builds the two strings a user sees for a finding: its text, which joins string-table entries
 * with the detail that is in no language, and its place, which joins the document, table, row and
 * field.
 */
#include "core/preflight/rules.hpp"

#include "core/app/workspace_paths.hpp"
#include "core/snmp/trap_check.hpp"

namespace uc::preflight {

std::string_view documentName(Document document) {
    return document == Document::ParGen ? app::ParGen_Document_Name : app::SNMP_Trap_Document_Name;
}

std::string_view tableName(Table table) {
    switch (table) {
    case Table::Read:
        return "read";
    case Table::Write:
        return "write";
    case Table::None:
        break;
    }
    return "";
}

std::string_view severityName(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

std::string findingText(const Finding& finding, const i18n::StringTable& strings) {
    if (finding.id == RuleId::CheckAccess)
        return snmp::trapCheckMessage({finding.entry, finding.row}, strings);
    std::string text = strings[finding.entry];
    // For PN-NAME-CHARS this adds the valid-form entry, giving rule text, then valid form, then
    // the detail.
    if (const int lead = rule(finding.id).detailEntry)
        text += strings[lead];
    return text + finding.detail;
}

std::string findingPlace(const Finding& finding) {
    std::string place(documentName(finding.document));
    if (finding.table != Table::None)
        place += " " + std::string(tableName(finding.table));
    if (finding.row > 0)
        place += " row " + std::to_string(finding.row);
    if (!finding.field.empty())
        place += " " + finding.field;
    return place;
}

} // namespace uc::preflight
