/*
 * Builds the update service's product record and keeps it and the language manager in step with
 * the user's language. start makes the log folder, names the application and reads the stored
 * language. It then fills a new record with name, version, company and the purchase and download
 * pages, hands it to the update service and sets the manager's language. setLanguage later hands
 * over a filled copy of that record. The record pointer is kept between calls, so setLanguage
 * before start only changes the manager's language.
 */
#include "ShellServices.h"

#include "AppGlobals.h"
#include "IKXBuildVersion.h"
#include "IKXLocalizationMgr.h"
#include "IKXProductMeta.h"
#include "IKXUpdatesService.h"
#include "LanguageTable.h"
#include "QAbout.h"
#include "ServiceSettings.h"
#include "TUtils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

namespace {

void setManagerLanguage(int code)
{
    // The integer code from the language table is passed to the shared manager as its enumeration
    // type.
    Kolvex::IKXLocalizationMgr::SharedLocalizationMgr()->SetLanguageCode(
        static_cast<Kolvex::KXLanguageCode>(code));
}

} // namespace

std::string ShellServices::buyUrl()
{
    // The settings are read on every call, so the address follows the current service settings
    // rather than a cached one.
    const QUrl page =
        ServiceSettings::current().webPage(QStringLiteral("tessaro-windows/buy.html"));
    return localizedUrl(page.toString()).toStdString();
}

void ShellServices::setPages(Kolvex::IKXProductMeta& record)
{
    record.SetBuyURL(buyUrl());
    // Where the update flow sends the user when it cannot vouch for a downloaded installer.
    record.SetDownloadURL(QAbout::homePage().toString().toStdString());
}

void ShellServices::start()
{
    const QString log = appDataFolder() + QStringLiteral("/Log");
    // The folder is made only when missing; a failure is logged and start goes on.
    if (!QDir(log).exists() && !QDir().mkpath(log))
        qDebug() << "Failed to create writable directory:" << log;
    QCoreApplication::setOrganizationName(companyName);
    QCoreApplication::setApplicationName(productName);
    // 1 is used when no language was ever saved; LanguageTable turns the stored number into the
    // manager's code.
    const int language = makeUserSettings()->value(QStringLiteral("Language"), 1).toInt();
    const int code = LanguageTable::forLanguage(language).managerCode;

    productRecord = Kolvex::IKXProductMeta::MallocProductMeta("72");
    productRecord->SetPrettyName(productName.toStdString());
    productRecord->SetVersion(appVersion.toStdString());
    productRecord->SetCompanyName(companyName.toStdString());
    setPages(*productRecord);
    // Here the service gets the held record itself; later switches hand it copies, and
    // productRecord stays the one made here.
    Kolvex::IKXUpdatesService::Shared()->SetProductMeta(productRecord, true);
    // The language is set last, after the record with its pages is in place.
    setManagerLanguage(code);
}

void ShellServices::setLanguage(int managerCode)
{
    // Before start there is no record, so only the manager's language changes.
    if (productRecord) {
        // A clone is filled and handed over, so the record the service already holds is not edited
        // in place.
        std::shared_ptr<Kolvex::IKXProductMeta> copy = productRecord->Clone();
        setPages(*copy);
        Kolvex::IKXUpdatesService::Shared()->SetProductMeta(copy, true);
    }
    setManagerLanguage(managerCode);
}

void ShellServices::checkForUpdates()
{
    Kolvex::IKXUpdatesService::Shared()->BeginUpdatesWnd(nullptr);
}
