#include "ui/platform/mnemonics.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <vector>

namespace uc::ui {

namespace {

// The text a widget shows without its key, and the marked text this helper gave it, kept so that a
// second run over unchanged texts starts from the same plain texts.
const char* const Plain_Property = "mnemonicPlainText";
const char* const Marked_Property = "mnemonicMarkedText";

struct Candidate {
    int rank = 0; // lower chooses first
    QString plain;
    std::function<QString()> current;
    std::function<void(const QString&)> apply;
    QObject* holder = nullptr; // keeps the two properties
    QString key;               // a tab's properties are kept per index
};

QString escaped(const QString& plain) {
    QString out = plain;
    out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return out;
}

// How well the character at `i` serves as the key: the text's first letter best, then the first
// letter of a later word, then a capital, then any letter or digit, earlier before later.
int score(const QString& text, qsizetype i) {
    const QChar c = text[i];
    if (!c.isLetterOrNumber())
        return -1;
    const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
    int s = 1000 - static_cast<int>(i);
    if (i == 0)
        s += 4000;
    else if (wordStart)
        s += 2000;
    else if (c.isUpper())
        s += 1000;
    return s;
}

QString marked(const QString& plain, qsizetype at) {
    if (at < 0)
        return escaped(plain);
    return escaped(plain.left(at)) + QLatin1Char('&') + escaped(plain.mid(at));
}

QByteArray propertyName(const char* base, const QString& key) {
    return QByteArray(base) + key.toLatin1();
}

// The plain text of a widget: the one this helper kept when the widget still shows what the helper
// gave it, else the text the window has just set.
QString plainOf(const QObject* holder, const QString& key, const QString& current) {
    const QString markedBefore = holder->property(propertyName(Marked_Property, key).constData()).toString();
    if (!markedBefore.isNull() && markedBefore == current)
        return holder->property(propertyName(Plain_Property, key).constData()).toString();
    return current;
}

void remember(QObject* holder, const QString& key, const QString& plain, const QString& shown) {
    holder->setProperty(propertyName(Plain_Property, key).constData(), plain);
    holder->setProperty(propertyName(Marked_Property, key).constData(), shown);
}

int rankOf(const QAbstractButton* b) {
    if (const auto* p = qobject_cast<const QPushButton*>(b))
        return p->isDefault() ? 0 : 1;
    return 2;
}

} // namespace

void assignMnemonics(QWidget* window) {
    std::vector<Candidate> candidates;
    // The widgets in the order of the keyboard, so that ties go to the earlier one.
    QList<QWidget*> widgets;
    // Only the window's own widgets: the windows it owns have keys of their own.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (w->window() == window && !widgets.contains(w))
            widgets << w;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && !widgets.contains(w))
            widgets << w;

    for (QWidget* w : widgets) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty() || qobject_cast<QToolButton*>(b))
                continue;
            candidates.push_back({rankOf(b), plainOf(b, QString(), b->text()), [b] { return b->text(); },
                                  [b](const QString& t) { b->setText(t); }, b, QString()});
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                const QString key = QString::number(i);
                candidates.push_back({3, plainOf(tabs, key, tabs->tabText(i)),
                                      [tabs, i] { return tabs->tabText(i); },
                                      [tabs, i](const QString& t) { tabs->setTabText(i, t); }, tabs, key});
            }
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->buddy() || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
                Qt::mightBeRichText(l->text()))
                continue;
            candidates.push_back({4, plainOf(l, QString(), l->text()), [l] { return l->text(); },
                                  [l](const QString& t) { l->setText(t); }, l, QString()});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });

    // Each text's letters, best first.
    std::vector<std::vector<qsizetype>> choices(candidates.size());
    for (size_t c = 0; c < candidates.size(); ++c) {
        const QString& text = candidates[c].plain;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (score(text, i) >= 0)
                choices[c].push_back(i);
        std::stable_sort(choices[c].begin(), choices[c].end(),
                         [&text](qsizetype a, qsizetype b) { return score(text, a) > score(text, b); });
    }
    // Each widget in turn takes its best free letter; when none is free, a widget that chose
    // earlier moves to another of its letters if that frees one (so as many widgets as the letters
    // allow get a key).
    QHash<QChar, size_t> owner;
    std::vector<qsizetype> chosen(candidates.size(), -1);
    std::function<bool(size_t, QSet<QChar>&)> take = [&](size_t c, QSet<QChar>& tried) {
        for (const qsizetype i : choices[c]) {
            const QChar letter = candidates[c].plain[i].toLower();
            if (tried.contains(letter))
                continue;
            tried.insert(letter);
            const auto held = owner.constFind(letter);
            if (held == owner.constEnd() || take(*held, tried)) {
                owner.insert(letter, c);
                chosen[c] = i;
                return true;
            }
        }
        return false;
    };
    for (size_t c = 0; c < candidates.size(); ++c) {
        // The best free letter first, so that a widget keeps its best one when it can.
        for (const qsizetype i : choices[c]) {
            const QChar letter = candidates[c].plain[i].toLower();
            if (!owner.contains(letter)) {
                owner.insert(letter, c);
                chosen[c] = i;
                break;
            }
        }
        if (chosen[c] < 0) {
            QSet<QChar> tried;
            take(c, tried);
        }
    }
    for (size_t c = 0; c < candidates.size(); ++c) {
        Candidate& candidate = candidates[c];
        const QString shown = marked(candidate.plain, chosen[c]);
        if (candidate.current() != shown)
            candidate.apply(shown);
        remember(candidate.holder, candidate.key, candidate.plain, shown);
    }
}

} // namespace uc::ui
