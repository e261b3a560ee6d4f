#pragma once

#include "AsideJournal.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// Entries that a step cut off (a kill, a power loss, a stick pulled or remounted read-only) left
// under a private name on their way out, given back under their own names: at each start and
// before each deletion. Looks at the disks the entries are on, so never on the GUI thread.
class LeftAsides
{
    Q_DECLARE_TR_FUNCTIONS(LeftAsides)

public:
    struct Unreturned
    {
        QString path;   // its own name
        QString keptAs; // where it lies
        QString reason;
    };
    struct Left
    {
        QList<Unreturned> files;
        // Records that copies which ended left and that were not acted on, with what they name.
        QList<AsideJournal::Untaken> records;
    };

    enum class Occasion {
        Start,    // the records not acted on are told too
        Deletion, // acts on none of them, so looks at none that is never acted on
    };

    // Gives back every recorded entry that waits: put back under its name without replacing
    // anything, or removed where it is a part or lock file of the program's own. Answers those
    // that stay where they are for now, which are tried again next time, and at a start the
    // records that were not acted on.
    static Left giveBack(Occasion occasion);

    // What could not be put back and where it is, for the user; empty when nothing. Plain text,
    // names shown with their control characters escaped.
    static QString text(const Left& left);
    static QString title();
};
