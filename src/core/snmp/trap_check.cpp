/*
 * Checks the two SNMP access tables as the editor holds them. Controllo_dati runs checkTable on
 * the read table and then on the write table with one shared description set, so duplicates are
 * found across both tables. checkTable walks rows until the first blank community name, skips rows
 * whose Enable is not ticked, and asks checkRow for the first CheckStep the row fails. Row faults
 * return at once; a duplicate description is only noted, and reported once both tables pass.
 */
#include "core/snmp/trap_check.hpp"

#include <set>
#include <span>

#include "core/platform/number.hpp"
#include "core/platform/text.hpp"
#include "core/snmp/ip_address.hpp"
#include "core/snmp/snmp_trap_document.hpp"

namespace uc::snmp {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// strToIntDef gives -1 for text that is not a number, which lies below the low bound of 1 every
// caller passes, so such text fails.
bool inRange(const std::string& text, int32_t low, int32_t high) {
    const int32_t n = platform::strToIntDef(text, -1);
    return n >= low && n <= high;
}

bool passes(const CheckStep& step, const TrapRow& row) {
    const std::string& text = row[step.cell];
    switch (step.rule) {
    case CheckRule::CommunityName:
        return Check_Error_CommName_Desc(text, false);
    case CheckRule::NotBlank:
        return !platform::trimControl(text).empty();
    case CheckRule::TimerPeriod:
        // A row whose On_Timer is not ticked passes whatever Time holds.
        return !platform::isYes(row[step.other]) || inRange(text, 1, 1000000000);
    case CheckRule::StringStartBit:
        return isIntType(row[step.other]) || platform::trimControl(text) == "0";
    case CheckRule::IntegerBits:
        return !isIntType(row[step.other]) || inRange(text, 1, 64);
    case CheckRule::StringBytes:
        return isIntType(row[step.other]) || inRange(text, 1, 16);
    case CheckRule::Description:
        return Check_Error_CommName_Desc(text, true);
    case CheckRule::IpAddress:
        return parseIpAddress(text).valid;
    }
    return true;
}

// The first rule the row breaks, or none.
const CheckStep* checkRow(const TrapRow& row, std::span<const CheckStep> checks) {
    for (const CheckStep& step : checks)
        if (!passes(step, row))
            return &step;
    return nullptr;
}

// A row the user can see text in: a cell that is neither a check box nor hidden is not blank.
bool holdsText(const TrapTable& table, const TrapRow& row) {
    for (size_t c = 0; c < row.size(); ++c)
        if (!isTrapCheckBoxCell(table.kind, c) && !isTrapHiddenCell(table.kind, c) &&
            !platform::trimControl(row[c]).empty())
            return true;
    return false;
}

std::optional<TrapCheckFailure> checkTable(const TrapTable& table, std::set<std::string>& descriptions,
                                           bool& duplicate) {
    const TrapTableFacts& facts = trapTableFacts(table.kind);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const TrapRow& row = table.rows[r];
        if (platform::trimControl(row[facts.community]).empty()) {
            // The table ends here when it is saved: rows below that hold text would be lost.
            for (size_t below = r + 1; below < table.rows.size(); ++below)
                if (holdsText(table, table.rows[below]))
                    return TrapCheckFailure{facts.rowsBelowEndEntry, static_cast<int>(r) + 1};
            break;
        }
        if (!platform::isYes(row[facts.enable]))
            continue;
        if (const CheckStep* step = checkRow(row, facts.checks))
            return TrapCheckFailure{step->entry, static_cast<int>(r) + 1, TrapCell{table.kind, step->cell}};
        // Descriptions are compared untrimmed and case-sensitively, and the empty one counts too,
        // so two enabled rows with empty descriptions are duplicates.
        if (!descriptions.insert(row[facts.description]).second)
            duplicate = true;
    }
    return std::nullopt;
}

} // namespace

bool Check_Error_CommName_Desc(const std::string& text, bool description) {
    if (description) {
        if (text.empty())
            return true;
        // Only description mode demands a lower-case first letter; in community mode the empty
        // text also passes, since the loop finds nothing.
        if (text[0] < 'a' || text[0] > 'z')
            return false;
    }
    for (const char c : text)
        if (!isAsciiLetter(c) && !isAsciiDigit(c))
            return false;
    return true;
}

std::optional<TrapCheckFailure> Controllo_dati(const TrapTable& read, const TrapTable& write) {
    // SL_Check_Desc: the descriptions of the checked rows, compared exactly.
    std::set<std::string> SL_Check_Desc;
    bool duplicate = false;
    if (auto f = checkTable(read, SL_Check_Desc, duplicate))
        return f;
    if (auto f = checkTable(write, SL_Check_Desc, duplicate))
        return f;
    // Tested only after both tables pass, so any row fault in the write table is reported before a
    // duplicate.
    if (duplicate)
        return TrapCheckFailure{Entry_Duplicate_Descriptions, 0};
    return std::nullopt;
}

std::string trapCheckMessage(const TrapCheckFailure& failure, const i18n::StringTable& strings) {
    if (failure.row == 0)
        return strings[failure.entry];
    // The row number sits between entry 1060 and the rule's text with nothing added between them,
    // so any spacing comes from the entries themselves.
    return strings[Entry_Error_Row] + std::to_string(failure.row) + strings[failure.entry];
}

} // namespace uc::snmp
