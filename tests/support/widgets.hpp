#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace uc::test {

// The widget named `name` (its objectName) inside `window`; the test stops when there is none.
template <class T> T* child(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()), T::staticMetaObject.className(),
               name);
    return found;
}

} // namespace uc::test
