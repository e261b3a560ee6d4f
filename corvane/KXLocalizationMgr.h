/*
 * Declares the manager that holds translation sets in the order they were added and two observer
 * maps keyed by observer address. The current language lives in the application settings, not in a
 * field.
 */
#pragma once

#include "IKXLocalizationMgr.h"

#include <map>

namespace Kolvex {

class KXLocalizationMgr final : public IKXLocalizationMgr
{
public:
    KXLocalizationMgr();

    int GetLocalizationCount() const override;
    std::shared_ptr<IKXLocalization> GetLocalization(int index) const override;
    void RemoveLocalization(int index) override;
    void AddLocalization(std::shared_ptr<IKXLocalization> localization) override;
    void AddObserver(Observer callback, void* observer) override;
    void AddSecondaryObserver(Observer callback, void* observer) override;
    void RemoveObserver(const void* observer) override;
    void RemoveSecondaryObserver(const void* observer) override;
    void RemoveAllObservers() override;
    void RemoveAllSecondaryObservers() override;
    KXLanguageCode GetLanguageCode() const override;
    std::string GetLanguageName() const override;
    void SetLanguageName(const std::string& name) override;
    void SetLanguageCode(KXLanguageCode code) override;
    std::vector<KXLanguageCode> GetAvailableLanguageCodes() const override;
    std::vector<std::string> GetAvailableLanguageNames() const override;
    std::string Translate(const std::string& sourceText,
                          const std::string& disambiguation) const override;
    std::string Translate(const std::string& sourceText, const std::string& context,
                          const std::string& disambiguation) const override;

private:
    // Calls each primary observer with the code currently stored in settings.
    void Notify();
    void Switch(KXLanguageCode code, const std::function<void(IKXLocalization&)>& eachSet);

    // Asked in this order by Translate; adding the same set twice is not prevented.
    std::vector<std::shared_ptr<IKXLocalization>> m_sets;
    // Keyed by address, so each observer holds at most one callback.
    std::map<void*, Observer> m_observers;
    // Filled and cleared separately from m_observers.
    std::map<void*, Observer> m_secondaryObservers;
};

} // namespace Kolvex
