/*
 * Carries out the SNMP trap access editor's row commands and its closing. Row insert, delete, copy
 * and paste act on the active grid's current row, with copies kept in shared application state. OK
 * commits open edits, checks both tables, saves them and closes.
 */
#include <QTabWidget>

#include "core/platform/atomic_file.hpp"
#include "core/snmp/trap_check.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"
#include "ui/snmp/trap_grid_view.hpp"
#include "ui/snmp/trap_table_model.hpp"
#include "ui_snmp_trap_access_window.h"

// The editor's commands: the row buttons, OK and Cancel.
namespace uc::ui {

void TFSNMP_Trap_Access::Btn_InsRowClick() {
    TrapGridView* grid = activeGrid();
    grid->trapModel()->insertRowAt(grid->currentRowNumber());
}

void TFSNMP_Trap_Access::Btn_DelRowClick() {
    TrapGridView* grid = activeGrid();
    const int row = grid->currentRowNumber();
    // Deleting needs a Yes to the question, which ends with the row's number.
    if (!m_ctx.prompts.question(this, m_ctx.str(snmp::Entry_Delete_Row_Question) + QString::number(row)))
        return;
    grid->trapModel()->deleteRowAt(row);
}

void TFSNMP_Trap_Access::Btn_CopyRowClick() {
    TrapGridView* grid = activeGrid();
    snmp::copyTrapRow(grid->trapModel()->table(), grid->currentRowNumber(), m_ctx.state.Row_Clipboard,
                      m_copyFlags);
}

void TFSNMP_Trap_Access::Btn_PasteRowClick() {
    TrapGridView* grid = activeGrid();
    const int row = grid->currentRowNumber();
    const snmp::PasteCheck check =
        snmp::checkTrapPaste(grid->trapModel()->table(), row, m_ctx.state.Row_Clipboard, m_copyFlags);
    // An empty or unsuitable clipboard stops with an error; AskOverwrite pastes only on Yes; every
    // other result pastes straight away.
    if (check == snmp::PasteCheck::NothingCopied || check == snmp::PasteCheck::WrongClipboard) {
        m_ctx.prompts.error(this, m_ctx.str(snmp::pasteCheckEntry(check)));
        return;
    }
    if (check == snmp::PasteCheck::AskOverwrite &&
        !m_ctx.prompts.question(this, m_ctx.str(snmp::pasteCheckEntry(check))))
        return;
    grid->trapModel()->pasteRowAt(row, m_ctx.state.Row_Clipboard);
}

bool TFSNMP_Trap_Access::checkTables() {
    const std::optional<snmp::TrapCheckFailure> failure =
        uc::snmp::Controllo_dati(m_readModel->table(), m_writeModel->table());
    if (!failure)
        return true;
    m_ctx.prompts.error(this, toQ(snmp::trapCheckMessage(*failure, m_ctx.strings)));
    return false;
}

void TFSNMP_Trap_Access::Btn_OKClick() {
    for (TrapGridView* grid : {m_ui->ACG_SNMP_Read, m_ui->ACG_SNMP_Write})
        grid->commitOpenEditor();
    if (!checkTables())
        return;
    const std::filesystem::path& file = m_ctx.state.SNMP_Trap_File;
    // The unreadable document is kept as SNMP_Trap.xml.bad first; failing that, it is not replaced.
    const platform::KeepOld keep = m_documentUnreadable ? platform::KeepOld::AsBad : platform::KeepOld::No;
    if (const platform::Status saved =
            snmp::saveTrapTables(file, m_readModel->table(), m_writeModel->table(), keep);
        !saved.ok()) {
        m_ctx.prompts.error(this, toQ(saved.error()));
        return;
    }
    // After a successful save the document counts as readable, so later saves replace it without
    // keeping a .bad copy.
    m_documentUnreadable = false;
    accept();
}

void TFSNMP_Trap_Access::Btn_CancelClick() {
    // Goes through the overridden reject, which asks before discarding changes.
    reject();
}

} // namespace uc::ui
