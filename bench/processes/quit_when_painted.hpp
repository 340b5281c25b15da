#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

// For timing a start-up up to the first window on the screen: ends the process as soon as a
// window's first paint is over (the window, then its children, painted and flushed to the
// display), before anything the program would do next. Both timed programs end the same way
// (without running their destructors). Install before the window shows.
class QuitWhenPainted : public QObject {
public:
    QuitWhenPainted() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                m_painting = true;
        } else if (m_painting) {
            std::fflush(nullptr);
            ::_exit(0);
        }
        return false;
    }

private:
    bool m_painting = false;
};
