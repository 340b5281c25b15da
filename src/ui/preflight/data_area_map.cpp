/*
 * Draws the read and write data arrays as clickable bit grids and keeps them in step with the trap
 * tables. DataAreaGrid maps pixels to bits and back through bitRect and bitAt, paints each bit by
 * the rows covering it, and answers clicks with rowClicked and hovers with tooltips. TFDataAreaMap
 * wraps the grid in a scroll area under a legend. It either takes a ready map through setMap or,
 * after follow, rebuilds the map on every model change from the saved ParGen file and the two live
 * table models.
 */
#include "ui/preflight/data_area_map.hpp"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/comm/pargen_document.hpp"
#include "core/preflight/editor_input.hpp"
#include "core/preflight/rules.hpp"
#include "ui/platform/mnemonics.hpp"
#include "ui/snmp/trap_table_model.hpp"

namespace uc::ui {

namespace {

constexpr int Bytes_Per_Line = 4;
constexpr int Cell = 12;   // one bit
constexpr int Gap = 4;     // between two bytes of a line
constexpr int Label = 44;  // the byte number at the start of a line
constexpr int Header = 20; // the table's name above its array
constexpr int Table_Gap = 30;
constexpr int Lines = static_cast<int>(preflight::Data_Array_Bytes) / Bytes_Per_Line;
// Each line is the byte-number label plus four bytes of 8 cells and a gap: 44 + 4 × (96 + 4) = 444
// pixels.
constexpr int Table_Width = Label + Bytes_Per_Line * (8 * Cell + Gap);

// The write table starts one table width plus the gap to the right, at x = 474.
int tableLeft(bool writeTable) {
    return writeTable ? Table_Width + Table_Gap : 0;
}

} // namespace

DataAreaGrid::DataAreaGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DataAreaGrid"));
    setMouseTracking(true);
    // The grid never shrinks below both tables side by side, 918 pixels wide, so the scroll area
    // scrolls instead.
    setMinimumSize(sizeHint());
}

QSize DataAreaGrid::sizeHint() const {
    return {2 * Table_Width + Table_Gap, Header + Lines * Cell};
}

void DataAreaGrid::setTitles(const QString& read, const QString& write) {
    m_titles[0] = read;
    m_titles[1] = write;
    update();
}

void DataAreaGrid::setMap(const preflight::DataMap& map) {
    m_map = map;
    update();
}

// Example: bit 10 is bit 2 of byte 1, so it sits in cell 7 − 2 = 5 of the second byte: x = 44 +
// 100 + 60 = 204 and y = 20 in the read table.
QRect DataAreaGrid::bitRect(bool writeTable, uint32_t bit) const {
    const int byte = static_cast<int>(bit / 8);
    const int inByte = 7 - static_cast<int>(bit % 8); // bit 7 on the left, as a byte is written
    const int x = tableLeft(writeTable) + Label + (byte % Bytes_Per_Line) * (8 * Cell + Gap) + inByte * Cell;
    const int y = Header + (byte / Bytes_Per_Line) * Cell;
    return {x, y, Cell, Cell};
}

std::optional<DataAreaGrid::Hit> DataAreaGrid::bitAt(QPoint p) const {
    if (p.y() < Header || p.y() >= Header + Lines * Cell)
        return std::nullopt;
    for (const bool writeTable : {false, true}) {
        const int x = p.x() - tableLeft(writeTable) - Label;
        if (x < 0 || x >= Bytes_Per_Line * (8 * Cell + Gap))
            continue;
        const int byteInLine = x / (8 * Cell + Gap);
        const int inByte = (x % (8 * Cell + Gap)) / Cell;
        // A point in the read table's gap returns at once; the tables do not overlap, so the write
        // table could not match it either.
        if (inByte >= 8)
            return std::nullopt; // the gap between two bytes
        const int byte = ((p.y() - Header) / Cell) * Bytes_Per_Line + byteInLine;
        return Hit{writeTable, static_cast<uint32_t>(byte * 8 + 7 - inByte)};
    }
    return std::nullopt;
}

// A bit covered by several rows reports only the first of them.
int DataAreaGrid::rowAt(QPoint point) const {
    const std::optional<Hit> hit = bitAt(point);
    if (!hit)
        return 0;
    const std::vector<int> rows = preflight::rowsAt(table(hit->writeTable), hit->bit);
    return rows.empty() ? 0 : rows.front();
}

QColor DataAreaGrid::rowColour(int row) const {
    // Neighbouring rows get far-apart hues.
    const int hue = static_cast<int>((row * 137.508)) % 360;
    return QColor::fromHsv(hue, 110, 235);
}

void DataAreaGrid::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().base());
    const QRect dirty = event->rect();
    // Only the lines crossing the dirty rectangle are drawn; the +1 covers a line cut by its
    // bottom edge.
    const int firstLine = std::max(0, (dirty.top() - Header) / Cell);
    const int lastLine = std::min(Lines - 1, (dirty.bottom() - Header) / Cell + 1);
    for (const bool writeTable : {false, true}) {
        const preflight::TableMap& map = table(writeTable);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QRect(tableLeft(writeTable), 0, Table_Width, Header), Qt::AlignLeft | Qt::AlignVCenter,
                   m_titles[writeTable ? 1 : 0]);
        // Without a known area size, the whole array counts as inside the area.
        const uint32_t areaBits = map.areaBytes ? *map.areaBytes * 8 : preflight::Data_Array_Bits;
        for (int line = firstLine; line <= lastLine; ++line) {
            const int y = Header + line * Cell;
            p.setPen(palette().color(QPalette::PlaceholderText));
            p.drawText(QRect(tableLeft(writeTable), y, Label - 4, Cell), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(line * Bytes_Per_Line));
            for (int b = 0; b < Bytes_Per_Line * 8; ++b) {
                const uint32_t bit = static_cast<uint32_t>((line * Bytes_Per_Line + b / 8) * 8 + b % 8);
                // Shrinking by one pixel keeps drawRect's outline inside the 12-pixel cell.
                const QRect r = bitRect(writeTable, bit).adjusted(0, 0, -1, -1);
                const std::vector<int> rows = preflight::rowsAt(map, bit);
                QColor fill = bit >= areaBits ? QColor(200, 200, 200) : QColor(Qt::white);
                if (!rows.empty())
                    fill = rowColour(rows.front());
                // A covered bit past the area keeps its row colour but darkened, so the overrun
                // stands out against the grey.
                if (bit >= areaBits && !rows.empty())
                    fill = fill.darker(130);
                p.fillRect(r, fill);
                if (rows.size() > 1)
                    p.fillRect(r, QBrush(QColor(220, 0, 0), Qt::BDiagPattern));
                p.setPen(QColor(225, 225, 225));
                p.drawRect(r);
            }
        }
    }
}

void DataAreaGrid::mousePressEvent(QMouseEvent* event) {
    const std::optional<Hit> hit = bitAt(event->position().toPoint());
    // Only a bit covered by some row emits; clicks in gaps, margins or uncovered bits just go on
    // to QWidget.
    const int row = rowAt(event->position().toPoint());
    if (hit && row > 0)
        emit rowClicked(hit->writeTable, row);
    QWidget::mousePressEvent(event);
}

bool DataAreaGrid::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const std::optional<Hit> hit = bitAt(help->pos());
    QString text;
    // The tooltip is the bit's name plus one line per covering row, such as "read 3: " followed by
    // that row's description.
    if (hit) {
        const preflight::TableMap& map = table(hit->writeTable);
        text = QString::fromStdString(preflight::bitName(hit->bit));
        for (const int row : preflight::rowsAt(map, hit->bit))
            for (const preflight::MapRow& r : map.rows)
                if (r.row == row)
                    text += QStringLiteral("\n%1 %2: %3")
                                .arg(hit->writeTable ? QStringLiteral("write") : QStringLiteral("read"))
                                .arg(row)
                                .arg(QString::fromStdString(r.description));
    }
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    // Returning true consumes every tooltip event; a point that hits no bit hides any tooltip
    // shown.
    return true;
}

TFDataAreaMap::TFDataAreaMap(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("FDataAreaMap"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_legend = new QLabel(this);
    m_legend->setObjectName(QStringLiteral("L_Legend"));
    m_legend->setWordWrap(true);
    m_scroll = new QScrollArea(this);
    m_grid = new DataAreaGrid(m_scroll);
    m_scroll->setWidget(m_grid);
    // Not resizable, so the grid keeps its size hint and the scroll area scrolls it.
    m_scroll->setWidgetResizable(false);
    layout->addWidget(m_legend);
    layout->addWidget(m_scroll, 1);
    resize(m_grid->sizeHint().width() + 60, 640);
    connect(m_grid, &DataAreaGrid::rowClicked, this, &TFDataAreaMap::rowClicked);
    connect(&m_ctx.events, &AppEvents::languageChanged, this, &TFDataAreaMap::Set_Lang);
    // Called last, once the legend and grid it labels exist; it runs again on each language
    // change.
    Set_Lang();
}

void TFDataAreaMap::Set_Lang() {
    setWindowTitle(m_ctx.str(preflight::Entry_Map_Title));
    m_legend->setText(m_ctx.str(preflight::Entry_Map_Legend));
    m_grid->setTitles(m_ctx.str(preflight::Entry_Map_Read_Title),
                      m_ctx.str(preflight::Entry_Map_Write_Title));
    assignMnemonics(this);
}

void TFDataAreaMap::setMap(const preflight::DataMap& map) {
    m_grid->setMap(map);
}

void TFDataAreaMap::follow(TrapTableModel* read, TrapTableModel* write) {
    m_read = read;
    m_write = write;
    // Edits, inserted and removed rows and resets in either model all rebuild the map.
    for (TrapTableModel* model : {read, write}) {
        connect(model, &QAbstractItemModel::dataChanged, this, &TFDataAreaMap::rebuildFromModels);
        connect(model, &QAbstractItemModel::rowsInserted, this, &TFDataAreaMap::rebuildFromModels);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TFDataAreaMap::rebuildFromModels);
        connect(model, &QAbstractItemModel::modelReset, this, &TFDataAreaMap::rebuildFromModels);
    }
    rebuildFromModels();
}

void TFDataAreaMap::rebuildFromModels() {
    // Until follow has given both models there is nothing to build from.
    if (!m_read || !m_write)
        return;
    // The ParGen side comes from the saved file, while the trap side comes from the tables being
    // edited.
    const comm::ParGenLoad parGen = comm::loadParGen(m_ctx.state.ParGen_File);
    const snmp::TrapLoad trap = preflight::trapLoadOf(m_read->table(), m_write->table());
    setMap(preflight::dataMap(parGen, trap));
}

} // namespace uc::ui
