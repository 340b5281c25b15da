/*
 * Tests the Qt table model that shows a read or write trap table, and the cell delegate that edits
 * it. The model's grid puts a fixed row-number column N at column 0 and the table's cells after
 * it, and column 1 is the check box that sets Enable. Column N numbers only the enabled rows and
 * is rebuilt on every change. The tests run the model under QAbstractItemModelTester, then check
 * renumbering, how hidden columns move with their rows, headers with tooltips, and the editors,
 * lists and length limits that the delegate gives each column.
 */
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QtTest>

#include "ui/snmp/trap_cell_delegate.hpp"
#include "ui/snmp/trap_table_model.hpp"

using namespace uc;
using ui::TrapTableModel;

// QTest runs each private slot as its own test case, in a fresh call, with nothing shared between
// them.
class TrapTableModelTest : public QObject {
    Q_OBJECT
private slots:
    void passesTheModelTesterThroughEveryCommand();
    void everyChangeRenumbersAtOnce();
    void hiddenCellsMoveWithTheirRows();
    void headersAndHints();
    void delegateOffersTheListsAndLimits();
};

namespace {

// A column's number in the grid from its cell.
int col(snmp::ReadColumn column) {
    // cellOf gives a zero-based cell index, and the grid puts column N first, so the first cell
    // lands in grid column 1.
    return static_cast<int>(snmp::cellOf(column)) + 1;
}
int col(snmp::WriteColumn column) {
    return static_cast<int>(snmp::cellOf(column)) + 1;
}

// Takes a 1-based row number, the way table rows are counted, and turns it into the model's
// 0-based index.
QString column0(const TrapTableModel& m, int rowNumber) {
    return m.index(rowNumber - 1, 0).data().toString();
}

} // namespace

void TrapTableModelTest::passesTheModelTesterThroughEveryCommand() {
    TrapTableModel model(snmp::TrapKind::Read);
    // In QtTest mode the tester checks every signal that the calls below emit, and reports any
    // inconsistency as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 256);
    // Fifteen read columns: N plus the 14 cells that pasteRowAt takes below.
    QCOMPARE(model.columnCount(), 15);
    QVERIFY(model.setData(model.index(0, col(snmp::ReadColumn::Community_Name)), QStringLiteral("Harbor")));
    QVERIFY(model.setData(model.index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    // Column N is derived from the Enable states, so setData refuses to write it.
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("9"))); // column N is fixed
    QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("Y"))); // check boxes take check states
    // Inserting at the top and deleting at the last row cover both ends of the 256 rows under the
    // tester.
    model.insertRowAt(1);
    model.deleteRowAt(256);
    model.pasteRowAt(3, std::vector<std::string>(14, "x"));
    // setTable replaces the whole table, which the tester also checks as a reset.
    model.setTable(snmp::blankTrapTable(snmp::TrapKind::Read));
    TrapTableModel write(snmp::TrapKind::Write);
    QAbstractItemModelTester writeTester(&write, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(write.columnCount(), 10);
    // A write table has the same layout: check box in column 1, editable cells after it, and N
    // read-only.
    QCOMPARE(write.flags(write.index(0, 1)) & Qt::ItemIsUserCheckable, Qt::ItemIsUserCheckable);
    QCOMPARE(write.flags(write.index(0, 2)) & Qt::ItemIsEditable, Qt::ItemIsEditable);
    QCOMPARE(write.flags(write.index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
}

void TrapTableModelTest::everyChangeRenumbersAtOnce() {
    TrapTableModel model(snmp::TrapKind::Read);
    QCOMPARE(column0(model, 1), QStringLiteral("1"));
    QCOMPARE(column0(model, 256), QStringLiteral("256"));

    // Model row 1 is table row 2, and unchecking it stores "N" in that row's Enable cell.
    QVERIFY(model.setData(model.index(1, 1), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.table().cell(2, snmp::ReadColumn::Enable), std::string("N"));
    QStringList firstFour;
    for (int r = 1; r <= 4; ++r)
        firstFour << column0(model, r);
    // The disabled row 2 gets no number, and rows 3 and 4 count on as 2 and 3.
    QCOMPARE(firstFour,
             (QStringList{QStringLiteral("1"), QString(), QStringLiteral("2"), QStringLiteral("3")}));

    // Insert renumbers at once: the inserted row is off and the rows below moved down.
    model.insertRowAt(1);
    // The inserted row starts unchecked, so it stays blank. The old row 1 moves to row 2 and keeps
    // number 1, and the old disabled row moves to row 3.
    QCOMPARE(model.index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(column0(model, 1), QString());
    QCOMPARE(column0(model, 2), QStringLiteral("1"));
    QCOMPARE(column0(model, 3), QString());
    QCOMPARE(column0(model, 4), QStringLiteral("2"));
    // So does Delete.
    model.deleteRowAt(1);
    QCOMPARE(column0(model, 1), QStringLiteral("1"));
    QCOMPARE(column0(model, 2), QString());
    QCOMPARE(column0(model, 3), QStringLiteral("2"));
    // Deleting shifts every row up by one, and the blank row that fills position 256 is disabled,
    // so it shows no number.
    QCOMPARE(column0(model, 256), QString()); // the emptied last row is off
    // Other check boxes leave the numbers alone.
    QVERIFY(model.setData(model.index(0, col(snmp::ReadColumn::On_Change)), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(column0(model, 1), QStringLiteral("1"));
    QCOMPARE(column0(model, 3), QStringLiteral("2"));
}

void TrapTableModelTest::hiddenCellsMoveWithTheirRows() {
    snmp::TrapTable t = snmp::blankTrapTable(snmp::TrapKind::Write);
    t.cell(1, snmp::WriteColumn::Community_Name) = "Harbor";
    t.cell(1, snmp::WriteColumn::Conversion) = "Float / 10";
    TrapTableModel model(snmp::TrapKind::Write);
    model.setTable(t);
    // Conversion is a hidden column, yet the checks below show that its values travel with their
    // rows like any other cell.
    QVERIFY(TrapTableModel::isHiddenColumn(snmp::TrapKind::Write, col(snmp::WriteColumn::Conversion)));
    model.insertRowAt(1);
    QCOMPARE(model.index(1, col(snmp::WriteColumn::Conversion)).data().toString(),
             QStringLiteral("Float / 10"));
    // The inserted row is blank even in hidden columns.
    QCOMPARE(model.index(0, col(snmp::WriteColumn::Conversion)).data().toString(), QString());
    model.deleteRowAt(1);
    // Deleting the inserted row brings table row 1 back, with its hidden value intact.
    QCOMPARE(model.table().cell(1, snmp::WriteColumn::Conversion), std::string("Float / 10"));
}

void TrapTableModelTest::headersAndHints() {
    TrapTableModel model(snmp::TrapKind::Read);
    QStringList headers, hints;
    for (int c = 0; c < 15; ++c) {
        headers << QStringLiteral("h%1").arg(c);
        // Empty hints at columns 0, 5 and 13 test that an empty hint gives no tooltip.
        hints << (c == 0 || c == 5 || c == 13 ? QString() : QStringLiteral("hint%1").arg(c));
    }
    model.setHeaders(headers, hints);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("h2"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("hint2"));
    // An empty hint gives an invalid QVariant, not an empty string.
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // Vertical headers are 1-based row numbers: section 41 shows 42.
    QCOMPARE(model.headerData(41, Qt::Vertical).toInt(), 42);
}

void TrapTableModelTest::delegateOffersTheListsAndLimits() {
    snmp::TrapTable t = snmp::blankTrapTable(snmp::TrapKind::Read);
    // Type gets a value that its list does not offer, to test that the editor keeps it.
    t.cell(1, snmp::ReadColumn::Type) = "Float"; // a hand-edited value outside the list
    t.cell(1, snmp::ReadColumn::Description) = "aVeryLongDescriptionText";
    TrapTableModel model(snmp::TrapKind::Read);
    model.setTable(t);
    // The 1024 passed here sets the Position list to 1024 entries, 0 to 1023.
    ui::TrapCellDelegate delegate(snmp::TrapKind::Read, 1024);
    QWidget parent;
    const QStyleOptionViewItem option;

    std::unique_ptr<QWidget> editor(
        delegate.createEditor(&parent, option, model.index(0, col(snmp::ReadColumn::Type))));
    auto* type = qobject_cast<QComboBox*>(editor.get());
    // Type is a fixed, non-editable list, so only listed values can be picked.
    QVERIFY(type && !type->isEditable());
    delegate.setEditorData(type, model.index(0, col(snmp::ReadColumn::Type)));
    // The value outside the list is still shown as current, so opening the editor does not change
    // the cell.
    QCOMPARE(type->currentText(), QStringLiteral("Float")); // kept unless another is picked
    QCOMPARE(type->findText(QStringLiteral("String")), 2);

    editor.reset(
        delegate.createEditor(&parent, option, model.index(0, col(snmp::ReadColumn::Community_Name))));
    auto* community = qobject_cast<QComboBox*>(editor.get());
    // Community_Name is an editable combo box that offers "Harbor" and "Tangelo" and accepts other
    // text up to 15 characters.
    QVERIFY(community && community->isEditable());
    QCOMPARE(community->itemText(0), QStringLiteral("Harbor"));
    QCOMPARE(community->itemText(1), QStringLiteral("Tangelo"));
    delegate.setEditorData(community, model.index(0, col(snmp::ReadColumn::Community_Name)));
    QCOMPARE(community->lineEdit()->maxLength(), 15);

    editor.reset(delegate.createEditor(&parent, option, model.index(0, col(snmp::ReadColumn::Position))));
    auto* position = qobject_cast<QComboBox*>(editor.get());
    QVERIFY(position);
    QCOMPARE(position->count(), 1024);
    QCOMPARE(position->itemText(1023), QStringLiteral("1023"));
    QCOMPARE(delegate.listItems(col(snmp::ReadColumn::Bit)).size(), 8);
    QCOMPARE(delegate.listItems(col(snmp::ReadColumn::Conversion)).size(), 9);
    // Time has no list, so listItems returns an empty one.
    QVERIFY(delegate.listItems(col(snmp::ReadColumn::Time)).isEmpty());

    editor.reset(delegate.createEditor(&parent, option, model.index(0, col(snmp::ReadColumn::Description))));
    auto* description = qobject_cast<QLineEdit*>(editor.get());
    QVERIFY(description);
    delegate.setEditorData(description, model.index(0, col(snmp::ReadColumn::Description)));
    // The 24-character description loads whole into the editor, even though an empty cell's editor
    // below is limited to 15 characters.
    QCOMPARE(description->text(), QStringLiteral("aVeryLongDescriptionText")); // not cut on the way in
    editor.reset(delegate.createEditor(&parent, option, model.index(1, col(snmp::ReadColumn::Description))));
    delegate.setEditorData(editor.get(), model.index(1, col(snmp::ReadColumn::Description)));
    QCOMPARE(qobject_cast<QLineEdit*>(editor.get())->maxLength(), 15);

    // A write table's Description has the same 15-character limit.
    QCOMPARE(
        ui::TrapCellDelegate(snmp::TrapKind::Write, 1024).lengthLimit(col(snmp::WriteColumn::Description)),
        15);
}

// QTEST_MAIN supplies main and runs every slot. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TrapTableModelTest)
#include "trap_table_model_test.moc"
