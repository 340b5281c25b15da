/*
 * Qt Test cases for TFOpenConf, the dialog that lists project folders to choose from. They cover
 * its texts and how its layout grows, which entries the list holds and in what order, which line
 * each showing preselects, how Name_Conf follows the chosen line, and that showing and cancelling
 * leave the shared state alone. The Fixture builds the workspace, the context and the dialog once
 * per test, and creates folders directly under PROJECTS to set up each case.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/widgets.hpp"
#include "support/window_checks.hpp"
#include "ui/app/open_conf_dialog.hpp"

namespace fs = std::filesystem;
using uc::ui::TFOpenConf;

namespace {

// Members are initialized in declaration order, so the dialog is built after the context, and the
// child pointers after the dialog.
struct Fixture {
    uc::test::TempDir tmp;
    uc::test::TestContext t{tmp.path()};
    TFOpenConf dlg{t.ctx, nullptr};
    QLabel* L_SW_Code = uc::test::child<QLabel>(dlg, "L_SW_Code");
    QLabel* Label1 = uc::test::child<QLabel>(dlg, "Label1");
    QListWidget* ListBox1 = uc::test::child<QListWidget>(dlg, "ListBox1");
    QPushButton* Btn_OK = uc::test::child<QPushButton>(dlg, "Btn_OK");
    QPushButton* Btn_Cancel = uc::test::child<QPushButton>(dlg, "Btn_Cancel");
    fs::path projects() const { return t.state.Projects_Path; }
    // Each name becomes a folder directly inside PROJECTS. create_directory does not create parent
    // folders, so PROJECTS must already exist.
    void folders(std::initializer_list<const char*> names) const {
        for (const char* n : names)
            fs::create_directory(projects() / n);
    }
};

// The item texts, in row order.
QStringList lines(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The geometry is mapped into the top-level window's coordinates, so widgets in different panels
// can be compared.
QRect inDialog(const QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

} // namespace

class OpenConfDialogTest : public QObject {
    Q_OBJECT
private slots:
    void windowTextsAndResizing() {
        Fixture f;
        TFOpenConf& d = f.dlg;
        QCOMPARE(d.windowTitle(), f.t.ctx.str(46));
        QCOMPARE(f.L_SW_Code->text(), QStringLiteral("UC51820"));
        QCOMPARE(uc::test::plain(d.findChild<QLabel*>(QStringLiteral("L_SW_Desc"))->text()), f.t.ctx.str(47));
        QCOMPARE(uc::test::plain(d.findChild<QLabel*>(QStringLiteral("Label1"))->text()), f.t.ctx.str(48));
        QCOMPARE(uc::test::plain(d.findChild<QPushButton*>(QStringLiteral("Btn_OK"))->text()),
                 f.t.ctx.str(49));
        QCOMPARE(uc::test::plain(d.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->text()),
                 f.t.ctx.str(50));
        QVERIFY(d.findChild<QListWidget*>(QStringLiteral("ListBox1")));
        QVERIFY(d.findChild<QWidget*>(QStringLiteral("P_Title")));
        QCOMPARE(d.windowTitle(), QStringLiteral("Open Configuration"));
        QCOMPARE(uc::test::plain(f.Label1->text()), QStringLiteral("List of Avaliable Configurations"));

        d.show();
        QCOMPARE(d.size(), QSize(377, 351));
        const QRect list = inDialog(f.ListBox1), ok = inDialog(f.Btn_OK), cancel = inDialog(f.Btn_Cancel);
        QVERIFY(ok.left() > list.right() && cancel.left() > list.right());
        // The gap between the OK button's right edge and the dialog's right edge, which must
        // survive the resize.
        const int okMargin = d.width() - ok.right();

        // Growing from 377 x 351 to 600 x 500 adds 223 x 149. The list must absorb all of it, OK
        // must keep its right margin and Cancel its top.
        d.resize(600, 500);
        // The short wait lets the layout apply the new size before the geometry is read.
        QTest::qWait(1);
        QCOMPARE(inDialog(f.ListBox1).width(), list.width() + 223);
        QCOMPARE(inDialog(f.ListBox1).height(), list.height() + 149);
        QCOMPARE(d.width() - inDialog(f.Btn_OK).right(), okMargin);
        QCOMPARE(inDialog(f.Btn_Cancel).top(), cancel.top());
    }

    // Only folders are listed: the file Aardvark and the dot-named folder are left out. SL holds
    // the same names as the list, and the active project beta is preselected at row 1 with the
    // focus in the list.
    void listsFoldersOnlyInOrderAndPreselectsTheActiveProject() {
        Fixture f;
        f.folders({"beta", "Alpha", "gamma", ".hidden"});
        uc::test::writeFile(f.projects() / "Aardvark", "a file");
        f.t.activateProject("beta");
        f.dlg.show();
        QCOMPARE(lines(f.ListBox1),
                 (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
        QCOMPARE(f.dlg.SL, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
        QCOMPARE(f.ListBox1->currentRow(), 1);
        QVERIFY(f.ListBox1->item(1)->isSelected());
        QCOMPARE(f.dlg.Name_Conf, QStringLiteral("beta"));
        QCOMPARE(f.dlg.focusWidget(), f.ListBox1);
    }

    // Which line each showing selects, and what Name_Conf becomes.
    void preselection_data() {
        // activeFolder is the active project's name, rowed as a folder under PROJECTS.
        QTest::addColumn<QString>("activeFolder"); // empty: no project active
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("nameConf");
        QTest::newRow("none active") << QString() << 0 << QStringLiteral("Alpha");
        QTest::newRow("exact name") << QStringLiteral("alpha") << 1 << QStringLiteral("alpha");
        QTest::newRow("only letter case differs") << QStringLiteral("GAMMA") << 2 << QStringLiteral("Gamma");
        // The list is Alpha, alpha, Gamma. An exact name wins over a match that differs only in
        // letter case. A match by case alone takes the folder's spelling into Name_Conf. A missing
        // folder falls back to row 0.
        QTest::newRow("folder deleted") << QStringLiteral("gone") << 0 << QStringLiteral("Alpha");
    }
    void preselection() {
        QFETCH(QString, activeFolder);
        QFETCH(int, row);
        QFETCH(QString, nameConf);
        Fixture f;
        f.folders({"Alpha", "alpha", "Gamma"});
        if (!activeFolder.isEmpty()) {
            f.t.state.Project_Name = activeFolder.toStdString();
            f.t.state.Project_Path = f.projects() / activeFolder.toStdString();
            // Name and path are set directly rather than through activateProject, so a project
            // whose folder does not exist can still be active.
            uc::app::Set_Files(f.t.state);
        }
        // A stale value left from an earlier showing must be replaced when the dialog is shown.
        f.dlg.Name_Conf = QStringLiteral("from before");
        f.dlg.show();
        QCOMPARE(f.ListBox1->currentRow(), row);
        QCOMPARE(f.dlg.Name_Conf, nameConf);
    }

    // Once the only folder is removed between showings, the list is empty and Name_Conf is empty,
    // yet OK still accepts.
    void emptyProjectsFolderGivesAnEmptyListAndNoName() {
        Fixture f;
        f.t.activateProject("only");
        f.dlg.show();
        QCOMPARE(f.dlg.Name_Conf, QStringLiteral("only"));
        f.dlg.reject();
        fs::remove_all(f.projects() / "only");
        f.dlg.show();
        QCOMPARE(f.ListBox1->count(), 0);
        QCOMPARE(f.dlg.Name_Conf, QString());
        QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
        QCOMPARE(f.dlg.result(), int(QDialog::Accepted));
    }

    // A click on the third line gives c, Up moves to b, and Return accepts while keeping b.
    void choosingALineByMouseOrKeyboard() {
        Fixture f;
        f.folders({"a", "b", "c"});
        f.dlg.show();
        QCOMPARE(f.dlg.Name_Conf, QStringLiteral("a"));
        const QRect third = f.ListBox1->visualItemRect(f.ListBox1->item(2));
        QTest::mouseClick(f.ListBox1->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(f.dlg.Name_Conf, QStringLiteral("c"));
        QTest::keyClick(f.ListBox1, Qt::Key_Up);
        QCOMPARE(f.dlg.Name_Conf, QStringLiteral("b"));
        QTest::keyClick(f.ListBox1, Qt::Key_Return);
        QVERIFY(!f.dlg.isVisible());
        QCOMPARE(f.dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.dlg.Name_Conf, QStringLiteral("b"));
    }

    void everyShowingListsAfreshAndChangesNoState() {
        Fixture f;
        f.folders({"b"});
        f.dlg.show();
        QTest::keyClick(&f.dlg, Qt::Key_Escape);
        QCOMPARE(f.dlg.result(), int(QDialog::Rejected));
        f.folders({"a"});
        f.dlg.show();
        QCOMPARE(lines(f.ListBox1), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        // findProject finds b from "B", so its lookup ignores letter case.
        QCOMPARE(f.dlg.findProject(QStringLiteral("B")), 1);
        QTest::mouseClick(f.Btn_Cancel, Qt::LeftButton);
        QCOMPARE(f.dlg.result(), int(QDialog::Rejected));
        // Showing and cancelling the dialog must not make any project active.
        QVERIFY(!f.t.state.projectActive());
        QCOMPARE(f.t.state.Project_Name, std::string());
    }
};

QTEST_MAIN(OpenConfDialogTest)
#include "open_conf_dialog_test.moc"
