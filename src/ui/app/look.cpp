/*
 * Applies the shared caption font and text colours through fonts and palettes on single widgets.
 */
#include "ui/app/look.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>

namespace uc::ui::look {

QString captionFamily() {
    // The lambda runs once, on the first call; an empty result keeps the label's own family.
    static const QString family = [] {
        const QString verdana = QStringLiteral("Verdana");
        return QFontDatabase::hasFamily(verdana) ? verdana : QString();
    }();
    return family;
}

void setCaption(QLabel* label, const Caption& caption) {
    QFont font = label->font();
    if (const QString family = captionFamily(); !family.isEmpty())
        font.setFamily(family);
    font.setBold(caption.bold);
    font.setUnderline(caption.underline);
    // Zero or less keeps the label's current point size.
    if (caption.pointSize > 0)
        font.setPointSize(caption.pointSize);
    label->setFont(font);
    setTextColour(label, caption.colour);
}

void setTextColour(QWidget* widget, std::optional<QColor> colour) {
    if (!colour) {
        widget->setPalette(QPalette()); // no role of its own: all inherited
        return;
    }
    QPalette palette = widget->palette();
    // Only WindowText changes; the other roles keep what the widget had.
    palette.setColor(QPalette::WindowText, *colour);
    widget->setPalette(palette);
}

} // namespace uc::ui::look
