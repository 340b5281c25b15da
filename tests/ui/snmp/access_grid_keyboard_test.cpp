// The access grids as an engineer types into them: typing replaces a cell's value, Tab walks the
// cells, column N is the one row number and always current, and leaving asks before dropping work.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"
#include "ui/snmp/trap_grid_view.hpp"
#include "ui/snmp/trap_table_model.hpp"

using namespace uc;
using ui::TFSNMP_Trap_Access;
using ui::TrapGridView;

class AccessGridKeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void typingReplacesACommunityName();
    void typingAPositionTakesTheTypedNumber();
    void tabWalksEveryVisibleCellAndLeavesAtTheEnds();
    void spaceTogglesACheckBoxCell();
    void oneRowNumberColumnRenumberedAtOnce();
    void escapeAndCancelAskOnlyWhenSomethingChanged();
};

namespace {

constexpr int Community = 2; // grid columns of the read table
constexpr int Position = 8;
constexpr int Mnemonic = 14;

const char* Document =
    "<SNMP_Trap><SNMP_Trap_Read>"
    "<row Enable='Y' Community_Name='public' Type='Int' Position='55' Bit='0' NumBits='8' "
    "Description='a' IP_Address='10.0.0.1' Mnemonic='m'/>"
    "<row Enable='N' Community_Name='Harbor' Type='Int' Position='100' Bit='0' NumBits='8'/>"
    "<row Enable='Y' Community_Name='Harbor' Type='Int' Position='200' Bit='0' NumBits='8'/>"
    "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>";

struct Fixture {
    test::TempDir dir;
    test::TestContext t{dir.path()};
    std::unique_ptr<TFSNMP_Trap_Access> w;
    TrapGridView* grid = nullptr;
    Fixture() {
        t.activateProject("P1");
        test::writeFile(t.state.SNMP_Trap_File, Document);
        w = std::make_unique<TFSNMP_Trap_Access>(t.ctx);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        grid = w->findChild<TrapGridView*>(QStringLiteral("ACG_SNMP_Read"));
        grid->setFocus();
    }
    QString cell(int row, int column) const {
        return grid->model()->index(row - 1, column).data().toString();
    }
    void current(int row, int column) const { grid->setCurrentIndex(grid->model()->index(row - 1, column)); }
    // Types `text` into the current cell as a user does: the first key opens the editor, the rest
    // go to it; Enter ends the edit.
    void type(const QString& text) const {
        QTest::keyClick(grid, text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        for (qsizetype i = 1; i < text.size(); ++i)
            QTest::keyClick(editor, text.at(i).toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits the editor queued
    }
};

} // namespace

void AccessGridKeyboardTest::typingReplacesACommunityName() {
    Fixture f;
    f.current(1, Community);
    f.type(QStringLiteral("Xy"));
    QCOMPARE(f.cell(1, Community), QStringLiteral("Xy"));
    // The 15-character cap counts the typed text alone.
    f.current(2, Community);
    f.type(QStringLiteral("abcdefghijklmn"));
    QCOMPARE(f.cell(2, Community), QStringLiteral("abcdefghijklmn"));
}

void AccessGridKeyboardTest::typingAPositionTakesTheTypedNumber() {
    struct Case {
        int row;
        const char* typed;
        const char* stored;
    };
    // Rows 1 to 3 hold 55, 100 and 200; the read area has 1024 bytes.
    const Case cases[] = {
        {1, "1000", "1000"}, {2, "10", "10"},
        {3, "7", "7"},       {1, "5000", "55"}, // beyond the area: refused, the old value stays
        {2, "1024", "100"},                     // beyond the area: the old value stays
        {3, "0", "0"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.current(c.row, Position);
        f.type(QString::fromLatin1(c.typed));
        QCOMPARE(f.cell(c.row, Position), QString::fromLatin1(c.stored));
    }
}

void AccessGridKeyboardTest::tabWalksEveryVisibleCellAndLeavesAtTheEnds() {
    Fixture f;
    // Row 1 from the Enable box to the last visible column, then on to row 2.
    f.current(1, 1);
    QList<int> visited{1};
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(f.grid, Qt::Key_Tab);
        visited << f.grid->currentIndex().column();
    }
    // Check boxes (1, 4, 6) are stops; hidden On_Command (5) and Conversion (13) are not.
    QCOMPARE(visited, (QList<int>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14}));
    QVERIFY(f.grid->hasFocus());
    QTest::keyClick(f.grid, Qt::Key_Tab);
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(1, 1));
    QTest::keyClick(f.grid, Qt::Key_Backtab);
    QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(0, Mnemonic));

    // Shift+Tab at the first cell and Tab at the last leave the grid.
    f.current(1, 1);
    QTest::keyClick(f.grid, Qt::Key_Backtab);
    QVERIFY(!f.grid->hasFocus());
    f.grid->setFocus();
    f.current(256, Mnemonic);
    QTest::keyClick(f.grid, Qt::Key_Tab);
    QVERIFY(!f.grid->hasFocus());
}

void AccessGridKeyboardTest::spaceTogglesACheckBoxCell() {
    Fixture f;
    f.current(2, 1); // Enable of row 2, off
    QTest::keyClick(f.grid, Qt::Key_Space);
    QCOMPARE(f.grid->model()->index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(f.cell(2, 0), QStringLiteral("2"));
    QTest::keyClick(f.grid, Qt::Key_Space);
    QCOMPARE(f.grid->model()->index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

void AccessGridKeyboardTest::oneRowNumberColumnRenumberedAtOnce() {
    Fixture f;
    QVERIFY(f.grid->verticalHeader()->isHidden());
    QCOMPARE(f.cell(3, 0), QStringLiteral("2"));
    f.current(1, Community);
    f.w->findChild<QPushButton*>(QStringLiteral("Btn_InsRow"))->click();
    QCOMPARE(f.cell(1, 0), QString()); // the inserted row is off
    QCOMPARE(f.cell(2, 0), QStringLiteral("1"));
    QCOMPARE(f.cell(4, 0), QStringLiteral("2"));
    QCOMPARE(f.cell(5, 0), QStringLiteral("3"));
    f.t.prompts.answers = {true};
    f.w->findChild<QPushButton*>(QStringLiteral("Btn_DelRow"))->click();
    QCOMPARE(f.cell(1, 0), QStringLiteral("1"));
    QCOMPARE(f.cell(3, 0), QStringLiteral("2"));
}

void AccessGridKeyboardTest::escapeAndCancelAskOnlyWhenSomethingChanged() {
    {
        Fixture f; // nothing changed: Escape closes at once
        QTest::keyClick(f.grid, Qt::Key_Escape);
        QVERIFY(!f.w->isVisible());
        QVERIFY(f.t.prompts.questions.isEmpty());
    }
    for (const bool viaCancel : {false, true}) {
        Fixture f;
        f.grid->model()->setData(f.grid->model()->index(0, Mnemonic), QStringLiteral("changed"));
        const auto leave = [&] {
            if (viaCancel)
                f.w->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click();
            else
                QTest::keyClick(f.grid, Qt::Key_Escape);
        };
        leave(); // No: the window stays with the change
        QCOMPARE(f.t.prompts.questions, QStringList{f.t.ctx.str(187)});
        QVERIFY(f.w->isVisible());
        QCOMPARE(f.cell(1, Mnemonic), QStringLiteral("changed"));
        f.t.prompts.answers = {true};
        leave();
        QVERIFY(!f.w->isVisible());
        QCOMPARE(f.w->result(), int(QDialog::Rejected));
    }
    {
        Fixture f; // a change undone is no change
        f.grid->model()->setData(f.grid->model()->index(0, Mnemonic), QStringLiteral("changed"));
        f.w->undoStack()->undo();
        QTest::keyClick(f.grid, Qt::Key_Escape);
        QVERIFY(!f.w->isVisible());
        QVERIFY(f.t.prompts.questions.isEmpty());
    }
}

QTEST_MAIN(AccessGridKeyboardTest)
#include "access_grid_keyboard_test.moc"
