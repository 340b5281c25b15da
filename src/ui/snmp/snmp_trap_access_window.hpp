#pragma once

#include <QDialog>
#include <QRect>
#include <memory>
#include <optional>

#include "core/snmp/trap_rows.hpp"
#include "ui/platform/app_context.hpp"

class QUndoStack;

namespace uc::ui {

class TFDataAreaMap;
class TrapCellDelegate;
class TrapGridView;
class TrapTableModel;

namespace Ui {
class TFSNMP_Trap_Access;
}

// Set SNMP Access: the active project's SNMP_Trap.xml as two grids, read and write, on two tab
// pages. OK checks the enabled rows and rewrites the document; Cancel and Escape close without
// writing, asking first when anything changed. Every change can be undone.
class TFSNMP_Trap_Access : public QDialog {
    Q_OBJECT
public:
    explicit TFSNMP_Trap_Access(AppContext& ctx, QWidget* parent = nullptr);
    ~TFSNMP_Trap_Access() override;

    void Set_Lang();
    // Fills both grids afresh from the document (every showing does this).
    void FormShow();

    void Btn_OKClick();
    void Btn_CancelClick();
    void Btn_InsRowClick();
    void Btn_DelRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    // Runs the check on both grids; shows the first failure and gives false.
    bool checkTables();

    // Bulk editing on the active grid (snmp_trap_access_bulk.cpp).
    // The selected cells (the bounding rectangle of the selection, visible cells only) as
    // tab-separated text, on the clipboard.
    void copyCells();
    // Tab-separated text into the selected cells: a single value fills every selected cell, a
    // block goes from the selection's top left cell on. Each value meets the limits of typing it;
    // any problem, or a block running past row 256 or the last column, is reported in one message
    // and nothing is pasted. One undo step.
    void pasteText(const QString& text);
    void pasteCells(); // from the clipboard
    QString copiedText() const;
    // The selection's top row into the other selected rows (a single row: from the row above).
    void fillDown();
    // The selection's top row continued into the other selected rows (see fillTrapSeries).
    void fillSeries();
    // The next description, community name or mnemonic holding the find field's text, after the
    // current cell, over both tables.
    void findNext();
    // A CSV file into the active table (replace or append: a question) or the table into one.
    void Btn_ImportClick();
    void Btn_ExportClick();
    QUndoStack* undoStack() const { return m_undo; }
    // Anything changed since the window was filled.
    bool isModified() const;
    void reject() override;

    // Shows the write page (or the read page) with the cell at `row` (1-based) and `column` current.
    void selectCell(bool writeTable, int row, int column);
    // The same, done once the next showing has filled the grids (a showing fills them afresh).
    void selectCellOnShow(bool writeTable, int row, int column);

    // Opens the data-area map over the grids; it follows every edit.
    void Btn_MapClick();
    TFDataAreaMap* dataAreaMap() const { return m_map; }

    TrapTableModel* writeModel() const { return m_writeModel; }
    const snmp::TrapCopyFlags& copyFlags() const { return m_copyFlags; }

    int NByte_IN = 1024;
    int NByte_OUT = 1024;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TrapGridView* activeGrid() const;
    int positionCount(const TrapGridView* grid) const;
    // Shows a short outcome beside the find field.
    void setStatus(const QString& text);
    void createActions();
    // Runs the pre-flight check on the grids as they stand and marks the cells it finds fault with.
    void markFindings();

    std::unique_ptr<Ui::TFSNMP_Trap_Access> m_ui;
    AppContext& m_ctx;
    TrapTableModel* m_readModel = nullptr;
    TrapTableModel* m_writeModel = nullptr;
    TrapCellDelegate* m_readDelegate = nullptr;
    TrapCellDelegate* m_writeDelegate = nullptr;
    snmp::TrapCopyFlags m_copyFlags;
    // The document could not be read when the window opened: it is kept as .bad before a save.
    bool m_documentUnreadable = false;
    struct CellRequest {
        bool writeTable = false;
        int row = 0;
        int column = 1;
    };
    std::optional<CellRequest> m_cellOnShow;
    TFDataAreaMap* m_map = nullptr;
    bool m_marking = false;
    QUndoStack* m_undo = nullptr;
};

} // namespace uc::ui
