#pragma once

#include "StellixExport.h"

#include <QtPlugin>

#include <functional>
#include <memory>
#include <string>

namespace Kolvex {

// The progress window as the update flow drives it. The slot order is part of the contract.
class STELLIX_EXPORT KXProgressCtr
{
public:
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetCancelHidden(bool hidden) = 0;
    virtual void Reserved5(bool value) = 0;
    virtual void Reserved6() = 0;
    // true: a 0 to 100 bar with its percentage; false: a busy bar without text.
    virtual void SetDeterminate(bool determinate) = 0;
    virtual bool IsCancelHidden() = 0;
    virtual void SetValue(int value) = 0;
    virtual void SetCancelCallback(std::function<void()> callback) = 0;
    virtual bool IsVisible() = 0;
};

} // namespace Kolvex

Q_DECLARE_INTERFACE(Kolvex::KXProgressCtr, "Kolvex::KXProgressCtr")

// The process-wide progress window, made (hidden) when there is none. Closing a shown window
// lets the instance go, so ask afresh for each phase.
STELLIX_EXPORT std::shared_ptr<Kolvex::KXProgressCtr> SharedProgressCtr();
