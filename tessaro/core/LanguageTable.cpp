/*
 * Builds the seven language entries once, in a function-local static list indexed by the setting
 * value minus one. Every lookup goes through forLanguage, which falls back to English, so each
 * method returns a valid entry.
 */
#include "LanguageTable.h"

namespace {

// File names come from the tag: tag "fr" gives "tessaro-win_fr.qm", "qt_fr.qm" and the picture
// suffix "_fr". English has its own program file and no picture suffix.
LanguageTable::Entry make(int language, const char* name, int code, const char* tag,
                          const char* urlFolder, const char* localeName)
{
    LanguageTable::Entry entry;
    entry.language = language;
    entry.displayName = QString::fromUtf8(name);
    entry.managerCode = code;
    entry.urlFolder = QLatin1String(urlFolder);
    entry.localeName = QLatin1String(localeName);
    const QString t = QLatin1String(tag);
    entry.programFile = language == LanguageTable::english
                            ? QStringLiteral("tessaro_en.qm")
                            : QStringLiteral("tessaro-win_%1.qm").arg(t);
    entry.qtFile = QStringLiteral("qt_%1.qm").arg(t);
    if (language != LanguageTable::english)
        entry.pictureSuffix = QLatin1Char('_') + t;
    return entry;
}

// Indexed by the setting's value; the Japanese web folder differs from its file tag.
const QList<LanguageTable::Entry>& table()
{
    static const QList<LanguageTable::Entry> entries = {
        make(1, "English", 0, "en", "", ""),           make(2, "Français", 2, "fr", "fr/", "fr_FR"),
        make(3, "Português", 6, "pt", "pt/", "pt_PT"), make(4, "Italiano", 4, "it", "it/", "it_IT"),
        make(5, "Deutsch", 3, "de", "de/", "de_DE"),   make(6, "Español", 5, "es", "es/", "es_ES"),
        make(7, "日本語", 1, "ja", "jp/", "ja_JP"),
    };
    return entries;
}

} // namespace

bool LanguageTable::isKnown(int language)
{
    // With seven entries, only values 1 to 7 are known; 0, negative values and 8 are not.
    return language >= 1 && language <= int(table().size());
}

LanguageTable::Entry LanguageTable::forLanguage(int language)
{
    // Value 3 reads index 2 (Português); an unknown value reads index 0, which is English.
    return table().at(isKnown(language) ? language - 1 : english - 1);
}

LanguageTable::Entry LanguageTable::forDisplayName(const QString& name, bool* found)
{
    for (const Entry& entry : table()) {
        // The first exact match wins; "english" does not match "English".
        if (entry.displayName == name) {
            if (found)
                *found = true;
            return entry;
        }
    }
    if (found)
        *found = false;
    return forLanguage(english);
}

QList<LanguageTable::Entry> LanguageTable::menuOrder()
{
    QList<Entry> entries;
    // This order sorts the menu names alphabetically: Deutsch, English, Español, Français,
    // Italiano, Português, and Japanese last.
    for (const int language : {5, 1, 6, 2, 4, 3, 7})
        entries.append(forLanguage(language));
    return entries;
}

QLocale LanguageTable::locale(int language)
{
    // Only English has an empty locale name, so only English reaches the system check below.
    if (const QString name = forLanguage(language).localeName; !name.isEmpty())
        return QLocale(name);
    const QLocale system = QLocale::system();
    // An English-speaking system keeps its own formats, for example British dates; any other
    // system gets US English.
    return system.language() == QLocale::English ? system
                                                 : QLocale(QLocale::English, QLocale::UnitedStates);
}
