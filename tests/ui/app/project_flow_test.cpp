/*
 * Drives the main window's New and Open buttons through their dialogs. It checks the two
 * project-name labels, the entries and preselection of the Open list, and the active project read
 * back by a fresh context. The tests treat the dialogs as modal: each queues its keystrokes and
 * clicks with QTimer::singleShot(0, dialog, ...) before clicking the button. The queued lambda
 * then runs inside the dialog's own event loop and must end by closing it, or the click would not
 * return. Main gathers the widgets once, after ensureWindows has created the windows that
 * otherwise appear only after the first paint.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/widgets.hpp"
#include "ui/app/main_window.hpp"
#include "ui/app/new_project_dialog.hpp"
#include "ui/app/open_conf_dialog.hpp"

namespace fs = std::filesystem;
using uc::test::child;
using uc::ui::TFTravioFirmWare;

namespace {

// The main window's parts these tests use. The other windows follow the main window's first paint:
// these tests reach them at once, so they have them created first.
TFTravioFirmWare& withWindows(TFTravioFirmWare& w) {
    // Called from Main's first member initializer. Members initialize in declaration order, so the
    // windows exist before any child lookup that follows.
    w.ensureWindows();
    return w;
}

// Holds the window by reference and its children by raw pointer, so a Main must not outlive the
// window it was built from.
struct Main {
    explicit Main(TFTravioFirmWare& main)
        : w(withWindows(main)), L_Name_Conf(child<QLabel>(w, "L_Name_Conf")),
          L_Name_Conf_L2(child<QLabel>(w, "L_Name_Conf_L2")), Btn_New(child<QPushButton>(w, "Btn_New")),
          Btn_Open(child<QPushButton>(w, "Btn_Open")),
          FNew_Project(child<uc::ui::TFNew_Project>(w, "FNew_Project")),
          FOpenConf(child<uc::ui::TFOpenConf>(w, "FOpenConf")),
          ListBox1(child<QListWidget>(*FOpenConf, "ListBox1")),
          Open_OK(child<QPushButton>(*FOpenConf, "Btn_OK")) {}
    TFTravioFirmWare& w;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    QPushButton* Btn_New;
    QPushButton* Btn_Open;
    uc::ui::TFNew_Project* FNew_Project;
    uc::ui::TFOpenConf* FOpenConf;
    QListWidget* ListBox1;
    QPushButton* Open_OK;
};

} // namespace

// New and Open through the main window: the labels, the Open list, and the active project
// remembered across a restart.
class ProjectFlowTest : public QObject {
    Q_OBJECT
private slots:
    void newProjectIsListedShownAndSurvivesARestart() {
        uc::test::TempDir tmp;
        {
            uc::test::TestContext t(tmp.path());
            TFTravioFirmWare w(t.ctx);
            const Main m(w);
            w.show();
            // Before any project exists, the second label shows string 10 of the table.
            QCOMPARE(m.L_Name_Conf_L2->text(), t.ctx.str(10));

            // A refused name first, then a good one, both with Enter.
            QTimer::singleShot(0, m.FNew_Project, [&] {
                QLineEdit* box = child<QLineEdit>(*m.FNew_Project, "E_New_Proj");
                QTest::keyClicks(box, QStringLiteral("../Plant"));
                QTest::keyClick(box, Qt::Key_Return);
                box->clear();
                QTest::keyClicks(box, QStringLiteral("Plant A"));
                QTest::keyClick(box, Qt::Key_Return);
            });
            QTest::mouseClick(m.Btn_New, Qt::LeftButton);
            // Exactly one error, string 43, is shown, so the second name was accepted.
            QCOMPARE(t.prompts.errors, QStringList{t.ctx.str(43)});
            // No folder named Plant may appear in the temporary root from the refused name.
            QVERIFY(!fs::exists(tmp / "Plant"));
            QCOMPARE(m.L_Name_Conf->text(), t.ctx.str(11));
            QCOMPARE(m.L_Name_Conf_L2->text(), QStringLiteral("Plant A"));

            // The Open list holds it, preselected; OK keeps it active.
            fs::create_directory(t.state.Projects_Path / "Other");
            QStringList listed;
            QTimer::singleShot(0, m.FOpenConf, [&] {
                for (int i = 0; i < m.ListBox1->count(); ++i)
                    listed << m.ListBox1->item(i)->text();
                // The current item's text is appended after all the entries. With "Other" and
                // "Plant A" listed, the expected list therefore ends with the preselected "Plant
                // A" a second time.
                listed << m.ListBox1->currentItem()->text();
                QTest::mouseClick(m.Open_OK, Qt::LeftButton);
            });
            QTest::mouseClick(m.Btn_Open, Qt::LeftButton);
            QCOMPARE(listed, (QStringList{QStringLiteral("Other"), QStringLiteral("Plant A"),
                                          QStringLiteral("Plant A")}));
            QCOMPARE(m.L_Name_Conf_L2->text(), QStringLiteral("Plant A"));
            QCOMPARE(t.state.Project_Path, t.state.Projects_Path / "Plant A");

            // Cancel in either dialog changes nothing.
            QTimer::singleShot(0, m.FNew_Project, [&] { QTest::keyClick(m.FNew_Project, Qt::Key_Escape); });
            QTest::mouseClick(m.Btn_New, Qt::LeftButton);
            // Timers queued with the same delay fire in order. Up moves the selection first, and
            // then Escape discards the dialog, so the moved selection must not take effect.
            QTimer::singleShot(0, m.FOpenConf, [&] { QTest::keyClick(m.ListBox1, Qt::Key_Up); });
            QTimer::singleShot(0, m.FOpenConf, [&] { QTest::keyClick(m.FOpenConf, Qt::Key_Escape); });
            QTest::mouseClick(m.Btn_Open, Qt::LeftButton);
            QCOMPARE(t.state.Project_Name, std::string("Plant A"));
            QCOMPARE(m.L_Name_Conf_L2->text(), QStringLiteral("Plant A"));
            w.close(); // writes the settings file
        }
        uc::test::TestContext again(tmp.path());
        QCOMPARE(again.state.Project_Name, std::string("Plant A"));
        QVERIFY(again.state.projectActive());
        TFTravioFirmWare w(again.ctx);
        const Main m(w);
        QCOMPARE(m.L_Name_Conf->text(), again.ctx.str(11));
        QCOMPARE(m.L_Name_Conf_L2->text(), QStringLiteral("Plant A"));
    }

    void openWithEmptyListLeavesNoProjectActive() {
        uc::test::TempDir tmp;
        uc::test::TestContext t(tmp.path());
        // The project is made active and its folder is deleted only after the window exists, so
        // the Open list comes up empty.
        t.activateProject("gone");
        TFTravioFirmWare w(t.ctx);
        const Main m(w);
        fs::remove_all(t.state.Projects_Path / "gone");
        // OK is pressed with nothing to choose.
        QTimer::singleShot(0, m.FOpenConf, [&] { QTest::mouseClick(m.Open_OK, Qt::LeftButton); });
        QTest::mouseClick(m.Btn_Open, Qt::LeftButton);
        QVERIFY(!t.state.projectActive());
        QCOMPARE(t.state.Project_Name, std::string());
        // The labels fall back to strings 9 and 10.
        QCOMPARE(m.L_Name_Conf->text(), t.ctx.str(9));
        QCOMPARE(m.L_Name_Conf_L2->text(), t.ctx.str(10));
    }
};

QTEST_MAIN(ProjectFlowTest)
#include "project_flow_test.moc"
