#pragma once

#include <QObject>
#include <QtGlobal>

// The child of `parent` with that object name and type; stops the test run when it is missing,
// so a renamed control in a form shows at once.
template <class T> T* findWidget(const QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("No %s named \"%s\"", T::staticMetaObject.className(), name);
    return found;
}
