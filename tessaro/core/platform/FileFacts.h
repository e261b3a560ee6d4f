#pragma once

#include <QDateTime>
#include <QString>

struct stat;

// What one look at a file found. The result store keeps the look the scan made, so that the
// result window and the selection rules show and weigh what the scan saw without going back to
// a disk that may have become slow or stopped answering.
struct FileFacts
{
    enum class Kind : quint8 { Missing, File, Folder, Other };

    Kind kind = Kind::Missing;
    // Bytes of a regular file; -1 for anything else.
    qint64 size = -1;
    // When the contents last changed: the date copies keep through `cp -p`, an archive or a
    // backup, so it is the one the window shows and the rules weigh. Invalid when unknown.
    QDateTime modified;

    bool isFile() const { return kind == Kind::File; }
    bool operator==(const FileFacts&) const = default;

    static FileFacts fromStat(const struct stat& st);
    // A link is a file system entry of its own, never followed.
    static FileFacts ofPath(const QString& path);
};
