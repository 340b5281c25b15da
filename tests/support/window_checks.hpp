#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cstdio>
#include <string>

#include "fake_services.hpp"

class QWidget;

// Checks that hold for every window: texts that fit their widgets, the keyboard's way through a
// window and its Alt+letter keys.
namespace uc::test {

// A widget text as the user reads it: the "&" before a mnemonic letter gone, "&&" read as "&".
QString plain(const QString& text);

// Before the QApplication is made: the offscreen screen is `width` x `height` pixels. Gives the
// file that describes it, to be removed once the QApplication exists.
std::string useOffscreenScreen(int width, int height);

// Makes `language` (a shipped language file from lang/) the language of `t`, as the Options window
// does. English reloads the built-in texts.
void useLanguage(TestContext& t, const std::string& language);

// The languages the program ships.
QStringList shippedLanguages();

// Shows `window` as the user sees it: on the screen, active, every pending event handled.
void settle(QWidget* window);

// Every shown label, button, check box, group box title and list whose text is wider than its
// widget, as "name: text (needs N px, has M px)". Empty when every text fits.
QStringList cutTexts(QWidget* window);

// The objectNames of the widgets Tab visits, starting from the one that has the focus, until the
// focus comes back to it (or after 200 presses), each widget once for each time Tab reaches it;
// `backwards` presses Shift+Tab.
QStringList tabWalk(QWidget* window, bool backwards = false);

// The Alt+letter keys of `window`: every shown button, check box and label with a buddy, as
// "name=letter" ("name=" when it has none), and the letters that two of them share.
struct Mnemonics {
    QStringList keys;
    QStringList missing;
    QStringList shared;
};
Mnemonics mnemonicsOf(QWidget* window);

} // namespace uc::test

// QTEST_MAIN on an offscreen screen of the given size.
#define UC_TEST_MAIN_ON_SCREEN(TestObject, width, height)                                                    \
    int main(int argc, char** argv) {                                                                        \
        const std::string screenFile = uc::test::useOffscreenScreen(width, height);                          \
        QApplication app(argc, argv);                                                                        \
        std::remove(screenFile.c_str());                                                                     \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
