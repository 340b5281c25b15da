#pragma once

#include <QPushButton>
#include <QToolButton>

namespace uc::ui {

// A step button of the main window: its picture and caption from the left, after a padding, and a
// frame in the highlight colour while it has the keyboard. (Drawn here rather than by a style sheet,
// which would bring Qt's style sheet engine into the start-up.)
class StepButton final : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int leftPadding READ leftPadding)
public:
    static constexpr int Padding = 8;
    using QPushButton::QPushButton;
    int leftPadding() const { return Padding; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A flat picture button that shows a rounded frame in the highlight colour while it has the keyboard.
class FocusFrameToolButton final : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace uc::ui
