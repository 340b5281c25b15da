#pragma once

#include <optional>
#include <string>

#include "core/i18n/string_table.hpp"
#include "core/snmp/trap_table.hpp"

namespace uc::snmp {

// A cell of one of the two tables.
struct TrapCell {
    TrapKind table = TrapKind::Read;
    size_t cell = 0;
    bool operator==(const TrapCell&) const = default;
};

// The first fault the check found: the string-table entry of its rule, the row it is in (0 for
// the duplicate-description rule, which names no row) and the cell of the row the rule is about
// (none for the rules on a whole row or on both tables: text below the end, duplicates).
struct TrapCheckFailure {
    int entry = 0;
    int row = 0;
    std::optional<TrapCell> cell{};
    bool operator==(const TrapCheckFailure&) const = default;
};

inline constexpr int Entry_Error_Row = 1060;
inline constexpr int Entry_Duplicate_Descriptions = 1080;

// Controllo_dati: checks the enabled rows of both tables in their check order (Read_Check_Order,
// Write_Check_Order), each table up to its first row whose community name is blank, and then that
// the gathered descriptions are all different. That first
// blank row must be the last row holding any text (a cell other than a check box or a hidden
// column); otherwise it is named, as saving would drop every row below it.
[[nodiscard]] std::optional<TrapCheckFailure> Controllo_dati(const TrapTable& read, const TrapTable& write);

// Check_Error_CommName_Desc. Community mode: only letters a..z, A..Z and digits. Description
// mode: empty, or a lowercase letter followed only by letters and digits.
bool Check_Error_CommName_Desc(const std::string& text, bool description);

// The message the editor shows: entry 1060, the row number and the rule's text; or the rule's text
// alone when there is no row.
std::string trapCheckMessage(const TrapCheckFailure& failure, const i18n::StringTable& strings);

} // namespace uc::snmp
