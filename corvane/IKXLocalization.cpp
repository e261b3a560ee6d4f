/*
 * Maps language codes to and from their display names through one table, and makes the concrete
 * localization object. The table order must match KXLanguageCode, because the code is used
 * directly as the index.
 */
#include "IKXLocalization.h"

#include "KXLocalization.h"

namespace Kolvex {

namespace {
const char* const languageNames[] = {"English",  "日本語",  "Français",  "Deutsch",
                                     "Italiano", "Español", "Português", "中文"};
} // namespace

std::shared_ptr<IKXLocalization> IKXLocalization::MallocLocalization(const std::string& folder,
                                                                     const std::string& suffix)
{
    return std::make_shared<KXLocalization>(folder, suffix);
}

std::string IKXLocalization::LanguageNameFromCode(KXLanguageCode code)
{
    const int index = static_cast<int>(code);
    // Codes outside 0 to 7, for example a cast 9 or -1, fall back to "English".
    return index >= 0 && index < 8 ? languageNames[index] : languageNames[0];
}

KXLanguageCode IKXLocalization::LanguageCodeFromName(const std::string& name)
{
    for (int index = 0; index < 8; ++index) {
        if (name == languageNames[index])
            return KXLanguageCode(index);
    }
    return KXLanguageCodeEnglish;
}

} // namespace Kolvex
