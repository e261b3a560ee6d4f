/*
 * Defines the program's process-wide names, translators and background picture names, and builds
 * the per-user QSettings. makeUserSettings() first checks the settings file path. When something
 * other than a regular file sits there, it falls back to a file-less INI object and warns once per
 * process. Otherwise it opens the normal user-scope settings of companyName and productName.
 * appDataFolder() gives the same folder as the settings file, without the file name.
 */
#include "AppGlobals.h"

#include "FileOps.h"
#include "TLogger.h"

#include <QDebug>
#include <QStandardPaths>

#include <utility>

const QString companyName = QStringLiteral("Wexlor");
const QString productName = QStringLiteral("Tessaro");
const QString appVersion = QStringLiteral("4.5.0");

QTranslator appTranslator;
QTranslator qtTranslator;

QString noDuplicatesBgImage;
QString noSelectionBgImage;
QString noSelectionLiteBgImage;

std::unique_ptr<QSettings> makeUserSettings()
{
    // QSettings reads its file as it is made: a pipe there would hold the program for ever.
    // Then the values live in memory only, for this run.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QLatin1Char('/') + companyName + QLatin1Char('/') + productName +
                         QStringLiteral(".conf");
    // A missing file passes this test, since QSettings creates it on its first write.
    if (!FileOps::isRegularOrMissing(path)) {
        // std::exchange returns the old value and leaves true behind, so only the first fallback
        // in a run logs; later calls still fall back, silently.
        static bool told = false;
        if (!std::exchange(told, true)) {
            qWarning() << "Settings file is not a regular file; defaults are used:" << path;
            splog_d(QStringLiteral("[Settings]: Not a regular file; defaults are used. file=%1")
                        .arg(path));
        }
        return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
    }
    // On Unix, NativeFormat user-scope settings are kept in the same
    // <config>/companyName/productName.conf that was checked above.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, companyName,
                                       productName);
}

QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + companyName + QLatin1Char('/') + productName;
}
