#pragma once

#include "FakeBusName.h"

#include <QObject>
#include <QStringList>

// The desktop file manager's "show these items" call on the test's session bus. Records what
// it was asked to show.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    FakeFileManager();

    bool isRunning() const { return name.isRunning(); }

    QList<QStringList> shown; // the addresses of each call

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId);

private:
    FakeBusName name;
};
