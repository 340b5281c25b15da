/*
 * Qt Test cases for the new-project dialog TFNew_Project: its texts and fixed size, the reset on
 * each showing, creating a project from the name as typed, refusing bad names, and cancelling.
 * Each test builds a Fixture over a fresh workspace, looks up the dialog's controls by object name
 * and reads the outcome from the fake prompts, the shared state and the folders on disk. tree
 * snapshots of the whole temporary folder, taken before and after, show that a refusal or a cancel
 * created nothing anywhere.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <set>

#include "core/app/projects.hpp"
#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/widgets.hpp"
#include "support/window_checks.hpp"
#include "ui/app/new_project_dialog.hpp"

namespace fs = std::filesystem;
using uc::ui::TFNew_Project;

namespace {

// The set holds the relative path of every entry below root, in sorted order. Two snapshots are
// therefore equal only if no file or folder appeared, vanished or moved.
std::set<std::string> tree(const fs::path& root) {
    std::set<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(root))
        paths.insert(e.path().lexically_relative(root).string());
    return paths;
}

// A workspace one level down, so that whatever might escape PROJECTS still lands in the watched tree.
struct Fixture {
    uc::test::TempDir tmp;
    std::unique_ptr<uc::test::TestContext> t;
    std::unique_ptr<TFNew_Project> dlg;
    QLabel* Label1;
    QLineEdit* E_New_Proj;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    // The ws folder must exist before TestContext is built on it. The dialog has no parent, and
    // its controls are looked up only once it exists.
    Fixture() {
        fs::create_directory(tmp / "ws");
        t = std::make_unique<uc::test::TestContext>(tmp / "ws");
        // Members are destroyed in reverse order: the dialog first, then the context it was built
        // with, then the temporary folder.
        dlg = std::make_unique<TFNew_Project>(t->ctx, nullptr);
        Label1 = uc::test::child<QLabel>(*dlg, "Label1");
        E_New_Proj = uc::test::child<QLineEdit>(*dlg, "E_New_Proj");
        Btn_OK = uc::test::child<QPushButton>(*dlg, "Btn_OK");
        Btn_Cancel = uc::test::child<QPushButton>(*dlg, "Btn_Cancel");
    }
    // The PROJECTS folder that TestContext placed in the shared state.
    fs::path projects() const { return t->state.Projects_Path; }
};

} // namespace

class NewProjectDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    void windowTextsAndSize() {
        Fixture f;
        TFNew_Project& d = *f.dlg;
        QCOMPARE(d.size(), QSize(331, 162));
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QCOMPARE(d.windowTitle(), f.t->ctx.str(38));
        QCOMPARE(uc::test::plain(d.findChild<QLabel*>(QStringLiteral("L_SW_Code"))->text()),
                 QStringLiteral("UC51820"));
        QCOMPARE(uc::test::plain(d.findChild<QLabel*>(QStringLiteral("L_SW_Desc"))->text()),
                 f.t->ctx.str(39));
        QCOMPARE(uc::test::plain(d.findChild<QLabel*>(QStringLiteral("Label1"))->text()), f.t->ctx.str(40));
        QCOMPARE(uc::test::plain(d.findChild<QPushButton*>(QStringLiteral("Btn_OK"))->text()),
                 f.t->ctx.str(41));
        QCOMPARE(uc::test::plain(d.findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->text()),
                 f.t->ctx.str(42));
        QVERIFY(d.findChild<QWidget*>(QStringLiteral("P_Title")));
        QVERIFY(d.findChild<QWidget*>(QStringLiteral("P_Button")));
        QCOMPARE(d.findChild<QLineEdit*>(QStringLiteral("E_New_Proj"))->maxLength(),
                 32767); // Qt's "no limit"

        // The English texts.
        QCOMPARE(d.windowTitle(), QStringLiteral("Create New Configuration"));
        QCOMPARE(uc::test::plain(f.Label1->text()), QStringLiteral("Name of the new Configuration"));
        QCOMPARE(uc::test::plain(f.Btn_OK->text()), QStringLiteral("OK"));
        QCOMPARE(uc::test::plain(f.Btn_Cancel->text()), QStringLiteral("Cancel"));

        // A language change takes effect at the next Set_Lang.
        f.t->strings.set(40, "Nome della nuova configurazione");
        d.Set_Lang();
        QCOMPARE(uc::test::plain(f.Label1->text()), QStringLiteral("Nome della nuova configurazione"));
    }

    // Escape rejects and hides the dialog. The next showing must clear the leftover text and put
    // the focus back in the name box, even though Cancel had the focus.
    void everyShowingStartsEmptyWithTheFocusInTheNameBox() {
        Fixture f;
        TFNew_Project& d = *f.dlg;
        d.show();
        QCOMPARE(d.focusWidget(), f.E_New_Proj);
        QTest::keyClicks(f.E_New_Proj, QStringLiteral("left over"));
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        f.Btn_Cancel->setFocus();
        d.show();
        QCOMPARE(f.E_New_Proj->text(), QString());
        QCOMPARE(d.focusWidget(), f.E_New_Proj);
    }

    // The name is kept exactly, including leading and trailing blanks and accents. The dialog
    // creates the folder with its bin subfolder and sets the project name, path and SNMP trap
    // file.
    void enterCreatesTheProjectAndAccepts() {
        Fixture f;
        TFNew_Project& d = *f.dlg;
        d.show();
        QTest::keyClicks(f.E_New_Proj, QStringLiteral(" Plant "));
        f.E_New_Proj->insert(QStringLiteral("été ")); // typed as is, blanks and all
        QTest::keyClick(f.E_New_Proj, Qt::Key_Return);

        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(f.t->prompts.shown.isEmpty());
        QVERIFY(fs::is_directory(f.projects() / " Plant été " / "bin"));
        QCOMPARE(f.t->state.Project_Name, std::string(" Plant été "));
        QCOMPARE(f.t->state.Project_Path, f.projects() / " Plant été ");
        QCOMPARE(f.t->state.SNMP_Trap_File, f.projects() / " Plant été " / "SNMP_Trap.xml");
    }

    // Each refusal through Enter and through OK: its message, the dialog open with the name as
    // typed, nothing created anywhere and the active project untouched.
    void refusedNames_data() {
        // entry is the string table index of the one expected error, and byEnter chooses Enter or
        // the OK button.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("byEnter");
        struct Case {
            const char* tag;
            QString name;
            int entry;
        };
        // A file called notes is in the way, so that name gets the same message as the malformed
        // names, not the "already exists" message that the folder a gets.
        const Case cases[] = {
            {"empty", QString(), 45},
            {"parent", QStringLiteral("../x"), 43},
            {"dotdot", QStringLiteral(".."), 43},
            {"hidden", QStringLiteral(".hidden"), 43},
            {"slash", QStringLiteral("a/b"), 43},
            {"backslash", QStringLiteral("a\\b"), 43},
            {"newline", QStringLiteral("a\nb"), 43},
            {"exists", QStringLiteral("a"), 44},
            {"file in the way", QStringLiteral("notes"), 43},
        };
        // Each case yields two rows, such as "empty by Enter" and "empty by OK", which gives 18
        // rows from the 9 cases.
        for (const Case& c : cases) {
            QTest::addRow("%s by Enter", c.tag) << c.name << c.entry << true;
            QTest::addRow("%s by OK", c.tag) << c.name << c.entry << false;
        }
    }
    void refusedNames() {
        QFETCH(QString, name);
        QFETCH(int, entry);
        QFETCH(bool, byEnter);
        Fixture f;
        // Activating a makes the folder a exist for the exists case, and gives an active project
        // whose name and path must stay untouched.
        f.t->activateProject("a");
        uc::test::writeFile(f.projects() / "notes", "a file");
        // The snapshot is taken after the setup, so only what the dialog does can change it.
        const auto before = tree(f.tmp.path());

        TFNew_Project& d = *f.dlg;
        d.show();
        // setText rather than typing lets a newline go in unchanged.
        f.E_New_Proj->setText(name);
        QCOMPARE(f.E_New_Proj->text(), name); // the box keeps what is put in it
        // The keypad Enter key is used here, while other tests press Return; both must submit.
        if (byEnter)
            QTest::keyClick(f.E_New_Proj, Qt::Key_Enter);
        else
            QTest::mouseClick(f.Btn_OK, Qt::LeftButton);

        QCOMPARE(f.t->prompts.errors, QStringList{f.t->ctx.str(entry)});
        QVERIFY(d.isVisible());
        QCOMPARE(f.E_New_Proj->text(), name);
        QCOMPARE(tree(f.tmp.path()), before);
        QCOMPARE(f.t->state.Project_Name, std::string("a"));
        QCOMPARE(f.t->state.Project_Path, f.projects() / "a");
    }

    void refusalMessagesAreTheEnglishTexts() {
        Fixture f;
        TFNew_Project& d = *f.dlg;
        f.t->activateProject("a");
        d.show();
        // All three names are tried in one showing. Each refusal leaves the dialog open, so the
        // next Return still reaches it.
        for (const QString& name : {QString(), QStringLiteral("a"), QStringLiteral("../a")}) {
            f.E_New_Proj->setText(name);
            QTest::keyClick(f.E_New_Proj, Qt::Key_Return);
        }
        QCOMPARE(f.t->prompts.errors, (QStringList{QStringLiteral("Error! Name Project is not valid"),
                                                   QStringLiteral("Error! Name project is not valid because "
                                                                  "directory already exists"),
                                                   QStringLiteral("Error! Name project is not valid")}));
    }

    // a/b is refused. Two backspaces leave a, which is then accepted, and the error count stays at
    // the first refusal's one.
    void correctingTheNameAfterARefusalCreatesIt() {
        Fixture f;
        TFNew_Project& d = *f.dlg;
        d.show();
        QTest::keyClicks(f.E_New_Proj, QStringLiteral("a/b"));
        QTest::keyClick(f.E_New_Proj, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget(), f.E_New_Proj);
        QTest::keyClick(f.E_New_Proj, Qt::Key_Backspace);
        QTest::keyClick(f.E_New_Proj, Qt::Key_Backspace);
        QTest::keyClick(f.E_New_Proj, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(f.t->state.Project_Name, std::string("a"));
        QCOMPARE(f.t->prompts.errors.size(), 1);
    }

    // Cancel with a typed name must leave the folder tree and the active project as they were.
    void cancelChangesNothing() {
        Fixture f;
        f.t->activateProject("kept");
        const auto before = tree(f.tmp.path());
        TFNew_Project& d = *f.dlg;
        d.show();
        QTest::keyClicks(f.E_New_Proj, QStringLiteral("new one"));
        QTest::mouseClick(f.Btn_Cancel, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(tree(f.tmp.path()), before);
        QCOMPARE(f.t->state.Project_Name, std::string("kept"));
    }
};

QTEST_MAIN(NewProjectDialogTest)
#include "new_project_dialog_test.moc"
