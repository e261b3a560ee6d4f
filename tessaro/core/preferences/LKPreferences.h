#pragma once

#include "LKGenernalPreferences.h"
#include "LKIgnoreListPreferences.h"
#include "LKSelectionPreferences.h"

#include <QHash>
#include <QObject>
#include <QSettings>
#include <QString>

// The process-wide holder of the user's preferences, kept in "preferences.cfg" of the data
// folder. Values change in memory; the file changes only by save().
class LKPreferences : public QObject
{
    Q_OBJECT
public:
    // Creates the holder on the first call (loading the file); any thread. Returns null once
    // destroyInstance() has run.
    static LKPreferences* instance();
    // Saves and deletes the holder; instance() gives null afterwards.
    static void destroyInstance();

    // Loads from `filePath`, or from preferencesFilePath() when it is empty.
    explicit LKPreferences(const QString& filePath = QString());
    ~LKPreferences() override;

    LKGenernalPreferences* general = nullptr;
    LKIgnoreListPreferences* ignoreList = nullptr;
    LKSelectionPreferences* selection = nullptr;
    QString path;

    // Writes to `path` what changed since the file was read or last written here, and nothing
    // else: another running copy's changes to other values stay. False (and a log line) when
    // the file was not written.
    bool save();
    void setGeneral(const LKGenernalPreferences* from);

    // "<data folder>/preferences.cfg", created empty when missing.
    static QString preferencesFilePath();

    static void saveObject(QSettings& settings, const QObject* object, const QString& group);
    // Values outside what the program can use are limited or left at their default, with a
    // log line.
    static void loadObject(QSettings& settings, QObject* object, const QString& group);

private:
    QSettings::Status writeFile();
    // Every stored key ("group/name", the priority map as one key) with the value it is
    // written as.
    QHash<QString, QVariant> storedValues() const;

    // The values as this copy last read or wrote them.
    QHash<QString, QVariant> written;
};
