/*
 * Row commands on a table of fixed size. Insert and delete shift rows inside the vector, so its
 * length never changes and one row is always reset to empty. Copy, check and paste pass a row
 * through a clipboard and flags that the caller holds; checkTrapPaste is meant to run before
 * pasteTrapRow. None of these commands rebuilds the numbers.
 */
#include "core/snmp/trap_rows.hpp"

#include <algorithm>

#include "core/platform/text.hpp"

namespace uc::snmp {

namespace {

// Turns a row number counted from 1 into an index, clamping out-of-range numbers to the first or
// last row. Callers test for an empty table first, since clamp needs a size of at least 1.
size_t indexOf(const TrapTable& table, int row) {
    return static_cast<size_t>(std::clamp(row, 1, static_cast<int>(table.rows.size())) - 1);
}

TrapRow emptyRow(const TrapTable& table) {
    return TrapRow(trapCellCount(table.kind));
}

} // namespace

void insertTrapRow(TrapTable& table, int row) {
    if (table.rows.empty())
        return;
    const size_t at = indexOf(table, row);
    // Moves the rows from at up to the next-to-last row down by one; the last row is overwritten
    // and lost.
    std::move_backward(table.rows.begin() + static_cast<std::ptrdiff_t>(at), table.rows.end() - 1,
                       table.rows.end());
    table.rows[at] = emptyRow(table);
}

void deleteTrapRow(TrapTable& table, int row) {
    if (table.rows.empty())
        return;
    const size_t at = indexOf(table, row);
    std::move(table.rows.begin() + static_cast<std::ptrdiff_t>(at) + 1, table.rows.end(),
              table.rows.begin() + static_cast<std::ptrdiff_t>(at));
    // The last row is a moved-from husk after the shift, so it is reset to a full row of empty
    // cells.
    table.rows.back() = emptyRow(table);
}

void copyTrapRow(const TrapTable& table, int row, std::vector<std::string>& clipboard, TrapCopyFlags& flags) {
    if (table.rows.empty())
        return;
    clipboard = table.rows[indexOf(table, row)];
    // Setting both flags from the kind clears the flag of the other table.
    flags.Do_Copy_In_Read = table.kind == TrapKind::Read;
    flags.Do_Copy_In_Write = table.kind == TrapKind::Write;
}

PasteCheck checkTrapPaste(const TrapTable& table, int row, const std::vector<std::string>& clipboard,
                          const TrapCopyFlags& flags) {
    if (!flags.copiedFrom(table.kind))
        return PasteCheck::NothingCopied;
    if (clipboard.size() != trapCellCount(table.kind) || table.rows.empty())
        return PasteCheck::WrongClipboard;
    const TrapRow& target = table.rows[indexOf(table, row)];
    // Check boxes are skipped, and text of only control characters counts as empty, so a default
    // row passes as Ready.
    for (size_t c = 0; c < target.size(); ++c)
        if (!isTrapCheckBoxCell(table.kind, c) && !platform::trimControl(target[c]).empty())
            return PasteCheck::AskOverwrite;
    return PasteCheck::Ready;
}

int pasteCheckEntry(PasteCheck check) {
    switch (check) {
    case PasteCheck::NothingCopied:
        return Entry_Paste_Nothing_Copied;
    case PasteCheck::WrongClipboard:
        return Entry_Paste_Wrong_Clipboard;
    case PasteCheck::AskOverwrite:
        return Entry_Paste_Overwrite;
    case PasteCheck::Ready:
        return 0;
    }
    return 0;
}

void pasteTrapRow(TrapTable& table, int row, const std::vector<std::string>& clipboard) {
    if (table.rows.empty() || clipboard.size() != trapCellCount(table.kind))
        return;
    // The whole row is replaced, hidden cells included.
    table.rows[indexOf(table, row)] = clipboard;
}

} // namespace uc::snmp
