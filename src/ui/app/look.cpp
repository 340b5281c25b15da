#include "ui/app/look.hpp"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>

namespace uc::ui::look {

QString captionFamily() {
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
    if (caption.pointSize > 0)
        font.setPointSize(caption.pointSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, caption.colour);
    label->setPalette(palette);
}

void setTextColour(QWidget* widget, std::optional<QColor> colour) {
    if (!colour) {
        widget->setPalette(QPalette()); // no role of its own: all inherited
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, *colour);
    widget->setPalette(palette);
}

void setRule(QFrame* frame, QColor colour) {
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, colour);
    frame->setPalette(palette);
}

} // namespace uc::ui::look
