/*
 * Window-wide checks for widget tests. cutTexts measures each shown text with its widget's font
 * and compares the result with the widget's width. tabWalk records where Tab or Shift+Tab moves
 * the focus. mnemonicsOf collects the Alt+letter key of each captioned control. All three look
 * only at widgets visible within the given window and belonging to that same top-level window. The
 * other helpers prepare a run: an offscreen screen of a chosen size, a language loaded into a
 * TestContext, and a window shown and active with its events handled.
 */
#include "window_checks.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "core/i18n/string_table.hpp"

namespace uc::test {

namespace fs = std::filesystem;

QString plain(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An '&' drops itself and keeps the next character as it is: "Save && New" gives "Save &
        // New" and "&Open" gives "Open"; a final '&' stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

std::string useOffscreenScreen(int width, int height) {
    const fs::path file = fs::temp_directory_path() /
                          ("uc51820-screen-" + std::to_string(QCoreApplication::applicationPid()) + ".json");
    std::ofstream(file) << "{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": " << width
                        << ", \"height\": " << height
                        << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
    // Qt reads this variable when the QApplication is made, so it must be set before that.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.string()).c_str());
    return file.string();
}

QStringList shippedLanguages() {
    return {QStringLiteral("English"), QStringLiteral("Italiano"), QStringLiteral("Deutsch")};
}

void useLanguage(TestContext& t, const std::string& language) {
    const fs::path from = fs::path(UC51820_SOURCE_DIR) / "lang" / (language + ".lng");
    fs::create_directories(t.state.Language_Path);
    // The language file is first copied into the workspace's language folder, so the loader finds
    // it there.
    fs::copy_file(from, t.state.Language_Path / from.filename(), fs::copy_options::overwrite_existing);
    t.state.Language = language;
    // Language takes the name that Load_Language returns, not the one asked for.
    t.state.Language = i18n::Load_Language(t.strings, t.state.languageFolders(), t.state.Language);
}

void settle(QWidget* window) {
    if (!window->isVisible())
        window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Several rounds, since events handled in one round can post more.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

namespace {

QString describe(const QWidget* w, const QString& text, int needs, int has) {
    return QStringLiteral("%1: \"%2\" (needs %3 px, has %4 px)")
        .arg(w->objectName(), text)
        .arg(needs)
        .arg(has);
}

// The longest run of the text that a line break cannot split.
int longestWord(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return widest;
}

void checkLabel(const QLabel* l, QStringList& out) {
    if (l->text().isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
        return;
    // Only a label with a buddy turns "&" into a mnemonic; without one the text shows as written,
    // so it is measured as is.
    const QString text = l->buddy() ? plain(l->text()) : l->text();
    const QFontMetrics fm = l->fontMetrics();
    // Room is the contents width less the margin on each side and any positive indent.
    const int room = l->contentsRect().width() - 2 * l->margin() - std::max(l->indent(), 0);
    // A wrapping label fails when one word is wider than the room, or else when the height it
    // needs at its width is more than it has. With 100 px of room and words of 60 and 120 px, the
    // report is "needs 120 px, has 100 px".
    if (l->wordWrap()) {
        const int word = longestWord(fm, text);
        if (word > room)
            out << describe(l, text, word, room);
        else if (l->heightForWidth(l->width()) > l->height())
            out << describe(l, text, l->heightForWidth(l->width()), l->height()) +
                       QStringLiteral(" in height");
        return;
    }
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    if (widest > room)
        out << describe(l, text, widest, room);
}

// A push button needs its text and picture plus what the style puts around them (as its size hint
// counts before rounding up to a minimum width), plus a left padding a step button adds and as
// much room at the right.
void checkPushButton(const QPushButton* b, QStringList& out) {
    if (b->text().isEmpty())
        return;
    const QString text = plain(b->text());
    const QStyle* s = b->style();
    const int around = s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                       2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    const int padding = b->property("leftPadding").toInt(); // a step button's, 0 for others
    const int picture = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    // A 50 px text with a 16 px icon (16 + 4) and 10 px around it needs 80 px, so a 75 px wide
    // button is reported.
    const int needs = b->fontMetrics().horizontalAdvance(text) + picture + around + 2 * padding;
    if (needs > b->width())
        out << describe(b, text, needs, b->width());
}

void checkTicked(const QAbstractButton* b, QStringList& out) {
    if (b->text().isEmpty())
        return;
    // The size hint already counts the tick box or round indicator beside the text.
    const int needs = b->sizeHint().width();
    if (needs > b->width())
        out << describe(b, plain(b->text()), needs, b->width());
}

void checkGroupBox(const QGroupBox* g, QStringList& out) {
    if (g->title().isEmpty())
        return;
    const int needs = g->fontMetrics().horizontalAdvance(plain(g->title())) + 24;
    if (needs > g->width())
        out << describe(g, plain(g->title()), needs, g->width());
}

void checkComboBox(const QComboBox* c, QStringList& out) {
    // Every item is measured, not only the current one, since any item may be chosen; each one
    // also needs the arrow's width.
    const int arrow = c->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, c) + 12;
    for (int i = 0; i < c->count(); ++i) {
        const int needs = c->fontMetrics().horizontalAdvance(c->itemText(i)) + arrow;
        if (needs > c->width())
            out << describe(c, c->itemText(i), needs, c->width());
    }
}

} // namespace

QStringList cutTexts(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Hidden widgets are skipped, and so are widgets of other top-level windows, such as a
        // dialog parented to this one.
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            checkLabel(l, out);
        else if (auto* p = qobject_cast<QPushButton*>(w))
            checkPushButton(p, out);
        else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            checkTicked(static_cast<QAbstractButton*>(w), out);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            checkGroupBox(g, out);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            checkComboBox(c, out);
    }
    return out;
}

QStringList tabWalk(QWidget* window, bool backwards) {
    QStringList names;
    QWidget* first = QApplication::focusWidget();
    // The list is empty when the focus is not in this window.
    if (!first || first->window() != window)
        return names;
    names << first->objectName();
    for (int i = 0; i < 200; ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* now = QApplication::focusWidget();
        // The walk ends when no widget has the focus, or when the focus comes back to the first
        // widget after at least one other was named; the first widget is not named again at the
        // end.
        if (!now || (now == first && names.size() > 1))
            break;
        // Moving within one widget (from a label to its link) is no step in the window's order.
        if (now != from)
            names << now->objectName();
    }
    return names;
}

Mnemonics mnemonicsOf(QWidget* window) {
    Mnemonics m;
    QHash<QString, QString> taken;
    const auto note = [&](const QWidget* w, const QString& text) {
        QString letter;
        // The letter is the character after the first single '&'; each "&&" is skipped as a
        // written ampersand, so "Save && &New" gives "n".
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            if (text[i + 1] != QLatin1Char('&')) {
                letter = text[i + 1].toLower();
                break;
            }
            ++i;
        }
        m.keys << w->objectName() + QLatin1Char('=') + letter;
        if (letter.isEmpty()) {
            m.missing << w->objectName();
            return;
        }
        // taken keeps the first owner of each letter, so a third widget with the same letter adds
        // another pair that names the first owner.
        if (taken.contains(letter))
            m.shared << letter + QStringLiteral(": ") + taken[letter] + QStringLiteral(", ") +
                            w->objectName();
        else
            taken.insert(letter, w->objectName());
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!b->text().isEmpty() && !qobject_cast<QToolButton*>(w))
                note(b, b->text());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            // A label counts only when it has a buddy, since only then does its letter move the
            // focus.
            if (l->buddy() && !l->text().isEmpty())
                note(l, l->text());
        }
    }
    return m;
}

} // namespace uc::test
