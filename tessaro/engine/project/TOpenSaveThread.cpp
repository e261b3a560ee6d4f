#include "TOpenSaveThread.h"

#include "AppGlobals.h"
#include "FileFacts.h"
#include "FileOps.h"
#include "LongPath.h"
#include "RwLocker.h"
#include "SaveLeftovers.h"
#include "SystemFolders.h"
#include "TConstants.h"
#include "TFileData.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

const QString AppIdentifier = QStringLiteral("WexlorTessaro");

struct TOpenSaveThread::Loaded
{
    struct FileGroup
    {
        QString key;
        QStringList files;
        QStringList similar;
        // What the look at each file found, by path: the window shows it as the scan's.
        QHash<QString, FileFacts> facts;
    };
    struct FolderGroup
    {
        QString key;
        QList<DirGroupEntry> entries;
        // What the project records the scan found in each folder; a folder without a record
        // is kept when every folder of its group is chosen.
        QHash<QString, TFileData::FolderContents> contents;
    };
    QList<FileGroup> fileGroups;
    QList<FolderGroup> folderGroups;
    QHash<QString, QStringList> selections;
    QHash<QString, SimilarBasis> bases;
    int files = 0;
    qlonglong size = 0;
};

namespace {

std::atomic<TOpenSaveThread::ReadHook> readHook{nullptr};
std::atomic<TOpenSaveThread::ReadHook> writeHook{nullptr};

enum class Failure { None, Unparsable, Foreign, Cancelled };

// Entries come from a file anyone may have written: only absolute, clean paths are taken, so
// nothing read here can make a later deletion reach somewhere else.
bool isAcceptedPath(const QString& path)
{
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path;
}

// Follows a link as the scan's own lookup does, in `st`; paths of any length. `facts` say what
// the entry itself is (a link as the link it is): one look at anything but a link.
bool lookAt(const QString& path, struct stat& st, FileFacts& facts)
{
    const QByteArray name = QFile::encodeName(path);
    if (LongPath::lstat(name, &st) != 0) {
        facts = {};
        return false;
    }
    facts = FileFacts::fromStat(st);
    return !S_ISLNK(st.st_mode) || LongPath::stat(name, &st) == 0;
}

// What the XML reader is fed. A tag is bounded, since the reader compares every attribute with
// all before it (time with the square of their number); so is a text between tags, since the
// reader holds a text whole: one longer than an item may be is replaced by a mark that names
// its start, so a huge item costs neither memory nor time.
class InputFilter
{
public:
    static constexpr QLatin1StringView markPrefix{"#oversized:"};

    bool accept(const QByteArray& chunk, QByteArray& out)
    {
        out.clear();
        out.reserve(chunk.size());
        for (const char c : chunk) {
            if (inside >= 0) {
                out.append(c);
                if (c == '>')
                    inside = -1;
                else if (++inside > TOpenSaveThread::maxMarkupBytes)
                    return false;
                continue;
            }
            if (c == '<') {
                flushText(out);
                out.append(c);
                inside = 0;
                continue;
            }
            if (skipping)
                continue;
            text.append(c);
            if (text.size() > TOpenSaveThread::maxItemBytes) {
                starts.append(QString::fromUtf8(text.left(160)));
                text.clear();
                skipping = true;
            }
        }
        return true;
    }

    // Passes what is held back once the input has ended.
    void finish(QByteArray& out)
    {
        if (inside < 0)
            flushText(out);
    }

    // The start of the oversized text that `mark` stands for; empty for any other text.
    QString startOf(const QString& mark) const
    {
        if (!mark.startsWith(markPrefix))
            return {};
        bool ok = false;
        const int index = mark.mid(markPrefix.size()).toInt(&ok);
        return ok && index >= 0 && index < starts.size() ? starts.at(index) : QString();
    }

private:
    void flushText(QByteArray& out)
    {
        if (skipping)
            out.append(markPrefix.data(), markPrefix.size())
                .append(QByteArray::number(starts.size() - 1));
        else
            out.append(text);
        text.clear();
        skipping = false;
    }

    qint64 inside = -1;
    QByteArray text; // the text being read, held back until it is known to be short enough
    bool skipping = false;
    QStringList starts;
};

// An image the similar-image comparison decodes, judged by its suffix.
bool isComparedImage(const QString& path)
{
    return isImageFile(path) &&
           !compareExcludedSuffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

// A name XML cannot carry as text (a control character, as in "Icon\r" from another system, or
// a noncharacter) is written as the percent-encoded bytes of its UTF-8, marked so, and read
// back exactly. Other names stay plain, as older readers expect them.
const QString encodedAttribute = QStringLiteral("encoded");
const QString percentForm = QStringLiteral("percent");

bool carriedAsText(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            return false;
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// The text of the element just started: a name or a path. Before any other content.
void writeNameText(QXmlStreamWriter& xml, const QString& name)
{
    if (carriedAsText(name)) {
        xml.writeCharacters(name);
    } else {
        xml.writeAttribute(encodedAttribute, percentForm);
        xml.writeCharacters(QString::fromLatin1(name.toUtf8().toPercentEncoding("/")));
    }
}

// A name of a folder record; size only for a file.
void writeName(QXmlStreamWriter& xml, const QString& element, const QString& name, qint64 size = -1)
{
    xml.writeStartElement(element);
    if (size >= 0)
        xml.writeAttribute(QStringLiteral("size"), QString::number(size));
    writeNameText(xml, name);
    xml.writeEndElement();
}

// The name a percent-encoded text stands for; false when it stands for none. Its bytes are a
// path's: they hold no NUL, and they come back from the name exactly, as the scan takes a name.
bool decodeName(QString* text)
{
    const bool ascii = std::all_of(text->cbegin(), text->cend(), [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() < 0x7F;
    });
    if (!ascii)
        return false;
    const QByteArray bytes = QByteArray::fromPercentEncoding(text->toLatin1());
    const QString name = QFile::decodeName(bytes);
    if (bytes.contains('\0') || QFile::encodeName(name) != bytes)
        return false;
    *text = name;
    return true;
}

} // namespace

TOpenSaveThread::TOpenSaveThread(QObject* parent) : QThread(parent) {}

TOpenSaveThread::~TOpenSaveThread()
{
    // Orders the end of the last run before the members go (see outcomeMutex).
    const std::lock_guard ended(outcomeMutex);
}

bool TOpenSaveThread::isRecordedEntry(const QString& relative)
{
    return !relative.isEmpty() && !QDir::isAbsolutePath(relative) &&
           QDir::cleanPath(relative) == relative && relative != u"." && relative != u".." &&
           !relative.startsWith(QLatin1String("../"));
}

SimilarBasis TOpenSaveThread::basisFor(const QString& similarity, const QString& algorithm,
                                       const SimilarBasis& user, bool methodByScan)
{
    SimilarBasis basis = user;
    bool ok = false;
    const double percent = similarity.toDouble(&ok);
    if (ok && percent > 0 && percent <= 100)
        basis.threshold = std::max(user.threshold, percent / 100);
    // Scores of the two methods mean different things: the project's method is taken only
    // where the user's own scan could have chosen it.
    if (methodByScan && algorithm == u"hash")
        basis.usePHash = true;
    else if (methodByScan && algorithm == u"histogram")
        basis.usePHash = false;
    return basis;
}

bool TOpenSaveThread::openProject(QString filepath)
{
    splog_d(QStringLiteral("Begin open project"));
    if (isRunning()) {
        splog_d(QStringLiteral("Project thread is busy. file=%1").arg(filepath));
        return false;
    }
    openRequested = true;
    saveRequested = false;
    openPath = filepath;
    cancelRequested = false;
    {
        const QMutexLocker writing(&writeMutex);
        storeWritten = false;
    }
    // Even a look at the file could hold the caller on a share that stopped answering: the
    // file is opened, and refused, on the project thread.
    start();
    return true;
}

bool TOpenSaveThread::saveProject(QString filepath, qlonglong count, QString time, bool replace)
{
    if (isRunning()) {
        splog_d(QStringLiteral("Project thread is busy. file=%1").arg(filepath));
        return false;
    }
    saveRequested = true;
    openRequested = false;
    savePath = filepath;
    this->count = count;
    this->time = time;
    replaceTarget = replace;
    saveCancelled = false;
    start();
    return true;
}

void TOpenSaveThread::setReadHook(ReadHook hook)
{
    readHook = hook;
}

void TOpenSaveThread::setWriteHook(ReadHook hook)
{
    writeHook = hook;
}

bool TOpenSaveThread::cancelOpen()
{
    cancelRequested = true;
    const QMutexLocker writing(&writeMutex);
    return storeWritten;
}

void TOpenSaveThread::cancelSave()
{
    saveCancelled = true;
}

TOpenSaveThread::Opened TOpenSaveThread::opened() const
{
    const std::lock_guard lock(outcomeMutex);
    return outcome;
}

bool TOpenSaveThread::mayRead(const QString& path) const
{
    if (const ReadHook hook = readHook.load())
        hook(path);
    return !cancelRequested;
}

void TOpenSaveThread::run()
{
    try {
        if (openRequested) {
            splog_d(QStringLiteral("run()"));
            openDocument();
        } else if (saveRequested) {
            saveDocument();
        }
    } catch (const std::exception& e) {
        failRun(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        failRun(QStringLiteral("unknown error"));
    }
    // The run's last step (see outcomeMutex).
    const std::lock_guard ended(outcomeMutex);
}

void TOpenSaveThread::failRun(const QString& reason)
{
    splog_d(QStringLiteral("Project thread stopped: %1").arg(reason));
    if (openRequested)
        emit openProjectComplated(0, 0, 0);
    else
        emit saveComplated(0);
}

void TOpenSaveThread::failOpen(const QString& line, const QString& reason)
{
    splog_d(line.arg(openPath));
    if (!reason.isEmpty())
        splog_d(QStringLiteral("Project file not read: %1. file=%2").arg(reason, openPath));
    emit openProjectComplated(0, 0, 0);
}

// A project of thousands of missing files would write a line for each: the first few are named,
// the rest counted once the open ends.
void TOpenSaveThread::rejectItem(const QString& text, const QString& reason)
{
    if (++rejected > loggedRejections)
        return;
    splog_d(QStringLiteral("Skipped project item \"%1\": %2. file=%3").arg(text, reason, openPath));
}

void TOpenSaveThread::summariseRejections()
{
    if (outside > 0)
        splog_d(QStringLiteral("Left out %1 project item(s) outside the scanned folders or in "
                               "system folders. file=%2")
                    .arg(outside)
                    .arg(openPath));
    if (rejected > loggedRejections)
        splog_d(QStringLiteral("Skipped %1 project item(s) in all, the first %2 named above. "
                               "file=%3")
                    .arg(rejected)
                    .arg(loggedRejections)
                    .arg(openPath));
}

// A project may come from anyone: what it names counts only inside the folders it says were
// scanned, and never in a folder of the system.
bool TOpenSaveThread::outOfScope(const QString& text, const QString& path)
{
    QString reason;
    if (SystemFolders::holds(path)) {
        reason = QStringLiteral("in a system folder");
    } else if (!scanned.isEmpty() && !insideScanned(path)) {
        reason = QStringLiteral("outside the scanned folders");
    } else {
        return false;
    }
    ++outside;
    rejectItem(text, reason);
    return true;
}

// Where the item really lies: a link along its path cannot bring it inside.
bool TOpenSaveThread::insideScanned(const QString& path) const
{
    const QString entry = withResolvedParent(path);
    return !entry.isEmpty() &&
           std::any_of(scannedReal.cbegin(), scannedReal.cend(), [&entry](const QString& folder) {
               return pathIsSameOrInside(entry, folder);
           });
}

bool TOpenSaveThread::saveDocument()
{
    if (!replaceTarget) {
        struct stat st;
        if (LongPath::lstat(QFile::encodeName(savePath), &st) == 0) {
            splog_d(QStringLiteral("Project not saved: a file of that name exists. file=%1")
                        .arg(savePath));
            emit saveComplated(saveTargetExists);
            return false;
        }
    }
    SaveLeftovers::sweep(QFileInfo(savePath).absolutePath());
    // Settled once the file below is gone, renamed over the target or removed.
    QString temporary;
    const auto settle = qScopeGuard([&temporary] {
        if (!temporary.isEmpty())
            SaveLeftovers::settle(temporary);
    });
    // Written beside the target and renamed over it only when complete, so a failed or
    // cancelled save leaves the previous project as it was.
    QSaveFile file(savePath);
    const auto cancelled = [&] {
        if (!saveCancelled)
            return false;
        file.cancelWriting();
        splog_d(QStringLiteral("Project saving cancelled. file=%1").arg(savePath));
        emit saveComplated(0);
        return true;
    };
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "Failed to WriteOnly.";
        splog_d(QStringLiteral("Failed to WriteOnly! file=%1").arg(savePath));
        emit saveComplated(0);
        return false;
    }
    temporary = SaveLeftovers::add(file.handle());
    if (const ReadHook hook = writeHook.load())
        hook(temporary);
    if (cancelled())
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(AppIdentifier);
    xml.writeAttribute(QStringLiteral("fileCount"), QString::number(count));
    xml.writeAttribute(QStringLiteral("scanTime"), time);
    xml.writeAttribute(QStringLiteral("version"), appVersion);

    TFileData* store = TFileData::instance();
    // Older readers take the first "groups" and pass over the rest.
    if (const QStringList folders = store->scanFolders(); !folders.isEmpty()) {
        xml.writeStartElement(QStringLiteral("folders"));
        for (const QString& folder : folders)
            writeName(xml, QStringLiteral("Folder"), folder);
        xml.writeEndElement();
    }

    xml.writeStartElement(QStringLiteral("groups"));
    const QList<GroupRecord> records = store->groupList();
    QSet<QString> folderKeys;
    {
        RwLocker locker(store->lock, RwLocker::Read);
        for (auto it = store->dirGroups.cbegin(); it != store->dirGroups.cend(); ++it)
            folderKeys.insert(it.key());
    }
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (cancelled())
            return false;
        const GroupRecord& record = records.at(i);
        xml.writeStartElement(QStringLiteral("GroupItem"));
        xml.writeAttribute(QStringLiteral("GroupType"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("GroupFlag"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("key"), record.key);
        const bool folderGroup = folderKeys.contains(record.key);
        if (store->hasSimilarBasis(record.key)) {
            const SimilarBasis basis = store->similarBasis(record.key);
            xml.writeAttribute(QStringLiteral("similarity"),
                               QString::number(basis.threshold * 100, 'g', 6));
            xml.writeAttribute(QStringLiteral("algorithm"), basis.usePHash
                                                                ? QStringLiteral("hash")
                                                                : QStringLiteral("histogram"));
        }
        // Selections hold the files or whole entries; either marks the entry.
        const QStringList chosen = store->selectedFiles(record.key);
        const QSet<QString> selection(chosen.cbegin(), chosen.cend());
        for (const QString& entry : record.items) {
            const bool isSelected = selection.contains(entry) ||
                                    selection.contains(store->entryPath(record.key, entry));
            xml.writeStartElement(QStringLiteral("Item"));
            xml.writeAttribute(QStringLiteral("selected"),
                               isSelected ? QStringLiteral("1") : QStringLiteral("0"));
            // Which items are entries is recorded, never guessed from the disk when read.
            if (!folderGroup)
                xml.writeAttribute(QStringLiteral("similar"),
                                   store->isSimilarEntry(record.key, entry) ? QStringLiteral("1")
                                                                            : QStringLiteral("0"));
            writeNameText(xml, entry);
            xml.writeEndElement();
        }
        emit saveProjectProcess(double(i), double(records.size()));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    writeRecords(xml, records, folderKeys);

    xml.writeEndElement();
    xml.writeEndDocument();
    if (cancelled())
        return false;
    if (xml.hasError() || !file.commit()) {
        splog_d(QStringLiteral("Failed to save project! file=%1. Reason: %2")
                    .arg(savePath, xml.hasError() ? QStringLiteral("the XML could not be written")
                                                  : file.errorString()));
        emit saveComplated(0);
        return false;
    }
    emit saveComplated(1);
    return true;
}

// What the scan found in each folder of a folder group, so that a reopened project takes no
// more of a folder than that. Older readers pass over the element.
void TOpenSaveThread::writeRecords(QXmlStreamWriter& xml, const QList<GroupRecord>& records,
                                   const QSet<QString>& folderKeys)
{
    TFileData* store = TFileData::instance();
    QSet<QString> written;
    for (const GroupRecord& record : records) {
        if (!folderKeys.contains(record.key))
            continue;
        for (const QString& folder : record.items) {
            TFileData::FolderContents contents;
            if (written.contains(folder) || !store->scannedContents(folder, &contents))
                continue;
            if (written.isEmpty())
                xml.writeStartElement(QStringLiteral("scanContents"));
            written.insert(folder);
            xml.writeStartElement(QStringLiteral("FolderContents"));
            writeName(xml, QStringLiteral("Path"), folder);
            QStringList names = contents.keys();
            names.sort();
            for (const QString& name : std::as_const(names)) {
                const qint64 bytes = contents.value(name);
                if (bytes < 0)
                    writeName(xml, QStringLiteral("Link"), name);
                else
                    writeName(xml, QStringLiteral("File"), name, bytes);
            }
            xml.writeEndElement();
        }
    }
    if (!written.isEmpty())
        xml.writeEndElement();
}

bool TOpenSaveThread::openDocument()
{
    const QString cancelledLine = QStringLiteral("Project opening cancelled. file=%1");
    QString reason;
    const int fd = mayRead(openPath) ? FileOps::openRegularFile(openPath, &reason) : -1;
    if (cancelRequested) {
        if (fd >= 0)
            ::close(fd);
        failOpen(cancelledLine, QString());
        return false;
    }
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        qDebug() << "Failed to open XML file.";
        failOpen(QStringLiteral("Failed to open project file! file=%1"), reason);
        return false;
    }
    splog_d(QStringLiteral("file.open success."));

    QList<Group> groups;
    QStringList folders;
    Records records;
    Opened read{openPath, 0, QStringLiteral("00:00:00"), 0};
    Failure failure = Failure::None;
    if (file.size() > maxProjectBytes) {
        reason = QStringLiteral("larger than %1 bytes").arg(maxProjectBytes);
        failure = Failure::Unparsable;
    } else if (!parse(file, groups, folders, records, read, &reason)) {
        failure = cancelRequested    ? Failure::Cancelled
                  : reason.isEmpty() ? Failure::Foreign
                                     : Failure::Unparsable;
    }
    file.close();
    switch (failure) {
    case Failure::None:
        break;
    case Failure::Unparsable:
        qDebug() << "Failed to parse XML content." << reason;
        failOpen(QStringLiteral("Failed to parse XML content! file=%1"), reason);
        return false;
    case Failure::Foreign:
        qDebug() << "Failed to open Project.";
        failOpen(QStringLiteral("Failed to open Project! file=%1"), QString());
        return false;
    case Failure::Cancelled:
        failOpen(cancelledLine, QString());
        return false;
    }
    splog_d(QStringLiteral("doc.setContent success."));

    scanned.clear();
    scannedReal.clear();
    for (const QString& folder : std::as_const(folders)) {
        if (folder.isEmpty())
            continue;
        if (!mayRead(folder)) {
            failOpen(cancelledLine, QString());
            return false;
        }
        // Judged where it really is: a link may lead to a folder of the system.
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (isAcceptedPath(folder) && !SystemFolders::isSystemFolder(folder) && !real.isEmpty() &&
            !SystemFolders::isSystemFolder(real)) {
            scanned.append(folder);
            scannedReal.append(real);
        } else {
            splog_d(QStringLiteral("Skipped scanned folder \"%1\" of the project. file=%2")
                        .arg(folder.left(160), openPath));
        }
    }
    // Named folders of which none is taken leave nothing in scope.
    const bool noScope = !folders.isEmpty() && scanned.isEmpty();
    rejected = 0;
    outside = 0;
    Loaded loaded;
    QSet<QString> usedKeys;
    const int total = int(groups.size());
    for (int i = 0; i < total; ++i) {
        if (cancelRequested) {
            failOpen(cancelledLine, QString());
            return false;
        }
        Group& group = groups[i];
        // A key that is missing, or used by an earlier group of the file, would merge two groups
        // and their selections: such a group is keyed by its first item instead.
        if (group.key.isEmpty() || usedKeys.contains(group.key)) {
            const QString repaired =
                group.items.isEmpty() ? QString() : md5HexUpper(group.items.first().text);
            group.key = usedKeys.contains(repaired) ? QString() : repaired;
        }
        if (group.key.isEmpty()) {
            splog_d(
                QStringLiteral("Skipped a group without a key of its own. file=%1").arg(openPath));
        } else if (noScope) {
            outside += int(group.items.size());
        } else {
            usedKeys.insert(group.key);
            readGroup(group, loaded);
        }
        emit openProjectProcess(double(i), double(total));
    }
    summariseRejections();

    // A folder goes with every other folder of its group only as the files the scan found in
    // it: what the project records. One it records nothing for stays.
    int unrecorded = 0;
    for (Loaded::FolderGroup& group : loaded.folderGroups) {
        for (const DirGroupEntry& entry : std::as_const(group.entries)) {
            if (const auto it = records.contents.constFind(entry.folderPath);
                it != records.contents.cend()) {
                group.contents.insert(entry.folderPath, it.value());
                continue;
            }
            ++unrecorded;
            if (const QString why = records.refused.value(entry.folderPath); !why.isEmpty())
                splog_d(QStringLiteral("Refused what the project records of folder \"%1\": %2. "
                                       "file=%3")
                            .arg(entry.folderPath.left(160), why, openPath));
        }
    }
    if (unrecorded > 0)
        splog_d(QStringLiteral("%1 folder(s) of the project have no record of what the scan "
                               "found in them: they stay when every folder of their group is "
                               "chosen. file=%2")
                    .arg(unrecorded)
                    .arg(openPath));

    {
        // Nothing below looks at a disk: a Stop waits for this block only.
        const QMutexLocker writing(&writeMutex);
        if (cancelRequested) {
            failOpen(cancelledLine, QString());
            return false;
        }
        TFileData* store = TFileData::instance();
        store->setScanFolders(scanned, TFileData::FolderSource::Project);
        for (auto it = loaded.bases.cbegin(); it != loaded.bases.cend(); ++it)
            store->setSimilarBasis(it.key(), it.value());
        for (const Loaded::FileGroup& group : std::as_const(loaded.fileGroups))
            store->addGroup(group.key, group.files, group.similar, group.facts);
        for (const Loaded::FolderGroup& group : std::as_const(loaded.folderGroups))
            store->addDirGroup(group.key, group.entries, group.contents);
        for (auto it = loaded.selections.cbegin(); it != loaded.selections.cend(); ++it)
            store->setSelected(it.key(), it.value());
        storeWritten = true;
    }
    read.leftOut = outside;
    {
        const std::lock_guard lock(outcomeMutex);
        outcome = read;
    }
    emit openProjectComplated(1, loaded.files, loaded.size);
    return true;
}

// Reads the document into groups; on failure answers the reason, none for a file whose root
// element is another.
bool TOpenSaveThread::parse(QIODevice& device, QList<Group>& groups, QStringList& folders,
                            Records& records, Opened& read, QString* reason)
{
    QXmlStreamReader xml;
    InputFilter filter;
    QByteArray filtered;
    int depth = 0;
    int groupsDepth = 0; // of the first "groups" element while inside it
    bool groupsRead = false;
    int groupDepth = 0;
    int itemDepth = 0;
    int foldersDepth = 0; // of the root's first "folders" while inside it
    bool foldersRead = false;
    int folderDepth = 0;
    QString folder;
    Item item;
    // The root's first "scanContents": one record per folder, its path and its entries.
    int recordsDepth = 0;
    bool recordsRead = false;
    int recordDepth = 0;
    int fieldDepth = 0;
    enum class Field { Path, File, Link } field = Field::Path;
    qint64 fieldBytes = -1;
    enum class Form { Plain, Percent, Unknown };
    const auto formOf = [](const QXmlStreamAttributes& attributes) {
        const QStringView form = attributes.value(encodedAttribute);
        return form.isNull() ? Form::Plain : form == percentForm ? Form::Percent : Form::Unknown;
    };
    // The text as written, or false when its form stands for no name.
    const auto decoded = [](Form form, QString* text) {
        return form == Form::Plain || (form == Form::Percent && decodeName(text));
    };
    Form fieldForm = Form::Plain;
    Form itemForm = Form::Plain;
    Form folderForm = Form::Plain;
    QString fieldText;
    struct
    {
        QString path;
        TFileData::FolderContents contents;
        QString problem;
    } record;
    qint64 bytesRead = 0;
    const auto feed = [&]() {
        if (!mayRead(openPath))
            return false;
        const QByteArray chunk = device.read(64 * 1024);
        bytesRead += chunk.size();
        if (bytesRead > maxProjectBytes) {
            *reason = QStringLiteral("larger than %1 bytes").arg(maxProjectBytes);
            return false;
        }
        if (!filter.accept(chunk, filtered)) {
            *reason = QStringLiteral("a tag longer than %1 bytes").arg(maxMarkupBytes);
            return false;
        }
        if (device.atEnd())
            filter.finish(filtered);
        xml.addData(filtered);
        return true;
    };
    if (!feed())
        return false;

    for (;;) {
        if (cancelRequested)
            return false;
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !device.atEnd()) {
            if (!feed())
                return false;
            continue;
        }
        if (xml.hasError()) {
            *reason = QStringLiteral("%1 (line %2, column %3)")
                          .arg(xml.errorString())
                          .arg(xml.lineNumber())
                          .arg(xml.columnNumber());
            return false;
        }
        switch (token) {
        case QXmlStreamReader::EndDocument:
            return true;
        case QXmlStreamReader::DTD:
            *reason = QStringLiteral("a document type declaration");
            return false;
        case QXmlStreamReader::StartElement: {
            if (++depth > maxDepth) {
                *reason = QStringLiteral("elements nested deeper than %1").arg(maxDepth);
                return false;
            }
            const QXmlStreamAttributes attributes = xml.attributes();
            if (depth == 1) {
                qDebug() << "Root element name:" << xml.name();
                if (xml.name() != AppIdentifier) {
                    reason->clear();
                    return false;
                }
                const QStringView fileCount = attributes.value(QStringLiteral("fileCount"));
                read.count = fileCount.isNull() ? 0 : fileCount.toLongLong();
                const QStringView scanTime = attributes.value(QStringLiteral("scanTime"));
                read.time = scanTime.isNull() ? QStringLiteral("00:00:00") : scanTime.toString();
            } else if (!groupsRead && groupsDepth == 0 && xml.name() == u"groups") {
                groupsDepth = depth;
            } else if (groupsDepth > 0 && groupDepth == 0 && xml.name() == u"GroupItem") {
                groupDepth = depth;
                groups.append({attributes.value(QStringLiteral("key")).toString(),
                               {},
                               attributes.value(QStringLiteral("similarity")).toString(),
                               attributes.value(QStringLiteral("algorithm")).toString()});
            } else if (groupDepth > 0 && itemDepth == 0 && xml.name() == u"Item") {
                itemDepth = depth;
                const QStringView similar = attributes.value(QStringLiteral("similar"));
                item = {QString(), attributes.value(QStringLiteral("selected")) == u"1",
                        similar == u"1"   ? Marked::Entry
                        : similar == u"0" ? Marked::File
                                          : Marked::Unknown};
                itemForm = formOf(attributes);
            } else if (depth == 2 && !foldersRead && xml.name() == u"folders") {
                foldersDepth = depth;
            } else if (foldersDepth > 0 && depth == foldersDepth + 1 && xml.name() == u"Folder") {
                folderDepth = depth;
                folder.clear();
                folderForm = formOf(attributes);
            } else if (depth == 2 && !recordsRead && xml.name() == u"scanContents") {
                recordsDepth = depth;
            } else if (recordsDepth > 0 && depth == recordsDepth + 1 &&
                       xml.name() == u"FolderContents") {
                recordDepth = depth;
                record = {};
            } else if (recordDepth > 0 && depth == recordDepth + 1 &&
                       (xml.name() == u"Path" || xml.name() == u"File" || xml.name() == u"Link")) {
                fieldDepth = depth;
                field = xml.name() == u"Path"   ? Field::Path
                        : xml.name() == u"File" ? Field::File
                                                : Field::Link;
                fieldText.clear();
                fieldBytes = -1;
                fieldForm = formOf(attributes);
                if (field == Field::File) {
                    bool ok = false;
                    fieldBytes = attributes.value(QStringLiteral("size")).toLongLong(&ok);
                    if ((!ok || fieldBytes < 0) && record.problem.isEmpty())
                        record.problem = QStringLiteral("a size that is no number of bytes");
                }
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Text split by comments arrives in pieces, each bounded by the filter: the sum is too.
            if (itemDepth > 0 && !item.oversized) {
                item.text += xml.text();
                if (item.text.size() > maxItemBytes) {
                    item.text.truncate(160);
                    item.oversized = true;
                }
            } else if (folderDepth > 0 && folder.size() <= maxItemBytes) {
                folder += xml.text();
            } else if (fieldDepth > 0 && fieldText.size() <= maxItemBytes) {
                fieldText += xml.text();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == itemDepth) {
                if (const QString start = item.oversized ? QString() : filter.startOf(item.text);
                    !start.isEmpty()) {
                    item.text = start;
                    item.oversized = true;
                }
                if (!item.oversized && !decoded(itemForm, &item.text))
                    item.unnamed = true;
                groups.last().items.append(item);
                itemDepth = 0;
            } else if (depth == folderDepth) {
                if (folder.size() <= maxItemBytes && filter.startOf(folder).isEmpty()) {
                    const QString written = folder;
                    // Left out, it still counts as named: the items are not then read as if
                    // the project limited them to no folder.
                    if (decoded(folderForm, &folder)) {
                        folders.append(folder);
                    } else {
                        splog_d(QStringLiteral("Skipped scanned folder \"%1\" of the project: "
                                               "an encoded name that stands for no path. file=%2")
                                    .arg(written.left(160), openPath));
                        folders.append(QString());
                    }
                }
                folderDepth = 0;
            } else if (depth == fieldDepth) {
                fieldDepth = 0;
                if (!record.problem.isEmpty()) {
                    // The record is refused whole; the rest of it is not kept.
                } else if (fieldText.size() > maxItemBytes ||
                           !filter.startOf(fieldText).isEmpty()) {
                    record.problem =
                        QStringLiteral("an entry longer than %1 bytes").arg(maxItemBytes);
                } else if (!decoded(fieldForm, &fieldText)) {
                    record.problem = QStringLiteral("an encoded name that stands for none");
                } else if (field == Field::Path) {
                    if (record.path.isEmpty())
                        record.path = fieldText;
                    else
                        record.problem = QStringLiteral("more than one path");
                } else if (!isRecordedEntry(fieldText)) {
                    record.problem = QStringLiteral("the entry \"%1\", which is not a path inside "
                                                    "the folder")
                                         .arg(fieldText.left(160));
                } else if (++records.entries > maxRecordedEntries) {
                    record.problem = QStringLiteral("more than %1 recorded entries in all")
                                         .arg(maxRecordedEntries);
                } else {
                    record.contents.insert(fieldText, fieldBytes);
                }
            } else if (depth == recordDepth) {
                recordDepth = 0;
                const QString path = record.path;
                if (!isAcceptedPath(path)) {
                    if (!path.isEmpty())
                        records.refused.insert(path, QStringLiteral("not an absolute, clean path"));
                } else if (records.contents.contains(path) || records.refused.contains(path)) {
                    // Two records of one folder: neither can be trusted.
                    records.contents.remove(path);
                    records.refused.insert(path, QStringLiteral("recorded more than once"));
                } else if (!record.problem.isEmpty()) {
                    records.refused.insert(path, record.problem);
                } else {
                    records.contents.insert(path, record.contents);
                }
                record = {};
            } else if (depth == recordsDepth) {
                recordsDepth = 0;
                recordsRead = true;
            } else if (depth == foldersDepth) {
                foldersDepth = 0;
                foldersRead = true;
            } else if (depth == groupDepth) {
                groupDepth = 0;
            } else if (depth == groupsDepth) {
                groupsDepth = 0;
                groupsRead = true;
            }
            --depth;
            break;
        default:
            break;
        }
    }
}

// Takes what is still true on disk: every item a file or folder that exists, each file once,
// no folder among files, all within the project's scope. Which items are similar-image entries
// the project says; one written before it did may have an entry only where its own name leads
// nowhere and the picture it stands for is one the comparison takes, so neither a real file named
// like an entry nor any other file can become one.
void TOpenSaveThread::readGroup(const Group& group, Loaded& loaded)
{
    struct Member
    {
        QString text;
        QString path;
        bool entry = false;
        bool folder = false;
        qint64 bytes = 0;
        bool selected = false;
        FileFacts facts;
    };
    QList<Member> members;
    QSet<QPair<dev_t, ino_t>> seen;
    for (const Item& item : group.items) {
        // A group of thousands of files on a slow share gives way within one file.
        if (!mayRead(item.text))
            return;
        if (item.oversized) {
            rejectItem(item.text + QStringLiteral("…"),
                       QStringLiteral("longer than %1 bytes").arg(maxItemBytes));
            continue;
        }
        if (item.unnamed) {
            rejectItem(item.text.left(160),
                       QStringLiteral("an encoded name that stands for no path"));
            continue;
        }
        if (!isAcceptedPath(item.text)) {
            rejectItem(item.text, QStringLiteral("not an absolute, clean path"));
            continue;
        }
        Member member{item.text, item.text, false, false, 0, item.selected, {}};
        struct stat st;
        const QString plain = stripSimilarSuffix(item.text);
        const bool entryForm = plain != item.text && isAcceptedPath(plain);
        bool asEntry = item.similar == Marked::Entry;
        // Each path is looked at once; what it is stays in the member's facts, which the store
        // records as the scan's look.
        bool looked = false;
        if (item.similar == Marked::Unknown) {
            looked = lookAt(item.text, st, member.facts);
            if (!looked)
                asEntry = entryForm && isComparedImage(plain);
        }
        if (asEntry) {
            if (!entryForm || !isComparedImage(plain) || !lookAt(plain, st, member.facts) ||
                !S_ISREG(st.st_mode)) {
                rejectItem(item.text, QStringLiteral("no picture there"));
                continue;
            }
            member.path = plain;
            member.entry = true;
        } else if (!looked && !lookAt(item.text, st, member.facts)) {
            rejectItem(item.text, QStringLiteral("no file or folder there"));
            continue;
        }
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            rejectItem(item.text, QStringLiteral("neither a file nor a folder"));
            continue;
        }
        if (outOfScope(item.text, member.path))
            continue;
        if (seen.contains({st.st_dev, st.st_ino})) {
            rejectItem(item.text, QStringLiteral("the same file as another item of its group"));
            continue;
        }
        seen.insert({st.st_dev, st.st_ino});
        member.folder = S_ISDIR(st.st_mode);
        member.bytes = member.folder ? QFileInfo(member.path).size() : qint64(st.st_size);
        members.append(member);
    }
    const bool folderGroup =
        !members.isEmpty() &&
        std::all_of(members.cbegin(), members.cend(), [](const Member& m) { return m.folder; });
    if (!folderGroup) {
        members.removeIf([this](const Member& m) {
            if (m.folder)
                rejectItem(m.text, QStringLiteral("a folder in a group of files"));
            return m.folder;
        });
    }
    if (members.size() < 2)
        return;

    QStringList list;
    QStringList similar;
    QStringList chosen;
    QHash<QString, FileFacts> facts;
    qlonglong bytes = 0;
    for (const Member& member : std::as_const(members)) {
        list.append(member.text);
        facts.insert(member.path, member.facts);
        if (member.entry)
            similar.append(member.text);
        if (member.selected)
            chosen.append(member.path);
        bytes += member.bytes;
    }
    if (folderGroup) {
        readFolderGroup(group.key, list, chosen, loaded);
        return;
    }
    if (chosen.size() == members.size()) {
        splog_d(QStringLiteral("Opened a group with every member selected without a selection. "
                               "key=%1 file=%2")
                    .arg(group.key, openPath));
        chosen.clear();
    }
    loaded.files += int(members.size());
    loaded.size += bytes;
    loaded.fileGroups.append({group.key, list, similar, facts});
    if (!chosen.isEmpty())
        loaded.selections.insert(group.key, chosen);
    if (!similar.isEmpty())
        loaded.bases.insert(
            group.key, basisFor(group.similarity, group.algorithm, defaultBasis, methodByScan));
}

// Folders are duplicates again only while their plain files still agree in number and bytes.
void TOpenSaveThread::readFolderGroup(const QString& key, const QStringList& folders,
                                      const QStringList& chosen, Loaded& loaded)
{
    QList<DirGroupEntry> entries;
    QMap<QPair<qint64, int>, int> members;
    for (const QString& folder : folders) {
        if (!mayRead(folder))
            return;
        DirGroupEntry entry{folder, 0, 0};
        folderFileStats(folder, entry.totalSize, entry.fileCount);
        loaded.files += entry.fileCount;
        loaded.size += entry.totalSize;
        ++members[{entry.totalSize, entry.fileCount}];
        entries.append(entry);
    }
    QList<DirGroupEntry> result;
    QStringList selection;
    for (const DirGroupEntry& entry : entries) {
        if (members.value({entry.totalSize, entry.fileCount}) < 2)
            continue;
        result.append(entry);
        if (chosen.contains(entry.folderPath))
            selection.append(entry.folderPath);
    }
    if (result.size() < 2)
        return;
    if (selection.size() == result.size()) {
        splog_d(QStringLiteral("Opened a group with every member selected without a selection. "
                               "key=%1 file=%2")
                    .arg(key, openPath));
        selection.clear();
    }
    loaded.folderGroups.append({key, result, {}});
    if (!selection.isEmpty())
        loaded.selections.insert(key, selection);
}
