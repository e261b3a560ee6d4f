#pragma once

#include "LatestAnswer.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class Nubilo;

// Counts the selected files and the bytes their removal frees, off the GUI thread. Recounts
// may overlap (every checkbox change starts one); only the newest is answered, so an older one
// that ends later never shows a stale figure, and none is waited for.
class SelectedTotals : public QObject
{
    Q_OBJECT
public:
    explicit SelectedTotals(QObject* parent = nullptr);

    // What removing one selected entry frees: a file's size as the result store recorded it,
    // the plain files directly inside a folder, a cloud file's "size"; 0 for what is gone.
    static qint64 entryBytes(const QString& entry, bool isCloud, const Nubilo* cloud);

    // Works on its own copy of the selections (one list per group).
    void start(const QHash<QString, QStringList>& selected, bool isCloud, const Nubilo* cloud);

signals:
    void ready(int count, qlonglong bytes);

private:
    LatestAnswer recounts;
};
