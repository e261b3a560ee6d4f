/*
 * Starts, feeds and stops the crash reporter. StartSentryWith fills its options from the product
 * record, the temp database folder and the log file. It then starts the reporter for a valid
 * address and tags events with the device id. The Fatal overloads turn a text, a printf-style
 * format or an error record into one fatal message. Pending events are sent only on the
 * application's thread.
 */
#include "IKXSentryService.h"

#include "IKXError.h"
#include "IKXFileProvider.h"
#include "IKXLogConfig.h"
#include "IKXProductMeta.h"
#include "IKXStringHelper.h"
#include "IKXUpdatesService.h"
#include "KXCrashEnvelope.h"
#include "KXCrashReporter.h"
#include "KXDeviceIdentity.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <vector>

namespace Kolvex {

namespace {
bool onApplicationThread()
{
    // False when there is no application object, as well as on any other thread.
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}
} // namespace

std::string IKXSentryService::GetSentrydb()
{
    const std::string folder =
        IKXFileProvider::AppendPathComponent(IKXFileProvider::GetTmpPath(), "sentrydb");
    // Made on first use; later calls reuse the folder.
    if (!IKXFileProvider::PathFileExist(folder))
        IKXFileProvider::CreateDir(folder);
    return folder;
}

std::shared_ptr<const IKXError> IKXSentryService::StartSentryWith(const std::string& dsn)
{
    const QString address = QString::fromStdString(dsn);
    const std::shared_ptr<IKXProductMeta> product = IKXUpdatesService::Shared()->GetProductMeta();
    KXCrashReporter::Options options;
    options.databasePath = QString::fromStdString(GetSentrydb());
    // Without a product record there is no version to report.
    options.release = product ? QString::fromStdString(product->GetVersion()) : QString();
    options.dsn = address;
    const std::string logFile = IKXLogConfig::GetLogPathFile();
    if (!logFile.empty())
        options.attachments.append(QString::fromStdString(IKXStringHelper::ToCString(logFile)));
    options.installCrashHandler = true;
    // The client's messages name files and answers, never the address or its key.
    options.logger = [](const QString& line) {
        IKXLogConfig::Printf("KXSentryService: %s", line.toUtf8().constData());
    };

    KXCrashReporter& reporter = KXCrashReporter::instance();
    // An address that yields no endpoint fails before the reporter is started.
    if (!KXCrashEnvelope::endpointOf(address).isValid() || !reporter.start(options))
        return IKXError::MallocError(__FILE__, __LINE__, "StartSentryWith", -1, "sentry init",
                                     "[Main]: sentry_init failed!");
    reporter.setUser(
        {{QStringLiteral("id"), QString::fromStdString(KXDeviceIdentity::DeviceId())}});
    // Events left by an earlier run (a crash among them) go out now.
    if (onApplicationThread())
        reporter.sendPending();
    // Success also comes back as an error record, marked by code 0 where failure has -1.
    return IKXError::MallocError(__FILE__, __LINE__, "StartSentryWith", 0, "Succeed",
                                 "Operation was succeed");
}

void IKXSentryService::EndSentry()
{
    KXCrashReporter::instance().close();
}

void IKXSentryService::Fatal(const std::string& feature, const std::string& message)
{
    const QString name = QString::fromStdString(feature);
    const QString text = QString::fromStdString(message);
    KXCrashReporter& reporter = KXCrashReporter::instance();
    reporter.captureMessage(KXCrashReporter::Level::Fatal, name, text,
                            {{QStringLiteral("feature"), name}},
                            {{QStringLiteral("message"), text}});
    // Sending needs the application's event loop; elsewhere the event waits for the next send.
    if (onApplicationThread())
        reporter.sendPending();
}

void IKXSentryService::Fatal(const std::string& feature, const char* format, ...)
{
    // A null format is ignored before va_start.
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    VFatal(feature, format, args);
    va_end(args);
}

void IKXSentryService::VFatal(const std::string& feature, const char* format, va_list args)
{
    if (!format)
        return;
    va_list measure;
    // Measured on a copy because vsnprintf uses up the list it reads, and args is needed again for
    // the real write.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // An empty result or a format error sends nothing.
    if (length <= 0)
        return;
    // One byte more for the terminator: "%d files" with 12 measures 8 and needs 9.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    Fatal(feature, std::string(buffer.data(), static_cast<size_t>(length)));
}

void IKXSentryService::Fatal(const std::string& feature,
                             const std::shared_ptr<const IKXError>& error)
{
    // A missing error, or one with no text, reports nothing.
    if (!error || error->GetFormatText().empty())
        return;
    Fatal(feature, error->GetFormatText());
}

} // namespace Kolvex
