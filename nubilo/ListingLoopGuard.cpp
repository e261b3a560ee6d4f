/*
 * Remembers folder ids for the whole run and cursors per folder; seeing either a second time
 * returns false, and startPaging forgets only the cursors.
 */
#include "ListingLoopGuard.h"

bool ListingLoopGuard::enterFolder(const QString& folderId)
{
    if (m_folders.contains(folderId))
        return false;
    m_folders.insert(folderId);
    return true;
}

void ListingLoopGuard::startPaging()
{
    m_cursors.clear();
}

bool ListingLoopGuard::enterPage(const QString& cursor)
{
    if (m_cursors.contains(cursor))
        return false;
    m_cursors.insert(cursor);
    return true;
}
