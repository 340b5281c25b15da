/*
 * Shows a wait cursor for as long as a scope lasts, and runs a wait that keeps the event loop
 * turning while dropping user input. The wait installs an application-wide filter, then repeatedly
 * checks, sleeps and processes events until it is done or the limit passes, and removes the filter
 * before returning.
 */
#include "ui/platform/busy_wait.hpp"

#include <QApplication>
#include <QCursor>
#include <QEvent>

namespace uc::ui {

namespace {

// Drops the user's input while a wait runs, so a click made meanwhile does not act afterwards.
class InputSwallower final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Close:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            // Returning true consumes the event, so a Close cannot shut a window during the wait
            // either.
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}
BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

bool waitKeepingWindowsPainted(Clock& clock, const std::function<bool()>& done,
                               std::chrono::milliseconds limit, std::chrono::milliseconds step) {
    InputSwallower swallower;
    if (qApp)
        qApp->installEventFilter(&swallower);
    const BusyCursor busy;
    const auto t0 = clock.now();
    bool finished = false;
    for (;;) {
        // done is checked before the limit, so becoming true exactly at the deadline still counts
        // as finished.
        if (done()) {
            finished = true;
            break;
        }
        if (clock.now() - t0 >= limit)
            break;
        clock.sleep(step);
        // Repaints and other queued events are handled here, while input events are dropped by the
        // filter.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (qApp)
        qApp->removeEventFilter(&swallower);
    return finished;
}

} // namespace uc::ui
