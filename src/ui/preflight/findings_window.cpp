/*
 * Lists the pre-flight findings of the saved project and leads from each finding to the window
 * that can fix it. Refresh loads the project, lints it and calls fill, which rebuilds the table,
 * the summary and, when it is shown, the data-area map. Set_Lang also calls fill, so the texts
 * follow the language. jumpTo and a click in the map open the ParGen or SNMP access window
 * modally, then check the project again.
 */
#include "ui/preflight/findings_window.hpp"

#include <QHeaderView>
#include <QShowEvent>
#include <algorithm>

#include "core/preflight/editor_input.hpp"
#include "core/preflight/lint.hpp"
#include "core/snmp/snmp_trap_document.hpp"
#include "ui/comm/pargen_window.hpp"
#include "ui/platform/busy_wait.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui/preflight/data_area_map.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"
#include "ui_findings_window.h"

namespace uc::ui {

namespace {

// The grid column of a row attribute; the Enable column for none.
int columnOf(preflight::Table table, const std::string& field) {
    const int column = preflight::attributeColumn(
        table == preflight::Table::Write ? snmp::TrapKind::Write : snmp::TrapKind::Read, field);
    return column > 0 ? column : 1;
}

} // namespace

TFFindings::TFFindings(AppContext& ctx, TFParGen* parGen, TFSNMP_Trap_Access* access, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFFindings>()), m_ctx(ctx), m_parGen(parGen),
      m_access(access) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_ui->setupUi(this);
    m_ui->TW_Findings->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ui->TW_Findings->horizontalHeader()->setStretchLastSection(true);
    // The findings are read, not edited: Tab goes on to the buttons instead of from cell to cell.
    m_ui->TW_Findings->setTabKeyNavigation(false);
    connect(m_ui->TW_Findings, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { jumpTo(index.row()); });
    connect(m_ui->Btn_Refresh, &QPushButton::clicked, this, &TFFindings::Refresh);
    connect(m_ui->Btn_Map, &QPushButton::clicked, this, &TFFindings::Btn_MapClick);
    connect(m_ui->Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_ctx.events, &AppEvents::languageChanged, this, &TFFindings::Set_Lang);
    Set_Lang();
}

TFFindings::~TFFindings() = default;

void TFFindings::Set_Lang() {
    setWindowTitle(m_ctx.str(preflight::Entry_Check_Project));
    m_ui->TW_Findings->setHorizontalHeaderLabels(
        {m_ctx.str(preflight::Entry_Column_Severity), m_ctx.str(preflight::Entry_Column_Rule),
         m_ctx.str(preflight::Entry_Column_Where), m_ctx.str(preflight::Entry_Column_Text)});
    m_ui->Btn_Refresh->setText(m_ctx.str(preflight::Entry_Check_Again));
    m_ui->Btn_Map->setText(m_ctx.str(preflight::Entry_Map_Title));
    m_ui->Btn_Close->setText(m_ctx.str(preflight::Entry_Close));
    // Refilling retranslates the severity cells and the summary, which hold string-table texts.
    fill();
    assignMnemonics(this);
}

void TFFindings::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Shows made by the program re-run the check; shows made by the window system, such as
    // restoring, keep the list.
    if (!event->spontaneous())
        Refresh();
}

void TFFindings::Refresh() {
    BusyCursor busy;
    const preflight::ProjectLoad load = preflight::loadProject(m_ctx.state.Project_Path);
    m_loadError = load.error;
    // On a load failure the list is emptied and fill shows the error as the summary instead.
    m_findings =
        load.error ? std::vector<preflight::Finding>{} : preflight::lintDocuments(load.parGen, load.trap);
    fill();
}

void TFFindings::fill() {
    QTableWidget* table = m_ui->TW_Findings;
    // setRowCount drops lines beyond the new count, and every remaining cell gets a new item.
    table->setRowCount(static_cast<int>(m_findings.size()));
    int errors = 0;
    for (size_t i = 0; i < m_findings.size(); ++i) {
        const preflight::Finding& f = m_findings[i];
        const bool error = f.severity() == preflight::Severity::Error;
        errors += error ? 1 : 0;
        const QString cells[] = {
            m_ctx.str(error ? preflight::Entry_Severity_Error : preflight::Entry_Severity_Warning),
            toQ(std::string(f.code())), toQ(preflight::findingPlace(f)),
            toQ(preflight::findingText(f, m_ctx.strings))};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0)
                item->setForeground(error ? QColor(190, 0, 0) : QColor(170, 110, 0));
            if (c == 3)
                item->setToolTip(cells[c]);
            table->setItem(static_cast<int>(i), c, item);
        }
    }
    if (m_loadError)
        m_ui->L_Summary->setText(toQ(*m_loadError));
    else if (m_findings.empty())
        m_ui->L_Summary->setText(m_ctx.str(preflight::Entry_No_Findings));
    else
        m_ui->L_Summary->setText(m_ctx.str(preflight::Entry_Errors_Count) + QString::number(errors) +
                                 m_ctx.str(preflight::Entry_Warnings_Count) +
                                 QString::number(static_cast<int>(m_findings.size()) - errors) +
                                 QStringLiteral("\n") + m_ctx.str(preflight::Entry_Double_Click_Hint));
    // A current cell is set only when none exists, so a Refresh keeps the user's place.
    if (!m_findings.empty() && !table->currentIndex().isValid())
        table->setCurrentCell(0, 0);
    // An open map is rebuilt too, so it matches the list just loaded.
    if (m_map && m_map->isVisible())
        showMap();
}

void TFFindings::showMap() {
    // The map is made once, owned by this window through its parent, and reused after that.
    if (!m_map) {
        m_map = new TFDataAreaMap(m_ctx, this);
        connect(m_map, &TFDataAreaMap::rowClicked, this, [this](bool writeTable, int row) {
            if (!m_access)
                return;
            // A row clicked in the map opens the access editor on that row's first column, then
            // re-checks on return.
            m_access->selectCellOnShow(writeTable, row, 1);
            m_access->exec();
            Refresh();
        });
    }
    // Built from the saved files, like the findings, not from any open editor.
    const comm::ParGenLoad parGen = comm::loadParGen(m_ctx.state.ParGen_File);
    const snmp::TrapLoad trap = snmp::loadSnmpTrap(m_ctx.state.SNMP_Trap_File);
    m_map->setMap(preflight::dataMap(parGen, trap));
}

void TFFindings::Btn_MapClick() {
    showMap();
    m_map->show();
    m_map->raise();
}

void TFFindings::jumpTo(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_findings.size())
        return;
    const preflight::Finding f = m_findings[static_cast<size_t>(index)];
    // ParGen findings open Set Communication as a whole; access findings open the editor at their
    // row and field when they name one.
    if (f.document == preflight::Document::ParGen) {
        if (m_parGen)
            m_parGen->exec();
    } else if (m_access) {
        if (f.table != preflight::Table::None && f.row > 0)
            m_access->selectCellOnShow(f.table == preflight::Table::Write, f.row, columnOf(f.table, f.field));
        m_access->exec();
    }
    // The window opened may have saved changes, so the project is checked again and the same line
    // number is reselected, clamped to a shorter list.
    Refresh();
    m_ui->TW_Findings->setCurrentCell(std::min(index, m_ui->TW_Findings->rowCount() - 1), 0);
}

} // namespace uc::ui
