// Set Communication on a 1366 x 768 screen: at its tallest (SNMPv3, Auth Priv) the boxes scroll,
// OK and Cancel stay on the screen and a field reached by the keyboard comes into view.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include "core/comm/snmpv3_choices.hpp"
#include "support/fake_services.hpp"
#include "support/temp_dir.hpp"
#include "support/widgets.hpp"
#include "support/window_checks.hpp"
#include "ui/comm/pargen_window.hpp"

using namespace uc;
using test::child;

namespace {

// Where `w` shows inside `window`, cut by every scrolling or clipping parent on the way.
QRect shownRect(const QWidget* w, const QWidget* window) {
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r;
}

// With UC51820_SHOTS_DIR set: the whole screen with the window where it stands, as a picture.
void shootScreen(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("UC51820_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QImage screen(w->screen()->geometry().size(), QImage::Format_RGB32);
    screen.fill(QColor(58, 110, 165));
    QPainter painter(&screen);
    painter.drawPixmap(w->geometry().topLeft(), w->grab());
    painter.end();
    screen.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool fullyShown(const QWidget* w, const QWidget* window) {
    return w->isVisible() && shownRect(w, window) == QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

} // namespace

class ParGenSmallScreenTest : public QObject {
    Q_OBJECT
private slots:
    void authPrivFitsTheScreenWithItsButtons() {
        test::TempDir tmp;
        test::TestContext t(tmp.path());
        t.activateProject("Plant");
        ui::TFParGen w(t.ctx);
        test::settle(&w);
        child<QComboBox>(w, "CB_SNMP_Version")->setCurrentIndex(comm::Snmp_Version_3);
        child<QComboBox>(w, "CB_SNMP_Secure_Lev")->setCurrentIndex(2);
        test::settle(&w);

        const QRect screen = w.screen()->availableGeometry();
        QCOMPARE(screen.size(), QSize(1366, 768));
        QVERIFY2(w.frameGeometry().height() <= screen.height(), qPrintable(QString::number(w.height())));
        QVERIFY(screen.contains(w.frameGeometry()));
        for (const char* name : {"Btn_OK", "Btn_Cancel"})
            QVERIFY2(fullyShown(child<QPushButton>(w, name), &w), name);
        auto* scroll = child<QScrollArea>(w, "SB_Boxes");
        QVERIFY(scroll->isVisible());
        shootScreen(&w, QStringLiteral("set_communication_auth_priv_1366x768"));

        // Tab to the last field of the SNMP box: it scrolls into view; Shift+Tab back to the first
        // field of the PROFINET box brings that into view again.
        auto* last = child<QComboBox>(w, "CB_SNMP_Priv_Mode");
        auto* first = child<QLineEdit>(w, "E_IP1");
        first->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 60 && QApplication::focusWidget() != last; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), last);
        QVERIFY(fullyShown(last, &w));
        QVERIFY(!fullyShown(first, &w));
        for (int i = 0; i < 60 && QApplication::focusWidget() != first; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY(fullyShown(first, &w));

        // A field given the focus any other way (its Alt key, a finding) comes into view as well.
        last->setFocus(Qt::ShortcutFocusReason);
        QVERIFY(fullyShown(last, &w));
    }

    // German captions take the room they need; the window still fits.
    void germanCaptionsFitOnTheLowScreen() {
        test::TempDir tmp;
        test::TestContext t(tmp.path());
        t.activateProject("Plant");
        test::useLanguage(t, "Deutsch");
        ui::TFParGen w(t.ctx);
        test::settle(&w);
        child<QComboBox>(w, "CB_SNMP_Secure_Lev")->setCurrentIndex(2);
        test::settle(&w);
        child<QScrollArea>(w, "SB_Boxes")->ensureWidgetVisible(child<QComboBox>(w, "CB_SNMP_Priv_Mode"));
        QVERIFY2(test::cutTexts(&w).isEmpty(), qPrintable(test::cutTexts(&w).join(QStringLiteral("; "))));
        QVERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));
        shootScreen(&w, QStringLiteral("set_communication_deutsch_1366x768"));
    }

    void collapsedBoxesFitWithoutScrolling() {
        test::TempDir tmp;
        test::TestContext t(tmp.path());
        t.activateProject("Plant");
        ui::TFParGen w(t.ctx);
        test::settle(&w);
        child<QComboBox>(w, "CB_SNMP_Secure_Lev")->setCurrentIndex(2);
        QVERIFY(child<QScrollArea>(w, "SB_Boxes")->isVisible());
        // Collapsing PROFINET makes the window low enough: the boxes stand at their places again,
        // the keyboard order still runs through them.
        child<QToolButton>(w, "Btn_PROFINET_Collapse")->click();
        test::settle(&w);
        QVERIFY(!child<QScrollArea>(w, "SB_Boxes")->isVisible());
        auto* profinet = child<QGroupBox>(w, "GB_PROFINET");
        QCOMPARE(profinet->parentWidget(), &w);
        QCOMPARE(profinet->pos(), QPoint(8, 70));
        QCOMPARE(child<QPushButton>(w, "Btn_OK")->y(),
                 child<QGroupBox>(w, "GB_SNMP")->geometry().bottom() + 1 + 13);
        child<QToolButton>(w, "Btn_PROFINET_Expande")->setFocus(Qt::TabFocusReason);
        const QStringList order = test::tabWalk(&w);
        QCOMPARE(order.first(), QStringLiteral("Btn_PROFINET_Expande"));
        QCOMPARE(order.value(1), QStringLiteral("Btn_SNMP_Collapse"));
        QCOMPARE(order.mid(order.size() - 3),
                 QStringList({QStringLiteral("CB_SNMP_Priv_Mode"), QStringLiteral("Btn_OK"),
                              QStringLiteral("Btn_Cancel")}));
    }
};

UC_TEST_MAIN_ON_SCREEN(ParGenSmallScreenTest, 1366, 768)
#include "pargen_small_screen_test.moc"
