#include "core/snmp/trap_check.hpp"

#include <set>

#include "core/platform/number.hpp"
#include "core/platform/text.hpp"
#include "core/snmp/ip_address.hpp"
#include "core/snmp/snmp_trap_document.hpp"

namespace uc {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool inRange(const std::string& text, int32_t low, int32_t high) {
    const int32_t n = strToIntDef(text, -1);
    return n >= low && n <= high;
}

// The entries of one table's rules; 0 where the table has no such rule.
struct Rules {
    int community, type, time, position, bit, bitOfString, bitsOfInt, bytesOfString, description, ip, rowsBelowEnd;
};
constexpr Rules Read_Rules{1076, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1077, 1068, Entry_Read_Rows_Below_End};
constexpr Rules Write_Rules{1078, 1069, 0, 1070, 1071, 1072, 1073, 1074, 1079, 0, Entry_Write_Rows_Below_End};

struct Cells {
    size_t community, type, onTimer, time, position, bit, numBits, description, ip;
};
constexpr size_t None = static_cast<size_t>(-1);
constexpr Cells Read_Cells{trap_read::Community_Name, trap_read::Type,        trap_read::On_Timer,
                           trap_read::Time,           trap_read::Position,    trap_read::Bit,
                           trap_read::NumBits,        trap_read::Description, trap_read::IP_Address};
constexpr Cells Write_Cells{trap_write::Community_Name, trap_write::Type, None,
                            None,                       trap_write::Position, trap_write::Bit,
                            trap_write::NumBits,        trap_write::Description, None};

// The entry of the first rule the row breaks, or 0.
int checkRow(const TrapRow& row, const Rules& rules, const Cells& cells) {
    if (!Check_Error_CommName_Desc(row[cells.community], false)) return rules.community;
    if (trimControl(row[cells.type]).empty()) return rules.type;
    const bool isInt = isIntType(row[cells.type]);
    if (cells.onTimer != None && isYes(row[cells.onTimer]) && !inRange(row[cells.time], 1, 1000000000))
        return rules.time;
    if (trimControl(row[cells.position]).empty()) return rules.position;
    if (trimControl(row[cells.bit]).empty()) return rules.bit;
    if (!isInt && trimControl(row[cells.bit]) != "0") return rules.bitOfString;
    if (isInt && !inRange(row[cells.numBits], 1, 64)) return rules.bitsOfInt;
    if (!isInt && !inRange(row[cells.numBits], 1, 16)) return rules.bytesOfString;
    if (!Check_Error_CommName_Desc(row[cells.description], true)) return rules.description;
    if (cells.ip != None && !parseIpAddress(row[cells.ip]).valid) return rules.ip;
    return 0;
}

// A row the user can see text in: a cell that is neither a check box nor hidden is not blank.
bool holdsText(const TrapTable& table, const TrapRow& row) {
    for (size_t c = 0; c < row.size(); ++c)
        if (!isTrapCheckBoxCell(table.kind, c) && !isTrapHiddenCell(table.kind, c) && !trimControl(row[c]).empty())
            return true;
    return false;
}

std::optional<TrapCheckFailure> checkTable(const TrapTable& table, const Rules& rules, const Cells& cells,
                                           std::set<std::string>& descriptions, bool& duplicate) {
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const TrapRow& row = table.rows[r];
        if (trimControl(row[cells.community]).empty()) {
            // The table ends here when it is saved: rows below that hold text would be lost.
            for (size_t below = r + 1; below < table.rows.size(); ++below)
                if (holdsText(table, table.rows[below]))
                    return TrapCheckFailure{rules.rowsBelowEnd, static_cast<int>(r) + 1};
            break;
        }
        if (!isYes(row[0])) continue;
        if (const int entry = checkRow(row, rules, cells))
            return TrapCheckFailure{entry, static_cast<int>(r) + 1};
        if (!descriptions.insert(row[cells.description]).second) duplicate = true;
    }
    return std::nullopt;
}

} // namespace

bool Check_Error_CommName_Desc(const std::string& text, bool description) {
    if (description) {
        if (text.empty()) return true;
        if (text[0] < 'a' || text[0] > 'z') return false;
    }
    for (const char c : text)
        if (!isAsciiLetter(c) && !isAsciiDigit(c)) return false;
    return true;
}

std::optional<TrapCheckFailure> Controllo_dati(const TrapTable& read, const TrapTable& write) {
    // SL_Check_Desc: the descriptions of the checked rows, compared exactly.
    std::set<std::string> SL_Check_Desc;
    bool duplicate = false;
    if (auto f = checkTable(read, Read_Rules, Read_Cells, SL_Check_Desc, duplicate)) return f;
    if (auto f = checkTable(write, Write_Rules, Write_Cells, SL_Check_Desc, duplicate)) return f;
    if (duplicate) return TrapCheckFailure{Entry_Duplicate_Descriptions, 0};
    return std::nullopt;
}

std::string trapCheckMessage(const TrapCheckFailure& failure, const StringTable& strings) {
    if (failure.row == 0) return strings[failure.entry];
    return strings[Entry_Error_Row] + std::to_string(failure.row) + strings[failure.entry];
}

} // namespace uc
