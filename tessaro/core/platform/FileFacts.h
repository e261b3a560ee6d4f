#pragma once

#include <QString>

#include <limits>

struct stat;

// What one look at a file found. The result store keeps the look the scan made, so that the
// result window and the selection rules show and weigh what the scan saw without going back to
// a disk that may have become slow or stopped answering.
//
// Plain numbers only: a scan makes one for every file it reads, on many threads, and turning a
// time into local time takes the C library's and Qt's time-zone locks and looks at the zone
// file each time. Local time is made where a window shows the date.
struct FileFacts
{
    enum class Kind : quint8 { Missing, File, Folder, Other };
    static constexpr qint64 unknownTime = std::numeric_limits<qint64>::min();

    Kind kind = Kind::Missing;
    // Bytes of a regular file; -1 for anything else.
    qint64 size = -1;
    // When the contents last changed, in milliseconds since 1970 UTC (negative before): the date
    // copies keep through `cp -p`, an archive or a backup, so it is the one the window shows and
    // the rules weigh. unknownTime when unknown.
    qint64 modifiedMs = unknownTime;

    bool isFile() const { return kind == Kind::File; }
    bool hasModified() const { return modifiedMs != unknownTime; }
    bool operator==(const FileFacts&) const = default;

    static FileFacts fromStat(const struct stat& st);
    // A link is a file system entry of its own, never followed.
    static FileFacts ofPath(const QString& path);
};
