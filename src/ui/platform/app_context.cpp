/*
 * Reports, through Qt's meta-object signal lookup, whether languageChanged has any receiver.
 */
#include "ui/platform/app_context.hpp"

#include <QMetaMethod>

namespace uc::ui {

bool AppEvents::languageHasListener() const {
    return isSignalConnected(QMetaMethod::fromSignal(&AppEvents::languageChanged));
}

} // namespace uc::ui
