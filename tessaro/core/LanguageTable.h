#pragma once

#include <QList>
#include <QLocale>
#include <QString>

// The program's languages by their "Language" setting value: the menu name, the code of the
// foundation library's language manager, the folder of the maker's web pages, the translation
// files and the suffix of the localised pictures. Unknown values read as English.
class LanguageTable
{
public:
    struct Entry
    {
        int language = 1;
        QString displayName;   // as the language menu shows it; never translated
        int managerCode = 0;   // the language manager's code
        QString urlFolder;     // "" or "fr/" ...
        QString programFile;   // under ":/translations/language/"
        QString qtFile;        // likewise
        QString pictureSuffix; // "" or "_fr" ...
        QString localeName;    // "" (English: the system's own) or "fr_FR", "pt_PT" ...
    };

    static constexpr int english = 1;

    // The entry of a stored value; English for any value outside 1..7.
    static Entry forLanguage(int language);
    // Whether the value names one of the seven languages.
    static bool isKnown(int language);
    // By the menu name, compared case-sensitively; English when no name matches.
    static Entry forDisplayName(const QString& name, bool* found = nullptr);
    // The seven languages in the order of the language menu.
    static QList<Entry> menuOrder();

    // How numbers, sizes and dates are written in the language (European Portuguese; English
    // as the system writes it when the system speaks English).
    static QLocale locale(int language);
};
