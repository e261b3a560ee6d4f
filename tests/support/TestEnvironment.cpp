/*
 * Sets up the isolated folders and local service endpoints a test runs with. prepare reads the
 * root from the environment, refuses any folder variable not below it, wipes and recreates each
 * folder, makes the runtime folder owner-only and redirects services to loopback. The other
 * helpers give the data folder, the logger, today's log path and update URLs inside that sandbox.
 */
#include "TestEnvironment.h"

#include "AppGlobals.h"
#include "IKXAppSettings.h"
#include "ServiceSettings.h"
#include "TLogger.h"

#include <QDate>
#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace {
// prepare wipes every one of these, so each must lie strictly below the test root.
const char* const folderVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                       "XDG_RUNTIME_DIR", "TMPDIR",        "HOME"};
}

QString TestEnvironment::root()
{
    return QString::fromLocal8Bit(qgetenv("TESSARO_TEST_ENV"));
}

void TestEnvironment::prepare()
{
    const QString base = root();
    // It exits with status 2 before any folder is touched.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        std::fprintf(stderr, "TESSARO_TEST_ENV is not set; run the tests through ctest.\n");
        std::exit(2);
    }
    for (const char* variable : folderVariables) {
        const QString folder = QString::fromLocal8Bit(qgetenv(variable));
        // The trailing '/' makes both the root itself and a sibling such as root-old fail the
        // check; an unset variable reads as empty and is refused too.
        if (!folder.startsWith(base + QLatin1Char('/'))) {
            std::fprintf(stderr, "%s lies outside the test folder; refusing to run.\n", variable);
            std::exit(2);
        }
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    // Owner read, write and execute only (0700), as the XDG base directory spec requires of the
    // runtime folder.
    QFile::setPermissions(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    keepServicesLocal();
}

void TestEnvironment::keepServicesLocal()
{
    // No test reaches the internet: every service points at a closed port of this computer.
    ServiceSettings services = ServiceSettings::defaults();
    // Port 9 on the loopback address, which the header treats as closed, so a connection fails at
    // once instead of waiting on a network.
    services.webHost = QUrl(QStringLiteral("http://127.0.0.1:9"));
    services.analyticsUrl = QUrl(QStringLiteral("http://127.0.0.1:9"));
    services.crashReportDsn =
        QStringLiteral("http://3fa91c07be5d4820a6c4e19d72b8f053@127.0.0.1:9/4508217306593281");
    ServiceSettings::setCurrent(services);
}

QString TestEnvironment::dataFolder()
{
    const QString folder = appDataFolder();
    QDir().mkpath(folder);
    return folder;
}

void TestEnvironment::ensureLogger()
{
    // A logger already made in this process is reused; only the first call creates one.
    if (!getLogger())
        initLogger(loggerSlot(), dataFolder());
}

QString TestEnvironment::logFile()
{
    // The name carries the current local date in yyyy-MM-dd form, under Log in the data folder.
    return dataFolder() + QStringLiteral("/Log/log_%1.log")
                              .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

void TestEnvironment::keepUpdatesLocal()
{
    const std::string closed = "http://127.0.0.1:9/API/update_information/";
    auto settings = Kolvex::IKXAppSettings::Shared();
    // Only keys not already set are written, so a test that stored its own URL keeps it.
    for (const char* key : {"KXUpdateServiceURLKey", "KXUpdateServiceSecondURLKey"})
        if (!settings->HasKey(key))
            settings->SetValueString(closed, key);
}
