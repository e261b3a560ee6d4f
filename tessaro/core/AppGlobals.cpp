#include "AppGlobals.h"

#include <QStandardPaths>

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
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, companyName,
                                       productName);
}

QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + companyName + QLatin1Char('/') + productName;
}
