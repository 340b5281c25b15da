#include "ui/snmp/snmp_trap_access_window.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/app/constants.hpp"
#include "core/snmp/trap_table.hpp"
#include "ui/app/title_panel.hpp"
#include "ui/snmp/trap_cell_delegate.hpp"
#include "ui/snmp/trap_grid_view.hpp"
#include "ui/snmp/trap_table_model.hpp"

namespace uc::ui {

namespace {

constexpr int Entry_Rows_Cut = 1130;
constexpr int Entry_Unreadable_Kept = 1131;

QPushButton* makeButton(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFSNMP_Trap_Access::TFSNMP_Trap_Access(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FSNMP_Trap_Access"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const TitlePanel title = makeTitlePanel(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    L_SW_Code->setText(QString::fromLatin1(SW_Code));

    m_readModel = new TrapTableModel(TrapKind::Read, this);
    m_writeModel = new TrapTableModel(TrapKind::Write, this);
    m_readDelegate = new TrapCellDelegate(TrapKind::Read, NByte_IN, this);
    m_writeDelegate = new TrapCellDelegate(TrapKind::Write, NByte_OUT, this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TS_SNMP_Read = new QWidget;
    TS_SNMP_Read->setObjectName(QStringLiteral("TS_SNMP_Read"));
    TS_SNMP_Write = new QWidget;
    TS_SNMP_Write->setObjectName(QStringLiteral("TS_SNMP_Write"));
    ACG_SNMP_Read = new TrapGridView(m_readModel, m_readDelegate, TS_SNMP_Read);
    ACG_SNMP_Read->setObjectName(QStringLiteral("ACG_SNMP_Read"));
    ACG_SNMP_Write = new TrapGridView(m_writeModel, m_writeDelegate, TS_SNMP_Write);
    ACG_SNMP_Write->setObjectName(QStringLiteral("ACG_SNMP_Write"));
    for (auto [page, grid] : {std::pair{TS_SNMP_Read, ACG_SNMP_Read}, std::pair{TS_SNMP_Write, ACG_SNMP_Write}}) {
        auto* l = new QVBoxLayout(page);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(grid);
        grid->jumpOnEnter = [this] { return m_ctx.state.Enable_Jump_Field_Tables; };
        grid->autoSizeOnDoubleClick = [this] { return m_ctx.state.Enable_Double_Click_Auto_Size; };
    }
    PageControl1->addTab(TS_SNMP_Read, QString());
    PageControl1->addTab(TS_SNMP_Write, QString());

    Btn_InsRow = makeButton(this, "Btn_InsRow");
    Btn_DelRow = makeButton(this, "Btn_DelRow");
    Btn_CopyRow = makeButton(this, "Btn_CopyRow");
    Btn_PasteRow = makeButton(this, "Btn_PasteRow");
    Btn_OK = makeButton(this, "Btn_OK");
    Btn_Cancel = makeButton(this, "Btn_Cancel");
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_InsRowClick);
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_DelRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_PasteRowClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFSNMP_Trap_Access::Btn_CancelClick);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Btn_InsRow, Btn_DelRow, Btn_CopyRow, Btn_PasteRow}) buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(P_Title);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(PageControl1, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    setTabOrder(PageControl1, ACG_SNMP_Read);
    setTabOrder(ACG_SNMP_Read, ACG_SNMP_Write);
    setTabOrder(ACG_SNMP_Write, Btn_InsRow);
    setTabOrder(Btn_InsRow, Btn_DelRow);
    setTabOrder(Btn_DelRow, Btn_CopyRow);
    setTabOrder(Btn_CopyRow, Btn_PasteRow);
    setTabOrder(Btn_PasteRow, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);

    resize(1250, 640);
    Set_Lang();
}

void TFSNMP_Trap_Access::Set_Lang() {
    setWindowTitle(m_ctx.str(1000));
    L_SW_Desc->setText(m_ctx.str(1001));
    PageControl1->setTabText(0, m_ctx.str(1008));
    PageControl1->setTabText(1, m_ctx.str(1009));
    const auto caption = [this](QPushButton* b, int text, int hint) {
        b->setText(m_ctx.str(text));
        b->setToolTip(m_ctx.str(hint));
    };
    caption(Btn_OK, 1002, 1010);
    caption(Btn_Cancel, 1003, 1011);
    caption(Btn_DelRow, 1004, 1012);
    caption(Btn_InsRow, 1005, 1013);
    caption(Btn_CopyRow, 1006, 1014);
    caption(Btn_PasteRow, 1007, 1015);
    // Hint_SNMP_Read and Hint_SNMP_Write: the hints of the visible columns, shown on the headers.
    const auto text = [this](int entry) { return m_ctx.str(entry); };
    m_readModel->setHeaderEntries(text);
    m_writeModel->setHeaderEntries(text);
    ACG_SNMP_Read->fitColumnsToHeaders();
    ACG_SNMP_Write->fitColumnsToHeaders();
}

void TFSNMP_Trap_Access::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow(); // not when the window is merely restored
}

void TFSNMP_Trap_Access::FormShow() {
    NByte_IN = 1024;
    NByte_OUT = 1024;
    ACG_SNMP_Read->Hide_Columns();
    ACG_SNMP_Write->Hide_Columns();

    TrapEditorLoad load = loadTrapTables(m_ctx.state.SNMP_Trap_File);
    m_documentUnreadable = load.error.has_value();
    m_readModel->setTable(std::move(load.read));
    m_writeModel->setTable(std::move(load.write));
    m_copyFlags = {};
    for (TrapGridView* grid : {ACG_SNMP_Read, ACG_SNMP_Write}) {
        grid->setCurrentIndex(grid->model()->index(0, 1));
        grid->scrollToTop();
    }
    if (load.error)
        m_ctx.prompts.error(this, toQ(*load.error) + QStringLiteral("\n\n") + m_ctx.str(Entry_Unreadable_Kept));
    else if (load.readCut || load.writeCut)
        m_ctx.prompts.information(this, m_ctx.str(Entry_Rows_Cut));
}

TrapGridView* TFSNMP_Trap_Access::activeGrid() const {
    return PageControl1->currentWidget() == TS_SNMP_Write ? ACG_SNMP_Write : ACG_SNMP_Read;
}

} // namespace uc::ui
