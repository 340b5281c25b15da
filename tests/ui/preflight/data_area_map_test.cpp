#include <QSignalSpy>
#include <QtTest>

#include "core/preflight/editor_input.hpp"
#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/preflight/data_area_map.hpp"
#include "ui/snmp/trap_table_model.hpp"

using namespace uc;
using ui::DataAreaGrid;

class DataAreaMapTest : public QObject {
    Q_OBJECT
private slots:
    void hitTestPicksTheRowDrawnAtThePoint();
    void clickNamesTheRow();
    void mapFollowsTheEditorsRows();
};

namespace {

// Write row 1 covers bytes 2-3 (bits 16-31), write row 2 byte 3 bit 4 to byte 4 bit 3 (bits 28-35):
// bits 28-31 are shared. Read row 1 covers byte 0 bit 0. The other rows are disabled.
snmp::TrapTable writeTable() {
    snmp::TrapTable t = snmp::blankTrapTable(snmp::TrapKind::Write);
    for (int row = 3; row <= 256; ++row)
        t.cell(row, snmp::cellOf(snmp::WriteColumn::Enable)) = "N";
    const auto set = [&](int row, const char* pos, const char* bit, const char* bits) {
        t.cell(row, snmp::cellOf(snmp::WriteColumn::Community_Name)) = "Harbor";
        t.cell(row, snmp::cellOf(snmp::WriteColumn::Type)) = "Int";
        t.cell(row, snmp::cellOf(snmp::WriteColumn::Position)) = pos;
        t.cell(row, snmp::cellOf(snmp::WriteColumn::Bit)) = bit;
        t.cell(row, snmp::cellOf(snmp::WriteColumn::NumBits)) = bits;
    };
    set(1, "2", "0", "16");
    set(2, "3", "4", "8");
    return t;
}

snmp::TrapTable readTable() {
    snmp::TrapTable t = snmp::blankTrapTable(snmp::TrapKind::Read);
    for (int row = 2; row <= 256; ++row)
        t.cell(row, snmp::cellOf(snmp::ReadColumn::Enable)) = "N";
    t.cell(1, snmp::cellOf(snmp::ReadColumn::Community_Name)) = "Harbor";
    t.cell(1, snmp::cellOf(snmp::ReadColumn::Type)) = "Int";
    t.cell(1, snmp::cellOf(snmp::ReadColumn::Position)) = "0";
    t.cell(1, snmp::cellOf(snmp::ReadColumn::Bit)) = "0";
    t.cell(1, snmp::cellOf(snmp::ReadColumn::NumBits)) = "1";
    return t;
}

preflight::DataMap mapOf(const snmp::TrapTable& read, const snmp::TrapTable& write) {
    const snmp::TrapLoad trap = preflight::trapLoadOf(read, write);
    return preflight::dataMap(comm::ParGenLoad{}, trap);
}

} // namespace

void DataAreaMapTest::hitTestPicksTheRowDrawnAtThePoint() {
    DataAreaGrid grid;
    grid.setMap(mapOf(readTable(), writeTable()));
    QCOMPARE(grid.map().write.overlaps.size(), size_t(1));
    struct Case {
        bool write;
        uint32_t bit;
        int row;
    };
    const Case cases[] = {
        {true, 16, 1},   {true, 27, 1}, {true, 28, 1}, // shared bits: the first row
        {true, 32, 2},   {true, 35, 2}, {true, 36, 0},  {true, 15, 0},
        {false, 0, 1},   {false, 1, 0}, {false, 16, 0}, // the read array has its own rows
        {true, 8191, 0},
    };
    for (const Case& c : cases) {
        const QRect r = grid.bitRect(c.write, c.bit);
        QVERIFY2(grid.bitAt(r.center())->bit == c.bit, qPrintable(QString::number(c.bit)));
        QCOMPARE(grid.bitAt(r.center())->writeTable, c.write);
        QCOMPARE(grid.rowAt(r.center()), c.row);
        QCOMPARE(grid.rowAt(r.topLeft()), c.row);
        QCOMPARE(grid.rowAt(r.bottomRight()), c.row);
    }
    // Between two bytes of a line, and left of the first byte: no bit.
    const QRect byte0 = grid.bitRect(true, 0); // bit 0 is the right-most cell of byte 0
    QVERIFY(!grid.bitAt(byte0.topRight() + QPoint(2, 0)));
    QVERIFY(!grid.bitAt(QPoint(1, byte0.center().y())));
}

void DataAreaMapTest::clickNamesTheRow() {
    DataAreaGrid grid;
    grid.resize(grid.sizeHint());
    grid.setMap(mapOf(readTable(), writeTable()));
    QSignalSpy spy(&grid, &DataAreaGrid::rowClicked);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.bitRect(true, 33).center());
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.bitRect(true, 40).center()); // no row there
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.bitRect(false, 0).center());
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy[0], (QVariantList{true, 2}));
    QCOMPARE(spy[1], (QVariantList{false, 1}));
}

void DataAreaMapTest::mapFollowsTheEditorsRows() {
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    ui::TrapTableModel read(snmp::TrapKind::Read), write(snmp::TrapKind::Write);
    read.setTable(readTable());
    write.setTable(writeTable());
    ui::TFDataAreaMap map(t.ctx);
    map.follow(&read, &write);
    DataAreaGrid* grid = map.grid();
    QCOMPARE(grid->rowAt(grid->bitRect(true, 33).center()), 2);
    // Row 2 moves to byte 10: the overlap goes, and the map shows it there at once.
    write.setData(write.index(1, snmp::cellOf(snmp::WriteColumn::Position) + 1), QStringLiteral("10"));
    QVERIFY(grid->map().write.overlaps.empty());
    QCOMPARE(grid->rowAt(grid->bitRect(true, 33).center()), 0);
    QCOMPARE(grid->rowAt(grid->bitRect(true, 84).center()), 2);
    // Row 1 disabled: its bits are free.
    write.setData(write.index(0, 1), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(grid->rowAt(grid->bitRect(true, 16).center()), 0);
    // A row inserted at row 1 moves row 2 to row 3; the new row, without a community name, has no bits.
    write.insertRowAt(1);
    QCOMPARE(grid->rowAt(grid->bitRect(true, 84).center()), 3);
}

QTEST_MAIN(DataAreaMapTest)
#include "data_area_map_test.moc"
