/*
 * Loads one set of Qt translation files from a folder, one file per language, into a translator
 * that stays installed in the application for the object's whole life. Switching language reloads
 * that translator from the path FilePath builds out of the language name and the optional suffix.
 * A language counts as available when its file exists on disk.
 */
#include "KXLocalization.h"

#include "IKXFileProvider.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

namespace Kolvex {

namespace {
// Each language once.
const int languageCount = 8;

bool fileExists(const std::string& path)
{
    return QFile::exists(QString::fromStdString(path));
}
} // namespace

KXLocalization::KXLocalization(std::string folder, std::string suffix)
    : m_folder(std::move(folder)), m_suffix(std::move(suffix)), m_translator(new QTranslator)
{
    QCoreApplication::installTranslator(m_translator);
}

KXLocalization::~KXLocalization()
{
    // Taken out of the application before it is deleted, so Qt never looks up texts in a freed
    // translator.
    QCoreApplication::removeTranslator(m_translator);
    delete m_translator;
}

std::string KXLocalization::GetLanguageName() const
{
    return LanguageNameFromCode(m_code);
}

void KXLocalization::SetLanguageName(const std::string& name)
{
    SetLanguageCode(LanguageCodeFromName(name));
}

// For a language named German, folder "tr" and suffix "ui" give the file German_ui.qm inside tr;
// with no suffix the file is German.qm.
std::string KXLocalization::FilePath(KXLanguageCode code) const
{
    std::string stem = LanguageNameFromCode(code);
    if (!m_suffix.empty())
        stem += "_" + m_suffix;
    return IKXFileProvider::AppendPathExtension(
        IKXFileProvider::AppendPathComponent(m_folder, stem), "qm");
}

void KXLocalization::SetLanguageCode(KXLanguageCode code)
{
    // The code is stored even when loading fails.
    m_code = code;
    // A missing file empties the translator, so the source texts show.
    (void)m_translator->load(QString::fromStdString(FilePath(code)));
}

// Checks codes 0 to languageCount - 1 and keeps only those whose file exists; unlike
// GetAvailableLanguageNames, no language is listed without its file.
std::vector<KXLanguageCode> KXLocalization::GetAvailableLanguageCodes() const
{
    std::vector<KXLanguageCode> codes;
    for (int code = 0; code < languageCount; ++code) {
        if (fileExists(FilePath(KXLanguageCode(code))))
            codes.push_back(KXLanguageCode(code));
    }
    return codes;
}

std::vector<std::string> KXLocalization::GetAvailableLanguageNames() const
{
    // The English name comes first whether or not its file exists; the codes from 1 up are added
    // only when their files exist.
    std::vector<std::string> names{LanguageNameFromCode(KXLanguageCodeEnglish)};
    for (int code = 1; code < languageCount; ++code) {
        if (fileExists(FilePath(KXLanguageCode(code))))
            names.push_back(LanguageNameFromCode(KXLanguageCode(code)));
    }
    return names;
}

std::string KXLocalization::Translate(const std::string& sourceText,
                                      const std::string& disambiguation) const
{
    return Translate(sourceText, std::string(), disambiguation);
}

// Qt's translate gives an empty string when the loaded file has no entry, which KXLocalizationMgr
// reads as a miss; -1 means no plural form.
std::string KXLocalization::Translate(const std::string& sourceText, const std::string& context,
                                      const std::string& disambiguation) const
{
    return m_translator->translate(context.c_str(), sourceText.c_str(), disambiguation.c_str(), -1)
        .toStdString();
}

} // namespace Kolvex
