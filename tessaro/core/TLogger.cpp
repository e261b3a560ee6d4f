/*
 * Keeps one process-wide spdlog logger in a function-local slot, opens it on a daily rotating file
 * under the data folder, and offers a one-line writer and a capped feature-usage reporter.
 * initLogger must run before splog_d writes anything. Until then, or when initLogger returned
 * early or its logger creation threw, getLogger hands out an empty pointer and splog_d drops the
 * message. reportFeatureUsage keeps its own per-feature counter in the user settings and does not
 * use the logger.
 */
#include "TLogger.h"

#include "AppGlobals.h"
#include "FileOps.h"
#include "KXCrashReporter.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/spdlog.h>

namespace {
constexpr int maxFeatureReports = 3;
}

std::shared_ptr<spdlog::logger>& loggerSlot()
{
    static std::shared_ptr<spdlog::logger> slot;
    return slot;
}

QString dailyLogFile(const QString& dataFolder, const QDate& day)
{
    return QStringLiteral("%1/Log/log_%2.log").arg(dataFolder, day.toString(u"yyyy-MM-dd"));
}

void initLogger(std::shared_ptr<spdlog::logger>& slot, const QString& dataFolder)
{
    const QString logFolder = dataFolder + QStringLiteral("/Log");
    if (!QDir().mkpath(logFolder))
        qDebug() << "Failed to create writable directory:" << logFolder;

    // spdlog's daily sink puts the date before the extension, so this base name becomes the same
    // log_<date>.log that dailyLogFile builds for the check below.
    const std::string fileName = QStringLiteral("%1/log.log").arg(logFolder).toStdString();
    // The sink opens the day's file ("log_<date>.log") for writing: a pipe there would hold
    // start-up until something read it. That day goes without a file log.
    const QString today = dailyLogFile(dataFolder, QDate::currentDate());
    if (QFileInfo::exists(today) && !FileOps::isRegularOrMissing(today)) {
        qWarning() << "Log file is not a regular file; no file log is written:" << today;
        return;
    }
    try {
        // Rotation at midnight, append, keep every old file.
        auto logger = spdlog::daily_logger_mt("m_logger", fileName, 0, 0, false, 0);
        spdlog::set_pattern("[%H:%M:%S.%e]:%v", spdlog::pattern_time_type::local);
        logger->set_level(spdlog::level::info);
        // Flushing at info, the only level written, puts each line on disk at once, so a crash
        // loses none of the lines already logged.
        logger->flush_on(spdlog::level::info);
        slot = logger;
    } catch (const spdlog::spdlog_ex& e) {
        qDebug() << "Log init failed: " << e.what();
    }
}

std::shared_ptr<spdlog::logger> getLogger()
{
    // The returned copy keeps the logger alive for the caller's write even if the slot is later
    // replaced or cleared.
    return loggerSlot();
}

void splog_d(const QString& message)
{
    const auto logger = getLogger();
    if (!logger)
        return;
    // simplified() collapses every run of whitespace, line breaks included, so one call always
    // yields exactly one log line.
    const QByteArray text = message.simplified().toUtf8();
    try {
        logger->log(spdlog::source_loc{"TLogger.cpp", 15, "splog_d"}, spdlog::level::info,
                    std::string_view(text.constData(), size_t(text.size())));
    } catch (...) {
        // A full disk must not take the caller down.
    }
}

void reportFeatureUsage(const QString& feature, const QString& message)
{
    auto settings = makeUserSettings();
    const QString key = QStringLiteral("sentry/%1").arg(feature);
    // The counter rises only after a send. With 2 stored, the call sends and stores 3; the next
    // call finds 3 and skips.
    const int count = settings->value(key, 0).toInt();
    if (count >= maxFeatureReports) {
        qDebug() << "Sentry log skipped due to max send count:" << feature;
        return;
    }
    const QString text = QStringLiteral("User used feature: %1. msg: %2").arg(feature, message);
    Kolvex::KXCrashReporter::instance().captureMessage(
        Kolvex::KXCrashReporter::Level::Info, feature, text, {{QStringLiteral("feature"), feature}},
        {{QStringLiteral("message"), message}});
    settings->setValue(key, count + 1);
}
