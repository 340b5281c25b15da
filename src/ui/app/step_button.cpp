/*
 * Paints two button kinds with a focus frame in the palette's highlight colour, both drawn by
 * drawFocusFrame. StepButton draws the style's bare button shape, then places its picture and
 * caption left-aligned after an extra Padding. FocusFrameToolButton draws the normal tool button
 * and adds a rounded frame.
 */
#include "ui/app/step_button.hpp"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace uc::ui {

namespace {

constexpr int Focus_Frame_Width = 2;
constexpr int Picture_Gap = 4; // between the picture and the caption

void drawFocusFrame(QPainter& p, const QWidget* w, int radius) {
    QPen pen(w->palette().color(QPalette::Highlight), Focus_Frame_Width);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The pen straddles the path, so insetting by half its width keeps the whole 2-pixel line
    // inside the widget.
    const qreal inset = Focus_Frame_Width / 2.0;
    const QRectF frame = QRectF(w->rect()).adjusted(inset, inset, -inset, -inset);
    if (radius > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawRoundedRect(frame, radius, radius);
    } else {
        p.drawRect(frame);
    }
}

} // namespace

QSize StepButton::sizeHint() const {
    const QSize hint = QPushButton::sizeHint();
    // The extra width matches the Padding added on the left when painting, so the caption is not
    // cut off.
    return {hint.width() + Padding, hint.height()};
}

void StepButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style's button without its caption and picture, which follow from the left.
    QStyleOptionButton bevel = option;
    bevel.text.clear();
    bevel.icon = QIcon();
    // The focus flag is cleared so the style draws no focus mark of its own; the frame drawn at
    // the end replaces it.
    bevel.state &= ~QStyle::State_HasFocus;
    p.drawControl(QStyle::CE_PushButton, bevel);

    QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    contents.setLeft(contents.left() + Padding);
    // A pressed or checked button moves its contents by the style's shift metrics, like a standard
    // push button.
    if (isDown() || isChecked()) {
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    if (!icon().isNull()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPixmap picture = icon().pixmap(iconSize(), devicePixelRatio(), mode, QIcon::Off);
        const QSize shown = picture.deviceIndependentSize().toSize();
        // The picture is centred vertically. For example, a picture 16 pixels wide at left 10
        // makes the caption start at 10 + 16 + 4 = 30.
        p.drawPixmap(contents.left(), contents.top() + (contents.height() - shown.height()) / 2, picture);
        contents.setLeft(contents.left() + shown.width() + Picture_Gap);
    }
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
    // The shortcut underline is shown or hidden as the style asks.
    flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                             : Qt::TextHideMnemonic;
    style()->drawItemText(&p, contents, flags, palette(), isEnabled(), text(), QPalette::ButtonText);
    if (hasFocus())
        drawFocusFrame(p, this, 0);
}

void FocusFrameToolButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (hasFocus()) {
        QPainter p(this);
        drawFocusFrame(p, this, 4);
    }
}

} // namespace uc::ui
