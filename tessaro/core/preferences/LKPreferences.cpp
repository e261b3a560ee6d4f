#include "LKPreferences.h"

#include "FileOps.h"

#include "AppGlobals.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QMutex>
#include <QSettings>
#include <QVector>

#include <algorithm>
#include <climits>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString commonGroup = QStringLiteral("Common");
const QString duplicateGroup = QStringLiteral("Duplicate_files");
const QString similarGroup = QStringLiteral("Similar_images");
const QString mapGroup = QStringLiteral("map");
const QString mapProperty = QStringLiteral("mapPriority");

QMutex holderMutex;
LKPreferences* holder = nullptr;
bool holderDestroyed = false;

bool isListProperty(const QString& name)
{
    return name == QLatin1String("IgnorePathFile") || name == QLatin1String("IgnoreFileType") ||
           name == QLatin1String("OnlyFileType");
}

// Stored enumeration values carry their type name; these names must be known before a load.
void registerStoredTypes()
{
    qRegisterMetaType<QVector<QString>>("QVector<QString>");
    qRegisterMetaType<LKPriorityMap>("QMap<QString, qint32>");
    qRegisterMetaType<LKSelectionPreferences::LKScanMethod>("LKSelectionPreferences::LKScanMethod");
    qRegisterMetaType<LKSelectionPreferences::LKSelectionHint>(
        "LKSelectionPreferences::LKSelectionHint");
    qRegisterMetaType<LKSelectionPreferences::LKAlgorithmsHint>(
        "LKSelectionPreferences::LKAlgorithmsHint");
    qRegisterMetaType<LKGenernalPreferences::LKScanPriority>(
        "LKGenernalPreferences::LKScanPriority");
    qRegisterMetaType<LKIgnoreListPreferences::LKRemovalMethod>(
        "LKIgnoreListPreferences::LKRemovalMethod");
}

// What the program can work with; a hand-edited or damaged file may hold anything. A measure
// out of range comes to the nearest bound, a choice out of range keeps its default.
struct ValueRange
{
    const char* name;
    qint64 lowest;
    qint64 highest;
    bool clamp;
};

constexpr ValueRange valueRanges[] = {
    {"ThreadCount", 1, 1024, false},   {"RemovealMethod", 0, 2, false},
    {"MaxFileSize", 1, 100000, true},  {"MinFileSize", 0, 10000000, true},
    {"ScanFileType", 0, 1, false},     {"deleteException", 0, 1, false},
    {"scanMethod", 0, 2, false},       {"selectDuplicate", 0, 8, false},
    {"SimilarityValue", 0, 100, true}, {"FeaturesValue", 0, 100, true},
    {"scanPriority", 0, 2, false},     {"selectionHint", 0, 8, false},
    {"algorithmHint", 0, 2, false},    {"imageMinSize", 1, 10, false},
};

const ValueRange* rangeOf(const char* name)
{
    for (const ValueRange& range : valueRanges)
        if (qstrcmp(range.name, name) == 0)
            return &range;
    return nullptr;
}

// The number a stored value holds: integer text, or real-number text truncated and held
// within 64 bits. False when it holds none (an enumerator's name, for one).
bool storedNumber(const QVariant& value, qint64& number)
{
    bool ok = false;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed();
        number = text.toLongLong(&ok);
        if (ok)
            return true;
        const double real = text.toDouble(&ok);
        if (!ok || std::isnan(real))
            return false;
        number = real >= 9.2e18 ? LLONG_MAX : real <= -9.2e18 ? LLONG_MIN : qint64(real);
        return true;
    }
    number = value.toLongLong(&ok);
    return ok;
}

// Every key an object is stored under ("group/name"; the priority map as the one key "map")
// with the value written for it.
void collectStored(const QObject* object, const QString& group, QHash<QString, QVariant>& values)
{
    registerStoredTypes();
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const char* name = meta->property(i).name();
        const QVariant value = object->property(name);
        const QString key = QString::fromLatin1(name);
        if (isListProperty(key))
            values.insert(group + QLatin1Char('/') + key, value.toStringList());
        else if (key == mapProperty)
            values.insert(mapGroup, value);
        else if (value.isValid())
            values.insert(group + QLatin1Char('/') + key, value);
    }
}

// The priority map is a group of its own: number = folder.
void writeStored(QSettings& settings, const QString& key, const QVariant& value)
{
    if (key != mapGroup) {
        settings.setValue(key, value);
        return;
    }
    settings.remove(mapGroup);
    const LKPriorityMap map = value.value<LKPriorityMap>();
    if (map.isEmpty())
        return;
    settings.beginGroup(mapGroup);
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        settings.setValue(QString::number(it.value()), it.key());
    settings.endGroup();
}

} // namespace

LKPreferences* LKPreferences::instance()
{
    QMutexLocker locker(&holderMutex);
    if (!holder && !holderDestroyed)
        holder = new LKPreferences();
    return holder;
}

void LKPreferences::destroyInstance()
{
    LKPreferences* old = nullptr;
    {
        QMutexLocker locker(&holderMutex);
        old = holder;
        holder = nullptr;
        holderDestroyed = true;
    }
    delete old;
}

LKPreferences::LKPreferences(const QString& filePath)
    : general(new LKGenernalPreferences), ignoreList(new LKIgnoreListPreferences),
      selection(new LKSelectionPreferences),
      path(filePath.isEmpty() ? preferencesFilePath() : filePath)
{
    const auto unreadable = [this] {
        splog_d(QStringLiteral("[LKPreferences]: Cannot read the preferences file; defaults are "
                               "used. file=%1")
                    .arg(path));
    };
    // Never opened unless a regular file: a pipe there would hold start-up for ever.
    if (!FileOps::isRegularOrMissing(path)) {
        unreadable();
        written = storedValues();
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    loadObject(settings, ignoreList, commonGroup);
    loadObject(settings, selection, duplicateGroup);
    loadObject(settings, general, similarGroup);
    written = storedValues();
    if (settings.status() == QSettings::AccessError)
        unreadable();
    else if (settings.status() == QSettings::FormatError)
        splog_d(QStringLiteral("[LKPreferences]: The preferences file is damaged; what cannot be "
                               "read keeps its default. file=%1")
                    .arg(path));
}

LKPreferences::~LKPreferences()
{
    save();
    qDebug() << "~LKPreferences()";
    delete general;
    delete ignoreList;
    delete selection;
}

bool LKPreferences::save()
{
    // The deletion marker relies on this write: make it now and say when it failed.
    QSettings::Status status = writeFile();
    // Writing reads the old file first, and the first error is the one reported: a damaged
    // file hides how the write went. The write leaves a clean file, so one more tells.
    if (status == QSettings::FormatError)
        status = writeFile();
    if (status != QSettings::NoError) {
        splog_d(QStringLiteral("[LKPreferences]: Failed to save preferences. file=%1, status=%2")
                    .arg(path)
                    .arg(static_cast<int>(status)));
        return false;
    }
    return true;
}

QSettings::Status LKPreferences::writeFile()
{
    if (!FileOps::isRegularOrMissing(path))
        return QSettings::AccessError;
    // Two copies of the program may run at once, and each saves at exit: what one did not
    // change must not undo what the other did. The file is read again under its lock when
    // synced, so the keys not set here keep what is on disk now.
    const QHash<QString, QVariant> now = storedValues();
    QSettings settings(path, QSettings::IniFormat);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // A key the file lacks is written too, so that the file names every value.
        const auto before = written.constFind(it.key());
        const bool present = it.key() == mapGroup ? settings.childGroups().contains(mapGroup)
                                                  : settings.contains(it.key());
        if (before == written.cend() || *before != *it || !present)
            writeStored(settings, it.key(), *it);
    }
    settings.sync();
    if (settings.status() == QSettings::NoError)
        written = now;
    return settings.status();
}

QHash<QString, QVariant> LKPreferences::storedValues() const
{
    QHash<QString, QVariant> values;
    collectStored(ignoreList, commonGroup, values);
    collectStored(selection, duplicateGroup, values);
    collectStored(general, similarGroup, values);
    return values;
}

void LKPreferences::setGeneral(const LKGenernalPreferences* from)
{
    general->assignFrom(from);
}

QString LKPreferences::preferencesFilePath()
{
    const QString folder = appDataFolder() + QLatin1Char('/');
    QDir().mkpath(folder);
    QString filePath = folder + QStringLiteral("preferences.cfg");
    // Something that is no file stays where it is and is refused by the loader: opening a pipe
    // for writing would wait for a reader for ever. Non-blocking all the same, should one
    // appear between the look and the open.
    if (!FileOps::isRegularOrMissing(filePath))
        return filePath;
    const int probe = ::open(QFile::encodeName(filePath).constData(),
                             O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (probe >= 0) {
        ::close(probe);
        return filePath;
    }
    QString fallback = filePath;
    if (fallbackFolderOnOtherDrive(fallback, productName))
        filePath = fallback + QStringLiteral("/preferences.cfg");
    return filePath;
}

void LKPreferences::saveObject(QSettings& settings, const QObject* object, const QString& group)
{
    QHash<QString, QVariant> values;
    collectStored(object, group, values);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        writeStored(settings, it.key(), *it);
}

void LKPreferences::loadObject(QSettings& settings, QObject* object, const QString& group)
{
    registerStoredTypes();
    const QMetaObject* meta = object->metaObject();

    settings.beginGroup(group);
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QString name = QString::fromLatin1(property.name());
        if (isListProperty(name)) {
            object->setProperty(property.name(), settings.value(name).toStringList());
            continue;
        }
        if (name == mapProperty)
            continue;
        QVariant value = settings.value(name);
        if (!value.isValid())
            continue;
        const bool isInt = property.metaType().id() == QMetaType::Int;
        qint64 number = 0;
        const bool numeric = storedNumber(value, number);
        const ValueRange* range = rangeOf(property.name());
        const int type = property.metaType().id();
        const bool isNumber = isInt || type == QMetaType::ULongLong ||
                              type == QMetaType::LongLong || type == QMetaType::Float ||
                              type == QMetaType::Double;
        // An enumerator may be stored by its name; a number never is.
        if (range && isNumber && !numeric) {
            splog_d(QStringLiteral("[LKPreferences]: Value is no number, default kept. "
                                   "key=%1/%2, value=%3")
                        .arg(group, name, value.toString()));
            continue;
        }
        if (range && (numeric || isInt)) {
            if (number < range->lowest || number > range->highest) {
                if (!range->clamp) {
                    splog_d(QStringLiteral("[LKPreferences]: Value out of range, default kept. "
                                           "key=%1/%2, value=%3")
                                .arg(group, name, value.toString()));
                    continue;
                }
                const qint64 bounded = qBound(range->lowest, number, range->highest);
                splog_d(QStringLiteral("[LKPreferences]: Value out of range, limited. key=%1/%2, "
                                       "value=%3, now=%4")
                            .arg(group, name, value.toString())
                            .arg(bounded));
                number = bounded;
            }
            value = property.metaType().id() == QMetaType::ULongLong ? QVariant(qulonglong(number))
                                                                     : QVariant(int(number));
        } else if (isInt) {
            // Text that is not a number gives 0.
            value = int(std::clamp<qint64>(number, INT_MIN, INT_MAX));
        }
        // A value that does not convert to the property's type leaves it as it was.
        object->setProperty(property.name(), value);
    }
    settings.endGroup();

    if (group != duplicateGroup)
        return;
    LKPriorityMap map;
    settings.beginGroup(mapGroup);
    const QStringList numbers = settings.childKeys();
    for (const QString& number : numbers)
        map.insert(settings.value(number).toString(), number.toInt());
    settings.endGroup();
    object->setProperty(mapProperty.toLatin1().constData(), QVariant::fromValue(map));
}
