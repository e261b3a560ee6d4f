#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A folder tree made by a test and removed with it. Paths are relative to the root.
class TempTree
{
public:
    TempTree();

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const;

    // Each returns the absolute path of what it made; missing parent folders are created.
    QString file(const QString& relative, const QByteArray& content = {});
    QString fileOfSize(const QString& relative, qint64 size, char fill = 'x');
    QString folder(const QString& relative);
    QString symlink(const QString& relative, const QString& target);
    QString hardlink(const QString& relative, const QString& existing);
    QString fifo(const QString& relative);
    // A file under folder, nested in folders until its path is longer than the kernel takes in
    // one call (over 4096 bytes); made one folder at a time. Returns its absolute path.
    QString deepFile(const QString& folder, const QString& name, const QByteArray& content);
    // A file whose name is given as raw bytes (not necessarily UTF-8).
    void rawFile(const QString& folder, const QByteArray& name, const QByteArray& content = {});

    ~TempTree();

    // Sets the modification time, seconds since the epoch.
    void setModified(const QString& relative, qint64 secondsSinceEpoch);
    // To the millisecond, before 1970 (negative) as well.
    void setModifiedMs(const QString& relative, qint64 msSinceEpoch);
    // Rewrites a file (an absolute path) in place with other bytes of the same size and puts its
    // times back: only its change time tells, which is seen to move.
    static void rewriteInPlace(const QString& absolute);
    // Replaces a file (an absolute path) by another of the same size and times, whose first
    // `keepHead` bytes are the file's own.
    static void replaceSameSize(const QString& absolute, qint64 keepHead = 0);

private:
    void makeParent(const QString& absolute);
    QTemporaryDir m_dir;
    bool m_removeByDescriptors = false;
};
