/*
 * Keeps the current language in the application settings and drives a list of translation sets
 * from it. A language change notifies observers, switches every set, saves the new code and
 * notifies again, so observers see the old code first and the new code second. Translation asks
 * each set in the order it was added and takes the first non-empty answer, falling back to the
 * source text. Lists of available languages are merged across all sets.
 */
#include "KXLocalizationMgr.h"

#include "IKXAppSettings.h"

#include <algorithm>
#include <set>

namespace Kolvex {

namespace {
// The settings key under which the language code is stored as an integer.
const char* const codeKey = "KXLocalizationCodeMgrKey";

// The first list as it is; every later one merged in, sorted and without repeats.
template <typename T>
std::vector<T> mergeLists(const std::vector<std::shared_ptr<IKXLocalization>>& sets,
                          std::vector<T> (IKXLocalization::*list)() const)
{
    std::vector<T> result;
    for (const auto& set : sets) {
        std::vector<T> own = ((*set).*list)();
        // An empty result takes the next list as it is, so one set's list keeps its own order and
        // repeats. For example, {3,1} followed by {1,2} gives {1,2,3}.
        if (result.empty()) {
            result = std::move(own);
            continue;
        }
        std::set<T> merged(result.begin(), result.end());
        merged.insert(own.begin(), own.end());
        result.assign(merged.begin(), merged.end());
    }
    return result;
}
} // namespace

KXLocalizationMgr::KXLocalizationMgr()
{
    // Writes code 0 when no code is stored yet, so GetLanguageCode's English fallback is reached
    // only if the key is removed later.
    auto settings = IKXAppSettings::Shared();
    if (!settings->HasKey(codeKey))
        settings->SetValueInt(0, codeKey);
}

int KXLocalizationMgr::GetLocalizationCount() const
{
    return static_cast<int>(m_sets.size());
}

std::shared_ptr<IKXLocalization> KXLocalizationMgr::GetLocalization(int index) const
{
    // Casting to unsigned turns a negative index into a huge one, so one comparison rejects both
    // -1 and indexes past the end.
    return static_cast<unsigned int>(index) < m_sets.size() ? m_sets[size_t(index)] : nullptr;
}

void KXLocalizationMgr::RemoveLocalization(int index)
{
    if (static_cast<unsigned int>(index) < m_sets.size())
        m_sets.erase(m_sets.begin() + index);
}

void KXLocalizationMgr::AddLocalization(std::shared_ptr<IKXLocalization> localization)
{
    if (!localization)
        return;
    // The new set takes the stored language at once, and observers are notified even though the
    // language itself did not change.
    m_sets.push_back(localization);
    localization->SetLanguageCode(GetLanguageCode());
    Notify();
}

void KXLocalizationMgr::AddObserver(Observer callback, void* observer)
{
    // A null callback is ignored, and emplace keeps the first callback when the same observer is
    // added twice.
    if (callback)
        m_observers.emplace(observer, std::move(callback));
}

void KXLocalizationMgr::AddSecondaryObserver(Observer callback, void* observer)
{
    if (callback)
        m_secondaryObservers.emplace(observer, std::move(callback));
}

void KXLocalizationMgr::RemoveObserver(const void* observer)
{
    m_observers.erase(const_cast<void*>(observer));
}

void KXLocalizationMgr::RemoveSecondaryObserver(const void* observer)
{
    m_secondaryObservers.erase(const_cast<void*>(observer));
}

void KXLocalizationMgr::RemoveAllObservers()
{
    // Clears only the primary observers; secondary ones stay registered.
    m_observers.clear();
}

void KXLocalizationMgr::RemoveAllSecondaryObservers()
{
    m_secondaryObservers.clear();
}

KXLanguageCode KXLocalizationMgr::GetLanguageCode() const
{
    auto settings = IKXAppSettings::Shared();
    // Falls back to English only when the key is absent; any stored integer is converted to a code
    // as it is.
    return settings->HasKey(codeKey) ? KXLanguageCode(settings->GetValueInt(codeKey))
                                     : KXLanguageCodeEnglish;
}

std::string KXLocalizationMgr::GetLanguageName() const
{
    return IKXLocalization::LanguageNameFromCode(GetLanguageCode());
}

void KXLocalizationMgr::Notify()
{
    // Walk a list of the observers taken now, and call each only while it is still
    // registered: a callback may remove itself or another observer.
    std::vector<void*> observers;
    for (const auto& entry : m_observers)
        observers.push_back(entry.first);
    for (void* observer : observers) {
        const auto found = m_observers.find(observer);
        if (found == m_observers.end())
            continue;
        // The callback is copied out before the call, so it stays alive even if it removes its own
        // entry.
        const Observer callback = found->second;
        callback(GetLanguageCode(), observer);
    }
}

void KXLocalizationMgr::Switch(KXLanguageCode code,
                               const std::function<void(IKXLocalization&)>& eachSet)
{
    // Settings still hold the old code here, so this first round reports it.
    Notify();
    // Iterates over a copy, so a callback that adds or removes sets does not invalidate the loop.
    const auto sets = m_sets;
    for (const auto& set : sets)
        eachSet(*set);
    auto settings = IKXAppSettings::Shared();
    settings->SetValueInt(static_cast<int>(code), codeKey);
    settings->Save();
    // The code is saved by now, so this second round reports the new language.
    Notify();
}

void KXLocalizationMgr::SetLanguageName(const std::string& name)
{
    Switch(IKXLocalization::LanguageCodeFromName(name),
           [&name](IKXLocalization& set) { set.SetLanguageName(name); });
}

void KXLocalizationMgr::SetLanguageCode(KXLanguageCode code)
{
    Switch(code, [code](IKXLocalization& set) { set.SetLanguageCode(code); });
}

std::vector<KXLanguageCode> KXLocalizationMgr::GetAvailableLanguageCodes() const
{
    return mergeLists(m_sets, &IKXLocalization::GetAvailableLanguageCodes);
}

std::vector<std::string> KXLocalizationMgr::GetAvailableLanguageNames() const
{
    return mergeLists(m_sets, &IKXLocalization::GetAvailableLanguageNames);
}

std::string KXLocalizationMgr::Translate(const std::string& sourceText,
                                         const std::string& disambiguation) const
{
    return Translate(sourceText, std::string(), disambiguation);
}

std::string KXLocalizationMgr::Translate(const std::string& sourceText, const std::string& context,
                                         const std::string& disambiguation) const
{
    // For example, if only the second set knows a text, the first set answers empty and the second
    // set's answer is used; if no set knows it, sourceText comes back.
    for (const auto& set : m_sets) {
        std::string answer = set->Translate(sourceText, context, disambiguation);
        if (!answer.empty())
            return answer;
    }
    return sourceText;
}

} // namespace Kolvex
