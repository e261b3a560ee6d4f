#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Entries moved aside under a private name on their way out, each recorded before it moves.
// Whatever cuts the step off (a kill, a power loss, a stick pulled or remounted read-only), the
// record outlives it, so that the entry is given back under its name later (see LeftAsides). Each
// running copy of the program writes a journal of its own in the data folder, locked for as long
// as the copy runs: a journal nobody holds was left by a copy that ended. Any thread.
class AsideJournal
{
public:
    struct Record
    {
        QByteArray folder;    // where it lies, as the system names that folder
        QByteArray name;      // its own name there
        QByteArray aside;     // the private name it is moved to
        bool ownFile = false; // a file of the program's own (a lock or a part file): it goes
        qint64 ticket = -1;

        QString asidePath() const;
        QString path() const;
    };

    // Records, on the disk, that the entry `name` of the folder open as folderFd is about to
    // move to `aside` there. Answers the record's ticket; -1 when it could not be recorded, and
    // then nothing may move aside.
    static qint64 note(int folderFd, const QByteArray& name, const QByteArray& aside, bool ownFile);
    // The entry has left its private name: it was removed, or is back under its own.
    static void settled(qint64 ticket);
    // The entry stays under its private name for now; answers where it lies.
    static QString strand(qint64 ticket);

    // Takes over what journals of copies that ended still record, and answers every record that
    // waits to be given back: those and this copy's stranded ones. None is one a step of this
    // copy has in hand.
    static QList<Record> waiting();

    // Where the journals are kept.
    static QString folder();
    // A journal is read only up to this bound.
    static constexpr qint64 maxJournalBytes = 16 << 20;
};
