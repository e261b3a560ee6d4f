#pragma once

#include "NubiloExport.h"

#include <QSet>
#include <QString>

// Tells a listing that goes round in circles, which a misbehaving service can make endless: a
// folder that was listed before in the run (a folder inside itself), or a paging link or
// cursor the folder's listing gave before.
class NUBILO_EXPORT ListingLoopGuard
{
public:
    // True the first time the folder is seen in the run.
    bool enterFolder(const QString& folderId);
    // Begins the paging of the next folder.
    void startPaging();
    // True when the current folder's listing has not given this link or cursor before.
    bool enterPage(const QString& cursor);

private:
    QSet<QString> m_folders;
    QSet<QString> m_cursors;
};
