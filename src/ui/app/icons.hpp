#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QStyle;

// Our own pictures, drawn from their SVG sources (the resources under ui/app/pictures) at the size
// and device pixel ratio they are shown at, so that they stay sharp at every scale. Each size is
// rendered once and kept.
namespace uc::ui::icons {

enum class Kind {
    Info,
    Options,
    Close,
    New,
    Open,
    Communication,
    SnmpAccess,
    ProfinetXml,
    SnmpMib,
    Update,
    Collapse,
    Expand,
    // Message boxes and their buttons.
    Question,
    Warning,
    Error,
    Accept,
    Reject
};

// The icon of `kind`; it renders when first painted, at the size and pixel ratio asked for.
QIcon icon(Kind kind);

// The resource path of the SVG source of `kind`.
QString sourceOf(Kind kind);

// The maker's logo for the About window, `size` logical pixels at `devicePixelRatio`.
QPixmap makerLogo(QSize size, qreal devicePixelRatio);

// A picture file (an SVG drawing or a bitmap) for a box of `size` logical pixels at
// `devicePixelRatio`: a drawing is rendered to fit the box, centred with its proportions kept; a
// bitmap is read as it is. Null when the file cannot be read or holds no picture (a file over
// 1 MiB is not read).
QPixmap pictureFile(const QString& path, QSize size, qreal devicePixelRatio);

// A style over `baseStyleName` (a QStyleFactory key) that gives the message boxes and the dialog
// buttons our pictures in place of the style's own.
QStyle* pictureStyle(const QString& baseStyleName);

} // namespace uc::ui::icons
