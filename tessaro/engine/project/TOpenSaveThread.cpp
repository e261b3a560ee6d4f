#include "TOpenSaveThread.h"

#include "AppGlobals.h"
#include "FileOps.h"
#include "TFileData.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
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
    };
    QList<FileGroup> fileGroups;
    QList<QPair<QString, QList<DirGroupEntry>>> folderGroups;
    QHash<QString, QStringList> selections;
    int files = 0;
    qlonglong size = 0;
};

namespace {

enum class Failure { None, Unparsable, Foreign, Cancelled };

// Entries come from a file anyone may have written: only absolute, clean paths are taken, so
// nothing read here can make a later deletion reach somewhere else.
bool isAcceptedPath(const QString& path)
{
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path;
}

bool statPath(const QString& path, struct stat& st)
{
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// Keeps the reader from ever holding one huge tag: it compares every attribute with all
// before it, so a tag of many attributes costs time with the square of their number.
class MarkupLimit
{
public:
    bool accept(const QByteArray& chunk)
    {
        for (const char c : chunk) {
            if (inside < 0) {
                if (c == '<')
                    inside = 0;
            } else if (c == '>') {
                inside = -1;
            } else if (++inside > TOpenSaveThread::maxMarkupBytes) {
                return false;
            }
        }
        return true;
    }

private:
    qint64 inside = -1;
};

} // namespace

TOpenSaveThread::TOpenSaveThread(QObject* parent) : QThread(parent) {}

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
    files = 0;
    size = 0;
    // Tested without blocking: a pipe named like a project would hold the caller for ever.
    QString reason;
    const int fd = FileOps::openRegularFile(filepath, &reason);
    if (fd < 0) {
        splog_d(QStringLiteral("Failed to openProject! file=%1").arg(filepath));
        splog_d(QStringLiteral("Project file not opened: %1. file=%2").arg(reason, filepath));
        return false;
    }
    ::close(fd);
    cancelRequested = false;
    start();
    return true;
}

bool TOpenSaveThread::saveProject(QString filepath, qlonglong count, QString time)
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
    saveSucceeded = false;
    start();
    return true;
}

void TOpenSaveThread::cancelOpen()
{
    cancelRequested = true;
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

void TOpenSaveThread::rejectItem(const QString& text, const QString& reason)
{
    splog_d(QStringLiteral("Skipped project item \"%1\": %2. file=%3").arg(text, reason, openPath));
}

bool TOpenSaveThread::saveDocument()
{
    // Written beside the target and renamed over it only when complete, so a failed save
    // leaves the previous project as it was.
    QSaveFile file(savePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "Failed to WriteOnly.";
        splog_d(QStringLiteral("Failed to WriteOnly! file=%1").arg(savePath));
        emit saveComplated(0);
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(AppIdentifier);
    xml.writeAttribute(QStringLiteral("fileCount"), QString::number(count));
    xml.writeAttribute(QStringLiteral("scanTime"), time);
    xml.writeAttribute(QStringLiteral("version"), appVersion);

    xml.writeStartElement(QStringLiteral("groups"));
    TFileData* store = TFileData::instance();
    const QList<GroupRecord> records = store->groupList();
    for (qsizetype i = 0; i < records.size(); ++i) {
        const GroupRecord& record = records.at(i);
        xml.writeStartElement(QStringLiteral("GroupItem"));
        xml.writeAttribute(QStringLiteral("GroupType"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("GroupFlag"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("key"), record.key);
        // Selections hold the files or whole entries; either marks the entry.
        const QStringList chosen = store->selectedFiles(record.key);
        const QSet<QString> selection(chosen.cbegin(), chosen.cend());
        for (const QString& entry : record.items) {
            const bool isSelected = selection.contains(entry) ||
                                    selection.contains(store->entryPath(record.key, entry));
            xml.writeStartElement(QStringLiteral("Item"));
            xml.writeAttribute(QStringLiteral("selected"),
                               isSelected ? QStringLiteral("1") : QStringLiteral("0"));
            xml.writeCharacters(entry);
            xml.writeEndElement();
        }
        emit saveProjectProcess(double(i), double(records.size()));
        xml.writeEndElement();
    }
    xml.writeEndElement();

    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !file.commit()) {
        splog_d(QStringLiteral("Failed to save project! file=%1. Reason: %2")
                    .arg(savePath, xml.hasError() ? QStringLiteral("the XML could not be written")
                                                  : file.errorString()));
        emit saveComplated(0);
        return false;
    }
    saveSucceeded = true;
    emit saveComplated(1);
    return true;
}

bool TOpenSaveThread::openDocument()
{
    QString reason;
    const int fd = FileOps::openRegularFile(openPath, &reason);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        qDebug() << "Failed to open XML file.";
        failOpen(QStringLiteral("Failed to open project file! file=%1"), reason);
        return false;
    }
    splog_d(QStringLiteral("file.open success."));

    QList<Group> groups;
    Failure failure = Failure::None;
    if (file.size() > maxProjectBytes) {
        reason = QStringLiteral("larger than %1 bytes").arg(maxProjectBytes);
        failure = Failure::Unparsable;
    } else if (!parse(file, groups, &reason)) {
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
        failOpen(QStringLiteral("Project opening cancelled. file=%1"), QString());
        return false;
    }
    splog_d(QStringLiteral("doc.setContent success."));

    Loaded loaded;
    QSet<QString> usedKeys;
    const int total = int(groups.size());
    for (int i = 0; i < total; ++i) {
        if (cancelRequested) {
            failOpen(QStringLiteral("Project opening cancelled. file=%1"), QString());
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
        } else {
            usedKeys.insert(group.key);
            readGroup(group, loaded);
        }
        emit openProjectProcess(double(i), double(total));
    }
    if (cancelRequested) {
        failOpen(QStringLiteral("Project opening cancelled. file=%1"), QString());
        return false;
    }

    TFileData* store = TFileData::instance();
    for (const Loaded::FileGroup& group : std::as_const(loaded.fileGroups))
        store->addGroup(group.key, group.files, group.similar);
    for (const auto& [key, entries] : std::as_const(loaded.folderGroups))
        store->addDirGroup(key, entries);
    for (auto it = loaded.selections.cbegin(); it != loaded.selections.cend(); ++it)
        store->setSelected(it.key(), it.value());
    files = loaded.files;
    size = loaded.size;
    emit openProjectComplated(1, files, size);
    return true;
}

// Reads the document into groups; on failure answers the reason, none for a file whose root
// element is another.
bool TOpenSaveThread::parse(QIODevice& device, QList<Group>& groups, QString* reason)
{
    QXmlStreamReader xml;
    MarkupLimit markup;
    qint64 read = 0;
    int depth = 0;
    int groupsDepth = 0; // of the first "groups" element while inside it
    bool groupsRead = false;
    int groupDepth = 0;
    int itemDepth = 0;
    Item item;
    const auto feed = [&]() {
        const QByteArray chunk = device.read(64 * 1024);
        read += chunk.size();
        if (read > maxProjectBytes) {
            *reason = QStringLiteral("larger than %1 bytes").arg(maxProjectBytes);
            return false;
        }
        if (!markup.accept(chunk)) {
            *reason = QStringLiteral("a tag longer than %1 bytes").arg(maxMarkupBytes);
            return false;
        }
        xml.addData(chunk);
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
                count = fileCount.isNull() ? 0 : fileCount.toLongLong();
                const QStringView scanTime = attributes.value(QStringLiteral("scanTime"));
                time = scanTime.isNull() ? QStringLiteral("00:00:00") : scanTime.toString();
            } else if (!groupsRead && groupsDepth == 0 && xml.name() == u"groups") {
                groupsDepth = depth;
            } else if (groupsDepth > 0 && groupDepth == 0 && xml.name() == u"GroupItem") {
                groupDepth = depth;
                groups.append({attributes.value(QStringLiteral("key")).toString(), {}});
            } else if (groupDepth > 0 && itemDepth == 0 && xml.name() == u"Item") {
                itemDepth = depth;
                item = {QString(), attributes.value(QStringLiteral("selected")) == u"1"};
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (itemDepth > 0)
                item.text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            if (depth == itemDepth) {
                groups.last().items.append(item);
                itemDepth = 0;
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
// no folder among files. Old projects name no entries; a similar-image entry is an item whose
// own name leads nowhere while the file before its marker exists, so a real file named like an
// entry stays itself.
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
    };
    QList<Member> members;
    QSet<QPair<dev_t, ino_t>> seen;
    for (const Item& item : group.items) {
        if (!isAcceptedPath(item.text)) {
            rejectItem(item.text, QStringLiteral("not an absolute, clean path"));
            continue;
        }
        Member member{item.text, item.text, false, false, 0, item.selected};
        struct stat st;
        if (!statPath(item.text, st)) {
            const QString plain = stripSimilarSuffix(item.text);
            if (plain == item.text || !isAcceptedPath(plain) || !statPath(plain, st) ||
                !S_ISREG(st.st_mode)) {
                rejectItem(item.text, QStringLiteral("no file or folder there"));
                continue;
            }
            member.path = plain;
            member.entry = true;
        }
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            rejectItem(item.text, QStringLiteral("neither a file nor a folder"));
            continue;
        }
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
    qlonglong bytes = 0;
    for (const Member& member : std::as_const(members)) {
        list.append(member.text);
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
    loaded.fileGroups.append({group.key, list, similar});
    if (!chosen.isEmpty())
        loaded.selections.insert(group.key, chosen);
}

// Folders are duplicates again only while their plain files still agree in number and bytes.
void TOpenSaveThread::readFolderGroup(const QString& key, const QStringList& folders,
                                      const QStringList& chosen, Loaded& loaded)
{
    QList<DirGroupEntry> entries;
    QMap<QPair<qint64, int>, int> members;
    for (const QString& folder : folders) {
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
    loaded.folderGroups.append({key, result});
    if (!selection.isEmpty())
        loaded.selections.insert(key, selection);
}
