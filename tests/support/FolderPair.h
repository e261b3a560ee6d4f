#pragma once

#include <QString>
#include <QStringList>

class TempTree;

// Two folders of a folder group in a test's tree, "X" and "Y", each holding a.txt and
// sub/c.txt with the same bytes.
class FolderPair
{
public:
    explicit FolderPair(TempTree& tree);
    ~FolderPair();
    FolderPair(const FolderPair&) = delete;
    FolderPair& operator=(const FolderPair&) = delete;

    QString x, y;

    // Appends a few bytes to a file of the tree, made when missing: now, or when a deletion
    // of X has been checked and its removal is about to start.
    void write(const QString& relative, bool betweenCheckAndRemoval = false) const;
    // What is wrong on disk, "" when nothing: each file of X and Y named in `gone` ("X/a.txt")
    // left its place for the Trash (method 0), for good (1) or for `movedTo` (2), and nothing
    // else is in the Trash; every other is there unchanged, but `changed`.
    QString faultOnDisk(const QStringList& gone, int method, const QString& movedTo,
                        const QString& changed = QString()) const;

private:
    TempTree& tree;
};
