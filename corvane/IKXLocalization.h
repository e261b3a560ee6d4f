#pragma once

#include "CorvaneExport.h"

#include <memory>
#include <string>
#include <vector>

namespace Kolvex {

// The interface languages. Any other value is named "English" and loads the English files.
enum KXLanguageCode : int {
    KXLanguageCodeEnglish = 0,
    KXLanguageCodeJapanese = 1,
    KXLanguageCodeFrench = 2,
    KXLanguageCodeGerman = 3,
    KXLanguageCodeItalian = 4,
    KXLanguageCodeSpanish = 5,
    KXLanguageCodePortuguese = 6,
    KXLanguageCodeChinese = 7,
};

// One translation domain: the ".qm" files "<language name>[_<suffix>].qm" of one folder (a
// Qt resource folder too). Its translator is installed into the application when it is made.
class CORVANE_EXPORT IKXLocalization
{
public:
    virtual std::string GetDirectory() const = 0;
    virtual KXLanguageCode GetLanguageCode() const = 0;
    virtual std::string GetLanguageName() const = 0;
    virtual void SetLanguageName(const std::string& name) = 0;
    // Loads the file of that language; a missing file leaves the texts untranslated.
    virtual void SetLanguageCode(KXLanguageCode code) = 0;
    virtual std::vector<KXLanguageCode> GetAvailableLanguageCodes() const = 0;
    // "English" first, then the name of every other language that has a file.
    virtual std::vector<std::string> GetAvailableLanguageNames() const = 0;
    // "" when the text has no translation.
    virtual std::string Translate(const std::string& sourceText,
                                  const std::string& disambiguation) const = 0;
    virtual std::string Translate(const std::string& sourceText, const std::string& context,
                                  const std::string& disambiguation) const = 0;

    static std::shared_ptr<IKXLocalization> MallocLocalization(const std::string& folder,
                                                               const std::string& suffix);
    static std::string LanguageNameFromCode(KXLanguageCode code);
    // Byte for byte; any other text gives English.
    static KXLanguageCode LanguageCodeFromName(const std::string& name);
};

} // namespace Kolvex
