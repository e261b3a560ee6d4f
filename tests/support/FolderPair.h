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

    // Changes the tree now, or when a deletion of X has been checked and its removal is about to
    // start. `change` is a path relative to the tree with a mark at its end:
    //   "X/notes.txt"  a few bytes appended to the file, made when missing ("X/a.txt+" the same);
    //   "X/a.txt="     rewritten in place with other bytes of the same size, its time put back;
    //   "X/a.txt~"     replaced by another file of the same size and time;
    //   "X/sub@"       the folder moved out of the pair, a link to it left in its place;
    //   "X/new.lnk>"   a link made, to a file outside the pair;
    //   "X/new/"       an empty folder made.
    void change(const QString& change, bool betweenCheckAndRemoval = false) const;
    // The path a change names.
    QString changed(const QString& change) const;
    // What is wrong on disk, "" when nothing: each file of X and Y named in `gone` ("X/a.txt")
    // left its place for the Trash (method 0), for good (1) or for `movedTo` (2), and nothing
    // else is in the Trash; every other is there unchanged, but `changed`.
    QString faultOnDisk(const QStringList& gone, int method, const QString& movedTo,
                        const QString& changed = QString()) const;

private:
    TempTree& tree;
};
