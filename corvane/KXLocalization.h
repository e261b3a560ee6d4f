/*
 * Declares one translation set that owns a Qt translator, installs it on construction and removes
 * it on destruction; copying is disabled, so two objects never remove and delete the same
 * translator.
 */
#pragma once

#include "IKXLocalization.h"

class QTranslator;

namespace Kolvex {

class KXLocalization final : public IKXLocalization
{
public:
    KXLocalization(std::string folder, std::string suffix);
    // Takes the translator out of the application again.
    ~KXLocalization();
    KXLocalization(const KXLocalization&) = delete;
    KXLocalization& operator=(const KXLocalization&) = delete;

    std::string GetDirectory() const override { return m_folder; }
    KXLanguageCode GetLanguageCode() const override { return m_code; }
    std::string GetLanguageName() const override;
    void SetLanguageName(const std::string& name) override;
    void SetLanguageCode(KXLanguageCode code) override;
    std::vector<KXLanguageCode> GetAvailableLanguageCodes() const override;
    std::vector<std::string> GetAvailableLanguageNames() const override;
    std::string Translate(const std::string& sourceText,
                          const std::string& disambiguation) const override;
    std::string Translate(const std::string& sourceText, const std::string& context,
                          const std::string& disambiguation) const override;

    // The path of a language's .qm file: the folder, then the language name, then an underscore
    // and the suffix when one is set.
    std::string FilePath(KXLanguageCode code) const;

private:
    std::string m_folder;
    std::string m_suffix;
    // English until a language is set; the new translator starts empty, so source texts show.
    KXLanguageCode m_code = KXLanguageCodeEnglish;
    // Owned by this object and deleted in the destructor.
    QTranslator* m_translator;
};

} // namespace Kolvex
