#pragma once

#include "CorvaneExport.h"
#include "IKXLocalization.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kolvex {

// The one interface language of the process: it switches every translation set together,
// keeps the choice in the settings file under "KXLocalizationCodeMgrKey" and tells the
// observers (once with the old code before a change, once with the new code after it).
// Observers may remove themselves or others from inside their callback.
class CORVANE_EXPORT IKXLocalizationMgr
{
public:
    using Observer = std::function<void(KXLanguageCode, void*)>;

    virtual int GetLocalizationCount() const = 0;
    virtual std::shared_ptr<IKXLocalization> GetLocalization(int index) const = 0;
    virtual void RemoveLocalization(int index) = 0;
    // Switches the set to the current language and notifies the observers once.
    virtual void AddLocalization(std::shared_ptr<IKXLocalization> localization) = 0;
    // An observer already registered keeps its first callback; an empty callback is ignored.
    virtual void AddObserver(Observer callback, void* observer) = 0;
    virtual void AddSecondaryObserver(Observer callback, void* observer) = 0;
    virtual void RemoveObserver(const void* observer) = 0;
    virtual void RemoveSecondaryObserver(const void* observer) = 0;
    virtual void RemoveAllObservers() = 0;
    virtual void RemoveAllSecondaryObservers() = 0;
    // As stored in the settings; 0 when nothing is stored.
    virtual KXLanguageCode GetLanguageCode() const = 0;
    virtual std::string GetLanguageName() const = 0;
    virtual void SetLanguageName(const std::string& name) = 0;
    virtual void SetLanguageCode(KXLanguageCode code) = 0;
    virtual std::vector<KXLanguageCode> GetAvailableLanguageCodes() const = 0;
    virtual std::vector<std::string> GetAvailableLanguageNames() const = 0;
    // The first set's translation, else the source text.
    virtual std::string Translate(const std::string& sourceText,
                                  const std::string& disambiguation) const = 0;
    virtual std::string Translate(const std::string& sourceText, const std::string& context,
                                  const std::string& disambiguation) const = 0;

    static std::shared_ptr<IKXLocalizationMgr> SharedLocalizationMgr();
};

} // namespace Kolvex
