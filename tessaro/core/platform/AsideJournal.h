#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Entries moved aside under a private name on their way out, each recorded before it moves.
// Whatever cuts the step off (a kill, a power loss, a stick pulled or remounted read-only), the
// record outlives it, so that the entry is given back under its name later (see LeftAsides). Each
// running copy of the program writes a journal of its own in the data folder, locked for as long
// as the copy runs: a journal nobody holds was left by a copy that ended. Any thread.
//
// What must outlive a power loss is on the disk before an entry moves, at one flush per folder
// rather than one per file: a folder is recorded once, and each private name says whose it is
// and holds the entry's own name, so that the folder alone finds and gives back what lies in it.
// Only an entry whose name is too long to be held so has its own record flushed.
class AsideJournal
{
public:
    struct Record
    {
        QByteArray folder;    // where it lies, as the system names that folder
        QByteArray name;      // its own name there; empty when no record kept it
        QByteArray aside;     // the private name it is moved to
        bool ownFile = false; // a file of the program's own (a lock or a part file): it goes
        qint64 ticket = -1;

        QString asidePath() const;
        QString path() const;
    };

    // Records that the entry `name` of the folder open as folderFd is about to move aside, and
    // gives `aside`, the private name to move it to. Answers the record's ticket; -1 when it
    // could not be recorded, and then nothing may move aside.
    static qint64 note(int folderFd, const QByteArray& name, bool ownFile, QByteArray* aside);
    // The entry of `ticket` lies under its private name now. Its record is in a journal that is
    // named, written anew with what this copy holds where the journal lost its name since the
    // record (another machine's copy took it over); false, with errno set, when it cannot be:
    // nothing more may then be done to the entry but to put it back.
    static bool movedAside(qint64 ticket);
    // The entry has left its private name: it was removed, or is back under its own.
    static void settled(qint64 ticket);
    // The entry stays under its private name for now; answers where it lies.
    static QString strand(qint64 ticket);

    // A journal a copy that ended left, which this copy does not take over: one it cannot trust
    // to act on (another user's, or a link), one it cannot read, or one it cannot take over
    // now (no room for this copy's own journal, or a read-only data folder). It stays as it
    // is, and what it names is told, never acted on.
    struct Untaken
    {
        enum class Why {
            AnotherUsers, // made by a run as another user (sudo keeping the home, say)
            Link,         // a symbolic link
            Unreadable,   // error says why
            NotAFile,     // neither a regular file nor a link to one
            TooLong,      // longer than maxJournalBytes
            NotTakenOver, // error says why this copy's own journal could not have it
            NoLine,       // not one of its lines can be read
        };
        QByteArray path; // the journal, or the folder of journals when that is unreadable
        QByteArray id;   // begins the private names of its entries; empty for the folder
        Why why = Why::Unreadable;
        int error = 0;
        // Its entries (no file of the program's own) that still lie aside, of those looked for by
        // their records; what only the folders it names could show is not looked for.
        QList<Record> records;
        qsizetype notLookedFor = 0; // records past the bound of those looked for
    };

    // Takes over what journals of copies that ended still record, or what lies in the folders
    // they recorded, and answers every record that waits to be given back: those and this
    // copy's stranded ones. None is one a step of this copy has in hand. The journals it does
    // not take over are added to `untaken`; without it (before a deletion, which acts on none
    // of them), one this copy never acts on is not even read.
    static QList<Record> waiting(QList<Untaken>* untaken = nullptr);

    // Where the journals are kept.
    static QString folder();
    // A journal is read only up to this bound.
    static constexpr qint64 maxJournalBytes = 16 << 20;
    // Of a journal not taken over, at most this many records are looked for.
    static constexpr qsizetype maxLookedFor = 100;

    // Called right after a move aside is recorded, before the entry moves; tests take the
    // journal away at that moment with it. An empty function removes it.
    static void setRecordedHook(std::function<void()> hook);

    // The private name for `name` of the journal `journal`, and what it tells back: pure, for
    // tests. Empty `name` in the answer when the private name could not hold it.
    static QByteArray asideName(const QByteArray& journal, const QByteArray& random,
                                const QByteArray& name, bool ownFile);
    // How the private names of the user's entries of the journal `journal` begin.
    static QByteArray asidePrefix(const QByteArray& journal);
    static bool readAside(const QByteArray& aside, const QByteArray& journal, QByteArray* name,
                          bool* ownFile);
};
