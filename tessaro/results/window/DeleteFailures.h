#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

// What a deletion left in place and why, told the user in one box: how many files and folders,
// the first few by name with their reason, and how many more.
class DeleteFailures
{
    Q_DECLARE_TR_FUNCTIONS(DeleteFailures)

public:
    static constexpr int named = 5;

    enum class Kind {
        File,
        Folder,       // a folder of a folder group that stays whole
        FolderInPart, // a folder whose checked files went, while the rest stays with it
    };

    void add(const QString& path, const QString& reason, Kind kind = Kind::File);
    bool isEmpty() const { return entries.isEmpty(); }
    void clear() { entries.clear(); }

    // count is how many chosen files and folders stayed; it may exceed the entries recorded (a
    // file whose reason was not reported is counted, not named; folders are always reported).
    // Plain text; names and reasons are shown with their control characters escaped.
    QString text(int count) const;

private:
    struct Entry
    {
        QString path;
        QString reason;
        Kind kind;
    };
    QList<Entry> entries;
};
