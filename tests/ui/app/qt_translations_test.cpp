// Qt's own texts follow the chosen language: the message boxes' titles and buttons, and the
// language handed to the programs the configurator starts (the update tool).
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/window_checks.hpp"
#include "ui/app/start_program.hpp"
#include "ui/platform/qt_services.hpp"
#include "ui/platform/qt_translations.hpp"

namespace fs = std::filesystem;
using namespace uc;

namespace {

// The title and button texts of the message box a call shows; the box is answered with No.
struct Shown {
    // The window title of the shown box.
    QString title;
    // Button texts after test::plain, sorted so the platform's button order does not matter.
    QStringList buttons;
};

Shown whatQuestionShows(ui::QtPrompts& prompts, const QString& text) {
    Shown shown;
    // Queued before question() so it runs inside the box's event loop. If the active modal widget
    // is not a QMessageBox, nothing is recorded.
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            shown.buttons << test::plain(b->text());
        // When UC51820_SHOTS_DIR is set, a picture of each box is saved there, named after its
        // title.
        if (const QString dir = qEnvironmentVariable("UC51820_SHOTS_DIR"); !dir.isEmpty())
            box->grab().save(dir + QStringLiteral("/question_") + shown.title + QStringLiteral(".png"));
        // Answering No closes the box, which lets question() return.
        box->button(QMessageBox::No)->click();
    });
    (void)prompts.question(nullptr, text);
    // Sorting makes the rows list buttons alphabetically; Deutsch, for example, gives "Ja" before
    // "Nein".
    shown.buttons.sort();
    return shown;
}

} // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void questionsAskInTheChosenLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::addRow("English") << QStringLiteral("English") << QStringLiteral("Confirm")
                                 << QStringList{QStringLiteral("No"), QStringLiteral("Yes")};
        QTest::addRow("Italiano") << QStringLiteral("Italiano") << QStringLiteral("Conferma")
                                  << QStringList{QStringLiteral("No"), QStringLiteral("Sì")};
        QTest::addRow("Deutsch") << QStringLiteral("Deutsch") << QStringLiteral("Bestätigung")
                                 << QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")};
    }
    void questionsAskInTheChosenLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        test::TempDir dir;
        test::TestContext t(dir.path());
        ui::QtTranslations translations;
        // From another language to this one, as a change in the Options window does.
        test::useLanguage(t, "Deutsch");
        translations.apply(t.strings, std::string());
        test::useLanguage(t, language.toStdString());
        translations.apply(t.strings, std::string());
        ui::QtPrompts prompts(&t.strings);
        // String 187 of the table serves as the question's text.
        const Shown shown = whatQuestionShows(prompts, t.ctx.str(187));
        QCOMPARE(shown.title, title);
        QCOMPARE(shown.buttons, buttons);
    }

    // The update tool is started with the language's code and the language file in its
    // environment.
    void programsStartedLearnTheLanguage() {
        test::TempDir dir;
        test::TestContext t(dir.path());
        test::useLanguage(t, "Italiano");
        ui::QtTranslations translations;
        const fs::path file = t.state.Language_Path / "Italiano.lng";
        translations.apply(t.strings, file.string());
        ui::ProcessLauncher launcher;
        ui::SteadyClock clock;
        // A real ProcessLauncher and SteadyClock run beside the fakes, so an actual process is
        // started.
        ui::AppContext ctx(t.state, t.strings, t.prompts, t.browser, launcher, t.http, clock, t.icmp);
        const fs::path tool = dir / "tool.sh";
        // The script writes LANGUAGE and UC51820_LANGUAGE_FILE, one per line, to seen.txt in its
        // working directory.
        test::writeFile(
            tool, "#!/bin/sh\nprintf '%s\\n%s\\n' \"$LANGUAGE\" \"$UC51820_LANGUAGE_FILE\" > seen.txt\n");
        // Replaces the script's permissions with owner read, write and execute, so it can be run.
        fs::permissions(tool, fs::perms::owner_all);
        QVERIFY(ui::Start_Program(ctx, QString::fromStdString(tool.string()), QString(), true,
                                  std::chrono::milliseconds(20000))
                    .succeeded());
        // "it" is the code for Italiano, followed by the full path of the language file passed to
        // apply. The file appears in dir, which shows the tool ran with that folder as its working
        // directory.
        QCOMPARE(test::readFile(dir / "seen.txt"), "it\n" + file.string() + "\n");
    }

    void aLanguageWithoutAValidCodeCountsAsEnglish() {
        i18n::StringTable strings;
        // An empty code, a blank, a full name, a letter and digit, and a path each fall back to
        // "en".
        for (const char* code : {"", " ", "italiano", "i1", "../x"}) {
            strings.set(ui::Entry_Language_Code, code);
            QCOMPARE(ui::languageCode(strings), QStringLiteral("en"));
        }
        // Surrounding spaces are trimmed and upper case is lowered, so " DE " gives "de".
        strings.set(ui::Entry_Language_Code, " DE ");
        QCOMPARE(ui::languageCode(strings), QStringLiteral("de"));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "qt_translations_test.moc"
