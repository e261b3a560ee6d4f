#include "TOpenSaveThread.h"

#include "AppGlobals.h"
#include "TFileData.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>

#include <exception>

const QString AppIdentifier = QStringLiteral("WexlorTessaro");

namespace {

// Entries come from a file anyone may have written: only absolute, clean paths are taken, so
// nothing read here can make a later deletion reach somewhere else.
bool isAcceptedPath(const QString& path)
{
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) == path;
}

// A key that is missing, or used by an earlier group of the file, would merge two groups and
// their selections in the store: such a group gets the key of its first path instead.
QString distinctKey(const QString& key, const QDomNodeList& items, const QSet<QString>& used)
{
    if (!key.isEmpty() && !used.contains(key))
        return key;
    const QString first =
        items.isEmpty() ? QString() : stripSimilarSuffix(items.item(0).toElement().text());
    const QString repaired = first.isEmpty() ? QString() : md5HexUpper(first);
    return used.contains(repaired) ? QString() : repaired;
}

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
    QFile file(filepath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        splog_d(QStringLiteral("Failed to openProject! file=%1").arg(filepath));
        return false;
    }
    file.close();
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
    start();
    return true;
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
        // Selections hold plain paths or whole entries; either marks the entry.
        const QStringList chosen = store->selectedFiles(record.key);
        const QSet<QString> selection(chosen.cbegin(), chosen.cend());
        for (const QString& entry : record.items) {
            const bool isSelected =
                selection.contains(entry) || selection.contains(stripSimilarSuffix(entry));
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
    emit saveComplated(1);
    return true;
}

bool TOpenSaveThread::openDocument()
{
    QFile file(openPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Failed to open XML file.";
        splog_d(QStringLiteral("Failed to open project file! file=%1").arg(openPath));
        emit openProjectComplated(0, 0, 0);
        return false;
    }
    splog_d(QStringLiteral("file.open success."));
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(&file, &error, &line, &column)) {
        qDebug() << "Failed to parse XML content." << error << line << column;
        file.close();
        splog_d(QStringLiteral("Failed to parse XML content! file=%1").arg(openPath));
        emit openProjectComplated(0, 0, 0);
        return false;
    }
    splog_d(QStringLiteral("doc.setContent success."));
    file.close();

    const QDomElement root = document.documentElement();
    qDebug() << "Root element name:" << root.tagName();
    if (root.tagName() != AppIdentifier) {
        qDebug() << "Failed to open Project.";
        splog_d(QStringLiteral("Failed to open Project! file=%1").arg(openPath));
        emit openProjectComplated(0, 0, 0);
        return false;
    }
    count = root.attribute(QStringLiteral("fileCount"), QStringLiteral("0")).toLongLong();
    time = root.attribute(QStringLiteral("scanTime"), QStringLiteral("00:00:00"));

    const QDomNodeList groupElements = root.elementsByTagName(QStringLiteral("groups"));
    if (!groupElements.isEmpty())
        readGroups(groupElements.item(0).toElement());
    emit openProjectComplated(1, files, size);
    return true;
}

void TOpenSaveThread::readGroups(const QDomElement& groupsElement)
{
    TFileData* store = TFileData::instance();
    const QDomNodeList groupItems = groupsElement.elementsByTagName(QStringLiteral("GroupItem"));
    const int total = groupItems.size();
    QSet<QString> usedKeys;
    for (int i = 0; i < total; ++i) {
        const QDomElement groupItem = groupItems.item(i).toElement();
        const QDomNodeList items = groupItem.elementsByTagName(QStringLiteral("Item"));
        const QString key =
            distinctKey(groupItem.attribute(QStringLiteral("key")), items, usedKeys);
        if (key.isEmpty()) {
            splog_d(
                QStringLiteral("Skipped a group without a key of its own. file=%1").arg(openPath));
            emit openProjectProcess(double(i), double(total));
            continue;
        }
        usedKeys.insert(key);

        QStringList list;
        int existing = 0;
        qlonglong bytes = 0;
        bool isFolder = false;
        for (int j = 0; j < items.size(); ++j) {
            const QDomElement item = items.item(j).toElement();
            const QString text = item.text();
            const QString path = stripSimilarSuffix(text);
            const QFileInfo info(path);
            if (!isAcceptedPath(path) || !info.exists())
                continue;
            ++existing;
            bytes += info.size();
            isFolder = info.isDir();
            if (item.attribute(QStringLiteral("selected"), QStringLiteral("0")) ==
                QLatin1String("1"))
                store->setItemSelected(key, path, true);
            list.append(text);
        }

        if (list.size() == 1) {
            store->setSelected(key, {});
        } else if (list.size() >= 2 && !isFolder) {
            files += existing;
            size += bytes;
            store->addGroup(key, list);
        } else if (list.size() >= 2) {
            readFolderGroup(key, list);
        }
        emit openProjectProcess(double(i), double(total));
    }
}

// Folders are duplicates again only while their plain files still agree in number and bytes.
void TOpenSaveThread::readFolderGroup(const QString& key, const QStringList& folders)
{
    QList<DirGroupEntry> entries;
    QMap<QPair<qint64, int>, int> members;
    for (const QString& folder : folders) {
        DirGroupEntry entry{folder, 0, 0};
        folderFileStats(folder, entry.totalSize, entry.fileCount);
        files += entry.fileCount;
        size += entry.totalSize;
        ++members[{entry.totalSize, entry.fileCount}];
        entries.append(entry);
    }
    QList<DirGroupEntry> result;
    for (const DirGroupEntry& entry : entries) {
        if (members.value({entry.totalSize, entry.fileCount}) >= 2)
            result.append(entry);
    }
    if (result.size() >= 2)
        TFileData::instance()->addDirGroup(key, result);
}
