#pragma once

#include <QDate>
#include <QString>
#include <memory>

namespace spdlog {
class logger;
}

// The slot that getLogger() copies from; filled once by initLogger().
std::shared_ptr<spdlog::logger>& loggerSlot();

// "<dataFolder>/Log/log_YYYY-MM-DD.log": the log of that day.
QString dailyLogFile(const QString& dataFolder, const QDate& day);

// Opens the daily log "<dataFolder>/Log/log_YYYY-MM-DD.log" into the slot. Failures go to the
// debug output and leave the slot as it was.
void initLogger(std::shared_ptr<spdlog::logger>& slot, const QString& dataFolder);

// A copy of the program logger; empty before initLogger() or after it failed.
std::shared_ptr<spdlog::logger> getLogger();

// Writes one line to the program log; safe on any thread, a no-op without a logger.
void splog_d(const QString& message);

// Sends a feature-usage event to crash reporting, at most three times per feature key.
void reportFeatureUsage(const QString& feature, const QString& message);
