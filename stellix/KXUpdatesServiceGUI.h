#pragma once

#include <memory>

namespace Kolvex {

class IKXBuildVersion;

// The update windows' side of the update service: every request to show them arrives here.
class KXUpdatesServiceGUI
{
public:
    static std::shared_ptr<KXUpdatesServiceGUI> Shared();

    // With a build version: offers it. With none: a check by hand.
    virtual void BeginUpdatesWnd(std::shared_ptr<const IKXBuildVersion> build);
};

} // namespace Kolvex
