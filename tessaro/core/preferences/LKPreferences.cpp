#include "LKPreferences.h"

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
    QSettings settings(path, QSettings::IniFormat);
    loadObject(settings, ignoreList, commonGroup);
    loadObject(settings, selection, duplicateGroup);
    loadObject(settings, general, similarGroup);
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
    QSettings settings(path, QSettings::IniFormat);
    saveObject(settings, ignoreList, commonGroup);
    saveObject(settings, selection, duplicateGroup);
    saveObject(settings, general, similarGroup);
    // The deletion marker relies on this write: make it now and say when it failed.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        splog_d(QStringLiteral("[LKPreferences]: Failed to save preferences. file=%1, status=%2")
                    .arg(path)
                    .arg(static_cast<int>(settings.status())));
        return false;
    }
    return true;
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
    QFile probe(filePath);
    if (probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
        probe.close();
        return filePath;
    }
    QString fallback = filePath;
    if (fallbackFolderOnOtherDrive(fallback, productName))
        filePath = fallback + QStringLiteral("/preferences.cfg");
    return filePath;
}

void LKPreferences::saveObject(QSettings& settings, const QObject* object, const QString& group)
{
    registerStoredTypes();
    const QMetaObject* meta = object->metaObject();
    bool hasMap = false;
    LKPriorityMap map;

    settings.beginGroup(group);
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta->property(i).name());
        const QVariant value = object->property(meta->property(i).name());
        if (isListProperty(name)) {
            settings.setValue(name, value.toStringList());
        } else if (name == mapProperty) {
            hasMap = true;
            map = value.value<LKPriorityMap>();
        } else if (value.isValid()) {
            settings.setValue(name, value);
        }
    }
    settings.endGroup();

    if (!hasMap)
        return;
    settings.remove(mapGroup);
    if (map.isEmpty())
        return;
    settings.beginGroup(mapGroup);
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        settings.setValue(QString::number(it.value()), it.key());
    settings.endGroup();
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
        if (property.metaType().id() == QMetaType::Int)
            value = value.toInt();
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
