/*
 * Puts back the entries that the aside journal lists as waiting, and turns what stays behind into
 * plain text for the user. giveBack walks each waiting record and asks FileOps to restore it, or
 * to remove it where the record marks a file of the program's own. It settles the records that
 * were dealt with and collects the rest as Unreturned entries. Only at a start does it also
 * collect the journal records that were not acted on. text() then renders both lists, each capped
 * at `named` entries.
 */
#include "LeftAsides.h"

#include "AsideJournal.h"
#include "FileOps.h"
#include "SystemErrorText.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QFile>
#include <QMutex>

#include <algorithm>
#include <climits>
#include <functional>

#include <cerrno>

// The result's files are the records left in the journal and tried again next time. The result's
// records are filled only when the journal is asked at Occasion::Start.
LeftAsides::Left LeftAsides::giveBack(Occasion occasion)
{
    // One at a time: the start's and a deletion's may overlap.
    static QMutex mutex;
    // A function-local static mutex, so every call in the process waits on the same lock until the
    // previous walk of the journal ends.
    const QMutexLocker locker(&mutex);
    Left left;
    for (const AsideJournal::Record& record :
         AsideJournal::waiting(occasion == Occasion::Start ? &left.records : nullptr)) {
        const FileOps::GiveBack done =
            FileOps::giveBack(record.folder, record.aside, record.name, record.ownFile);
        // Read at once, before logging or any other call can overwrite errno set by the failed
        // give-back.
        const int error = errno;
        // Gone means nothing is left under the private name, so there is nothing to restore and
        // the record is settled just as a restored one is.
        if (done == FileOps::GiveBack::Done || done == FileOps::GiveBack::Gone) {
            if (done == FileOps::GiveBack::Done)
                splog_d(QStringLiteral("[LeftAsides]: %1 %2")
                            .arg(record.ownFile ? QStringLiteral("Removed the leftover")
                                                : QStringLiteral("Gave back"),
                                 record.path()));
            // Only Done and Gone settle a record, so every other outcome keeps it in the journal
            // for the next start or deletion.
            AsideJournal::settled(record.ticket);
            continue;
        }
        // NameTaken is told in words of its own, because the refusal to replace an entry comes
        // from the result rather than from errno.
        const QString reason = done == FileOps::GiveBack::NameTaken
                                   ? tr("another item has its name now")
                                   : SystemErrorText::reason(error);
        splog_d(QStringLiteral("[LeftAsides]: Could not give back %1, which lies at %2: %3")
                    .arg(record.path(), record.asidePath(), reason));
        left.files.append({record.path(), record.asidePath(), reason});
    }
    return left;
}

QString LeftAsides::title()
{
    return tr("Files Not Put Back");
}

namespace {

// At most this many entries are listed one by one; the remainder is summed up in a single line.
constexpr qsizetype named = 10;

// One paragraph for each of the first `named` of `count` entries, as `line` says it.
QString listed(qsizetype count, const std::function<QString(qsizetype)>& line)
{
    QStringList shown;
    for (qsizetype i = 0; i < std::min(count, named); ++i)
        shown << line(i);
    if (count > named)
        shown << LeftAsides::tr("and %n more", nullptr, int(count - named));
    return shown.join(QStringLiteral("\n\n"));
}

QString recordText(const AsideJournal::Untaken& record)
{
    using Why = AsideJournal::Untaken::Why;
    // Paths are held as bytes, decoded with the local file-name encoding, then escaped so control
    // characters cannot break the text.
    const QString path = escapeControls(QFile::decodeName(record.path));
    const QString prefix = escapeControls(QFile::decodeName(AsideJournal::asidePrefix(record.id)));
    QString told;
    switch (record.why) {
    case Why::AnotherUsers:
        told = LeftAsides::tr("The record %1, which lists files on their way out, belongs to "
                              "another user (as when the program ran with sudo), so the program "
                              "does not act on it. Each file it names stays under a hidden name "
                              "that begins with %2 until the program runs as that user again.")
                   .arg(path, prefix);
        break;
    case Why::Link:
        told = LeftAsides::tr("The record %1, which lists files on their way out, is a symbolic "
                              "link, so the program does not act on it. Each file it names stays "
                              "under a hidden name that begins with %2 until it is renamed by "
                              "hand.")
                   .arg(path, prefix);
        break;
    case Why::Unreadable:
    case Why::NotAFile:
    case Why::TooLong:
    case Why::NoLine: {
        const QString reason =
            record.why == Why::NotAFile ? LeftAsides::tr("it is not a regular file")
            : record.why == Why::TooLong
                ? LeftAsides::tr("it is larger than %1 MB").arg(AsideJournal::maxJournalBytes >> 20)
            : record.why == Why::NoLine ? LeftAsides::tr("not one of its lines can be read")
                                        : SystemErrorText::reason(record.error);
        // An empty id marks a failure to read the journal folder itself rather than one record, so
        // there is no prefix to name.
        told = record.id.isEmpty()
                   ? LeftAsides::tr("The folder %1, which holds the records of files on their way "
                                    "out, could not be read (%2), so no file left under a hidden "
                                    "name was put back.")
                         .arg(path, reason)
                   : LeftAsides::tr("The record %1, which lists files on their way out, could not "
                                    "be read (%2), so the program does not act on it. Each file it "
                                    "names lies under a hidden name that begins with %3.")
                         .arg(path, reason, prefix);
        break;
    }
    case Why::NotTakenOver:
        told = LeftAsides::tr("The record %1, which lists files on their way out, could not be "
                              "settled (%2), so what it names was not put back yet; the program "
                              "tries again at its next start and before the next deletion. Each "
                              "file it names stays under a hidden name that begins with %3 until "
                              "then.")
                   .arg(path, SystemErrorText::reason(record.error), prefix);
        break;
    }
    if (!record.records.isEmpty())
        told += QStringLiteral("\n\n") + listed(record.records.size(), [&record](qsizetype i) {
                    const AsideJournal::Record& file = record.records[i];
                    return LeftAsides::tr("%1\nis at %2")
                        .arg(escapeControls(file.path()), escapeControls(file.asidePath()));
                });
    // tr's %n takes an int, so a larger count is clamped to INT_MAX.
    if (record.notLookedFor > 0)
        told += QStringLiteral("\n\n") +
                LeftAsides::tr("%n more files it names were not looked for.", nullptr,
                               int(std::min<qsizetype>(record.notLookedFor, INT_MAX)));
    return told;
}

} // namespace

QString LeftAsides::text(const Left& left)
{
    QStringList parts;
    if (!left.files.isEmpty()) {
        const auto line = [&left](qsizetype i) {
            const Unreturned& file = left.files[i];
            // A name holding a line break would forge a line of the box.
            return tr("%1\nis at %2 (%3)")
                .arg(escapeControls(file.path), escapeControls(file.keptAs),
                     escapeControls(file.reason));
        };
        // The string holds no %n; the count is passed only to select the plural form.
        parts << tr("These files were on their way out when the program ended or their drive "
                    "went away, and could not be put back under their names yet. Each is still "
                    "there, under a hidden name; the program tries again at its next start and "
                    "before the next deletion.",
                    nullptr, int(left.files.size())) +
                     QStringLiteral("\n\n") + listed(left.files.size(), line);
    }
    // Each unacted record follows as a paragraph of its own after the list of unreturned files;
    // with both lists empty the result is empty.
    for (const AsideJournal::Untaken& record : left.records)
        parts << recordText(record);
    return parts.join(QStringLiteral("\n\n"));
}
