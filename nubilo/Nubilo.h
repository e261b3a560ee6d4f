#pragma once

#include <shared_mutex>

#include "CloudFileInfo.h"
#include "NubiloExport.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The one class through which the program uses cloud storage.
class NUBILO_EXPORT Nubilo : public QObject
{
    Q_OBJECT
public:
    // The process-wide facade, created on the first call; null after destroyInstance().
    static Nubilo* instance();
    static void destroyInstance();

    ~Nubilo() override;

    // One property of a file listed in the current scan; invalid for an unknown id or name.
    // Safe on any thread.
    Q_INVOKABLE QVariant getCFP(const QString& id, const QString& propertyName) const;

    // Adds or replaces the record of one listed file, given by field name (the names getCFP
    // answers to; "id" required).
    void putFileRecord(const QVariantMap& fields);

signals:
    void logMessage(QString msg);

private:
    friend void cloudLog(const QString& text);
    // The facade if it exists; never creates it.
    static Nubilo* existing();

    explicit Nubilo(QObject* parent = nullptr);

    // Every file listed in the current scan, by cloud id; readers run on pool threads.
    mutable std::shared_mutex filesLock;
    QHash<QString, CloudFileInfo> filesById;
};
