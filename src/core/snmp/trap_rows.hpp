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
    NothingCopied,  // no row was copied from this table
    WrongClipboard, // the clipboard does not hold one text per cell of this table
    AskOverwrite,   // the target row already holds text outside its check boxes
    Ready,
};
// String-table entries of the paste checks' messages, and of the question before a row is deleted.
inline constexpr int Entry_Paste_Overwrite = 1100;
inline constexpr int Entry_Paste_Wrong_Clipboard = 1101;
inline constexpr int Entry_Paste_Nothing_Copied = 1102;
inline constexpr int Entry_Delete_Row_Question = 1075;
PasteCheck checkTrapPaste(const TrapTable& table, int row, const std::vector<std::string>& clipboard,
                          const TrapCopyFlags& flags);
int pasteCheckEntry(PasteCheck check); // the entry of the check's message, or 0 for Ready
// The row takes the clipboard's texts in order; call after the checks have allowed it.
void pasteTrapRow(TrapTable& table, int row, const std::vector<std::string>& clipboard);

} // namespace uc::snmp
