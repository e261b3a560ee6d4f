#pragma once

#include <QSettings>
#include <QString>
#include <QTranslator>
#include <memory>

// Process-wide constants and objects of the program, made before main() runs.
extern const QString companyName;
extern const QString productName;
extern const QString appVersion;

// Without parent; main() installs them after the first loadTranslations().
extern QTranslator appTranslator;
extern QTranslator qtTranslator;

// Localised background picture names under ":/resource/"; empty until loadTranslations().
extern QString noDuplicatesBgImage;
extern QString noSelectionBgImage;
extern QString noSelectionLiteBgImage;

// The user settings of the maker and product. Always built here: a registry-style path passed to
// QSettings on Linux would create a file of that name in the working folder.
std::unique_ptr<QSettings> makeUserSettings();

// <GenericConfigLocation>/Wexlor/Tessaro, without a trailing separator.
QString appDataFolder();
