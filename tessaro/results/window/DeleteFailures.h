#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

// What a deletion left in place and why, told the user in one box: how many, the first few by
// name with their reason, and how many more.
class DeleteFailures
{
    Q_DECLARE_TR_FUNCTIONS(DeleteFailures)

public:
    static constexpr int named = 5;

    void add(const QString& path, const QString& reason);
    bool isEmpty() const { return entries.isEmpty(); }
    void clear() { entries.clear(); }

    // count is how many files stayed; it may exceed the entries recorded (a file whose reason
    // was not reported is counted, not named). Plain text.
    QString text(int count) const;

private:
    struct Entry
    {
        QString path;
        QString reason;
    };
    QList<Entry> entries;
};
