#pragma once

#include <QDialog>
#include <memory>

#include "core/snmp/trap_rows.hpp"
#include "ui/platform/app_context.hpp"

namespace uc::ui {

class TrapCellDelegate;
class TrapGridView;
class TrapTableModel;

namespace Ui {
class TFSNMP_Trap_Access;
}

// Set SNMP Access: the active project's SNMP_Trap.xml as two grids, read and write, on two tab
// pages. OK checks the enabled rows and rewrites the document; Cancel closes without writing.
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
    bool Controllo_dati();

    TrapTableModel* readModel() const { return m_readModel; }
    TrapTableModel* writeModel() const { return m_writeModel; }
    const TrapCopyFlags& copyFlags() const { return m_copyFlags; }

    int NByte_IN = 1024;
    int NByte_OUT = 1024;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TrapGridView* activeGrid() const;

    std::unique_ptr<Ui::TFSNMP_Trap_Access> m_ui;
    AppContext& m_ctx;
    TrapTableModel* m_readModel = nullptr;
    TrapTableModel* m_writeModel = nullptr;
    TrapCellDelegate* m_readDelegate = nullptr;
    TrapCellDelegate* m_writeDelegate = nullptr;
    TrapCopyFlags m_copyFlags;
    // The document could not be read when the window opened: it is kept as .bad before a save.
    bool m_documentUnreadable = false;
};

} // namespace uc::ui
