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
//
// The count and the bytes of files come from the result store alone, so they never wait for a
// disk; only the folders of folder groups are read, on the reading pool, and when their bytes
// take longer than TaskPools::readBoundMs() they are said to be unknown.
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
    // The number of selected entries, as soon as the store has given it.
    void counted(int count);
    // Both figures, once every entry's bytes are known.
    void ready(int count, qlonglong bytes);
    // A folder's bytes did not come within the bound; `ready` follows if they still come.
    void bytesUnknown(int count);

private:
    LatestAnswer recounts;
    LatestAnswer folderReads;
};
