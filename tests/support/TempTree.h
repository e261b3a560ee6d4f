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

    // Sets the modification time, seconds since the epoch.
    void setModified(const QString& relative, qint64 secondsSinceEpoch);

private:
    void makeParent(const QString& absolute);
    QTemporaryDir m_dir;
};
