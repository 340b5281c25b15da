#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "ui/app/main_window.hpp"
#include "ui/app/new_project_dialog.hpp"
#include "ui/app/open_conf_dialog.hpp"

namespace fs = std::filesystem;
using uc::ui::TFTravioFirmWare;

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
            w.show();
            QCOMPARE(w.L_Name_Conf_L2->text(), t.ctx.str(10));

            // A refused name first, then a good one, both with Enter.
            QTimer::singleShot(0, w.FNew_Project, [&] {
                QLineEdit* box = w.FNew_Project->E_New_Proj;
                QTest::keyClicks(box, QStringLiteral("../Plant"));
                QTest::keyClick(box, Qt::Key_Return);
                box->clear();
                QTest::keyClicks(box, QStringLiteral("Plant A"));
                QTest::keyClick(box, Qt::Key_Return);
            });
            QTest::mouseClick(w.Btn_New, Qt::LeftButton);
            QCOMPARE(t.prompts.errors, QStringList{t.ctx.str(43)});
            QVERIFY(!fs::exists(tmp / "Plant"));
            QCOMPARE(w.L_Name_Conf->text(), t.ctx.str(11));
            QCOMPARE(w.L_Name_Conf_L2->text(), QStringLiteral("Plant A"));

            // The Open list holds it, preselected; OK keeps it active.
            fs::create_directory(t.state.Projects_Path / "Other");
            QStringList listed;
            QTimer::singleShot(0, w.FOpenConf, [&] {
                for (int i = 0; i < w.FOpenConf->ListBox1->count(); ++i)
                    listed << w.FOpenConf->ListBox1->item(i)->text();
                listed << w.FOpenConf->ListBox1->currentItem()->text();
                QTest::mouseClick(w.FOpenConf->Btn_OK, Qt::LeftButton);
            });
            QTest::mouseClick(w.Btn_Open, Qt::LeftButton);
            QCOMPARE(listed, (QStringList{QStringLiteral("Other"), QStringLiteral("Plant A"), QStringLiteral("Plant A")}));
            QCOMPARE(w.L_Name_Conf_L2->text(), QStringLiteral("Plant A"));
            QCOMPARE(t.state.Project_Path, t.state.Projects_Path / "Plant A");

            // Cancel in either dialog changes nothing.
            QTimer::singleShot(0, w.FNew_Project, [&] { QTest::keyClick(w.FNew_Project, Qt::Key_Escape); });
            QTest::mouseClick(w.Btn_New, Qt::LeftButton);
            QTimer::singleShot(0, w.FOpenConf, [&] { QTest::keyClick(w.FOpenConf->ListBox1, Qt::Key_Up); });
            QTimer::singleShot(0, w.FOpenConf, [&] { QTest::keyClick(w.FOpenConf, Qt::Key_Escape); });
            QTest::mouseClick(w.Btn_Open, Qt::LeftButton);
            QCOMPARE(t.state.Project_Name, std::string("Plant A"));
            QCOMPARE(w.L_Name_Conf_L2->text(), QStringLiteral("Plant A"));
            w.close(); // writes the settings file
        }
        uc::test::TestContext again(tmp.path());
        QCOMPARE(again.state.Project_Name, std::string("Plant A"));
        QVERIFY(again.state.projectActive());
        TFTravioFirmWare w(again.ctx);
        QCOMPARE(w.L_Name_Conf->text(), again.ctx.str(11));
        QCOMPARE(w.L_Name_Conf_L2->text(), QStringLiteral("Plant A"));
    }

    void openWithEmptyListLeavesNoProjectActive() {
        uc::test::TempDir tmp;
        uc::test::TestContext t(tmp.path());
        t.activateProject("gone");
        TFTravioFirmWare w(t.ctx);
        fs::remove_all(t.state.Projects_Path / "gone");
        QTimer::singleShot(0, w.FOpenConf, [&] { QTest::mouseClick(w.FOpenConf->Btn_OK, Qt::LeftButton); });
        QTest::mouseClick(w.Btn_Open, Qt::LeftButton);
        QVERIFY(!t.state.projectActive());
        QCOMPARE(t.state.Project_Name, std::string());
        QCOMPARE(w.L_Name_Conf->text(), t.ctx.str(9));
        QCOMPARE(w.L_Name_Conf_L2->text(), t.ctx.str(10));
    }
};

QTEST_MAIN(ProjectFlowTest)
#include "project_flow_test.moc"
