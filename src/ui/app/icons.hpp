#pragma once

#include <QIcon>
#include <QPixmap>

// Simple pictures of our own, drawn at run time.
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
    Expand
};

QIcon icon(Kind kind, int size = 32);
// The maker's logo for the About window.
QPixmap makerLogo(int width, int height);

} // namespace uc::ui::icons
