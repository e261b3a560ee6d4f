#pragma once

#include <memory>
#include <string>

namespace Kolvex {
class IKXProductMeta;
}

// The shared services the window sets up at start and tells about every language switch: the
// product record of the update service and the language of the language manager.
class ShellServices
{
public:
    // Makes the log folder, names the application, hands the product record to the update
    // service (which may start its automatic check) and the stored language to the manager.
    void start();
    // A fresh copy of the record with the purchase and download pages of the stored language,
    // then the manager's language code.
    void setLanguage(int managerCode);
    // The check by hand, with the update windows.
    void checkForUpdates();

    // The purchase page in the stored language.
    static std::string buyUrl();

    std::shared_ptr<Kolvex::IKXProductMeta> record() const { return productRecord; }

private:
    static void setPages(Kolvex::IKXProductMeta& record);

    std::shared_ptr<Kolvex::IKXProductMeta> productRecord;
};
