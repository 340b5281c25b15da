#pragma once

#include <string>
#include <vector>

#include "core/snmp/trap_table.hpp"

// The editor's row commands. Rows are numbered 1 to 256; each command moves whole rows (every
// cell, hidden ones included) and leaves the numbers of column N alone.
namespace uc::snmp {

// Which table the row clipboard was filled from; at most one flag is set.
struct TrapCopyFlags {
    bool Do_Copy_In_Read = false;
    bool Do_Copy_In_Write = false;
    bool copiedFrom(TrapKind kind) const {
        return kind == TrapKind::Read ? Do_Copy_In_Read : Do_Copy_In_Write;
    }
};

// Rows row..255 move down by one (row 256 is lost); row `row` becomes empty.
void insertTrapRow(TrapTable& table, int row);
// Rows row+1..256 move up by one; row 256 becomes empty.
void deleteTrapRow(TrapTable& table, int row);
// The clipboard takes the row's cells; this table's copy flag is set and the other cleared.
void copyTrapRow(const TrapTable& table, int row, std::vector<std::string>& clipboard, TrapCopyFlags& flags);

enum class PasteCheck {
    NothingCopied,  // 1102: no row was copied from this table
    WrongClipboard, // 1101: the clipboard does not hold one text per cell of this table
    AskOverwrite,   // 1100: the target row already holds text outside its check boxes
    Ready,
};
PasteCheck checkTrapPaste(const TrapTable& table, int row, const std::vector<std::string>& clipboard,
                          const TrapCopyFlags& flags);
int pasteCheckEntry(PasteCheck check); // 1102, 1101, 1100, or 0 for Ready
// The row takes the clipboard's texts in order; call after the checks have allowed it.
void pasteTrapRow(TrapTable& table, int row, const std::vector<std::string>& clipboard);

} // namespace uc::snmp
