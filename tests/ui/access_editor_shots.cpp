// Offscreen pictures of the SNMP access editor after bulk edits (not a test):
//   access_editor_shots OUTDIR   writes access_editor.png (a pasted block, a fill series, a find)
//   and access_editor_it.png (the same in Italian)
#include <QApplication>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTest>
#include <filesystem>

#include "fake_services.hpp"
#include "temp_dir.hpp"
#include "ui/snmp/snmp_trap_access_window.hpp"
#include "ui/snmp/trap_grid_view.hpp"

using namespace uc;

namespace {

bool shoot(test::TestContext& t, const QString& path) {
    // Each call builds a fresh editor, so both pictures go through the same steps from the same
    // start.
    ui::TFSNMP_Trap_Access w(t.ctx);
    w.resize(1180, 620);
    w.show();
    auto* grid = w.findChild<ui::TrapGridView*>(QStringLiteral("ACG_SNMP_Read"));
    // Makes (top, left) the current cell and selects exactly the block up to (bottom, right).
    const auto select = [&](int top, int left, int bottom, int right) {
        grid->setCurrentIndex(grid->model()->index(top, left));
        grid->selectionModel()->select(
            QItemSelection(grid->model()->index(top, left), grid->model()->index(bottom, right)),
            QItemSelectionModel::ClearAndSelect);
    };
    // One tab-separated row is pasted at row 0, column 2.
    select(0, 2, 0, 2);
    w.pasteText(QStringLiteral("Harbor\tInt\tY\tN\t\t0\t0\t16\ttemp1\t192.168.1.10\tBoiler flow\r\n"));
    // fillSeries then works on rows 0 to 7 across columns 2 to 12.
    select(0, 2, 7, 12);
    w.fillSeries();
    select(8, 2, 8, 2);
    w.pasteText(QStringLiteral("Tangelo\tString\tN\tN\t\t40\t0\t8\tlabel1\t10.0.0.1\tText 0123\r\n"));
    w.findChild<QLineEdit*>(QStringLiteral("Ed_Find"))->setText(QStringLiteral("temp5"));
    w.findNext();
    select(4, 11, 4, 11);
    // Pending paints and updates are handled before the window is grabbed.
    QApplication::processEvents();
    return w.grab().save(path, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    // The program takes exactly one argument, the output folder; any other count exits with 2.
    if (argc != 2)
        return 2;
    QApplication app(argc, argv);
    // A fixed style and font keep the pictures the same from one machine to another.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QString out = QString::fromLocal8Bit(argv[1]);
    test::TempDir dir;
    test::TestContext t(dir.path());
    t.activateProject("Plant");
    if (!shoot(t, out + QStringLiteral("/access_editor.png")))
        return 1;
    // The Italian texts go into the same string table the context uses; any other name returned by
    // the loader ends the program with 1.
    if (i18n::Load_Language(t.strings, std::filesystem::path(UC51820_SOURCE_DIR) / "lang", "Italiano") !=
        "Italiano")
        return 1;
    return shoot(t, out + QStringLiteral("/access_editor_it.png")) ? 0 : 1;
}
