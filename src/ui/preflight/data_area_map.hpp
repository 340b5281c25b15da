#pragma once

#include <QDialog>
#include <QWidget>
#include <optional>

#include "core/preflight/data_area.hpp"
#include "ui/platform/app_context.hpp"

class QLabel;
class QScrollArea;

namespace uc::ui {

class TrapTableModel;

// Both data arrays drawn as bytes of 8 bits, four bytes a line, the read array left and the write
// array right. Each row's bits have a colour of their own, bits two rows share are hatched red,
// and the bytes beyond the table's PROFINET area are grey.
class DataAreaGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataAreaGrid(QWidget* parent = nullptr);

    void setMap(const preflight::DataMap& map);
    const preflight::DataMap& map() const { return m_map; }
    void setTitles(const QString& read, const QString& write);

    struct Hit {
        bool writeTable = false;
        uint32_t bit = 0;
    };
    // The bit drawn at a point, and the cell a bit is drawn in.
    std::optional<Hit> bitAt(QPoint point) const;
    QRect bitRect(bool writeTable, uint32_t bit) const;
    // The first row covering the bit at a point (1-based), 0 for none.
    int rowAt(QPoint point) const;

    QSize sizeHint() const override;

signals:
    void rowClicked(bool writeTable, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    const preflight::TableMap& table(bool writeTable) const { return writeTable ? m_map.write : m_map.read; }
    QColor rowColour(int row) const;

    preflight::DataMap m_map;
    QString m_titles[2];
};

// The data-area map window. The owner gives it the map anew whenever the rows change.
class TFDataAreaMap : public QDialog {
    Q_OBJECT
public:
    explicit TFDataAreaMap(AppContext& ctx, QWidget* parent = nullptr);

    void Set_Lang();
    void setMap(const preflight::DataMap& map);
    DataAreaGrid* grid() const { return m_grid; }
    // Follows the access editor's grids: the map is made afresh from them on every edit.
    void follow(TrapTableModel* read, TrapTableModel* write);

signals:
    void rowClicked(bool writeTable, int row);

private:
    void rebuildFromModels();

    AppContext& m_ctx;
    QLabel* m_legend;
    QScrollArea* m_scroll;
    DataAreaGrid* m_grid;
    TrapTableModel* m_read = nullptr;
    TrapTableModel* m_write = nullptr;
};

} // namespace uc::ui
