/*
 * Records the log file's size as a byte offset at construction or on reset(); messages() reads
 * only what follows that offset and strips the leading "[hh:mm:ss.mmm]:" time stamp from each
 * line.
 */
#include "LogCapture.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>

LogCapture::LogCapture()
{
    TestEnvironment::ensureLogger();
    reset();
}

void LogCapture::reset()
{
    // A log that does not exist yet has size 0, so a capture made before the first write later
    // reads the whole file.
    m_offset = QFile(TestEnvironment::logFile()).size();
}

QStringList LogCapture::messages() const
{
    QFile file(TestEnvironment::logFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    file.seek(m_offset);
    static const QRegularExpression prefix(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\]:"));
    QStringList lines;
    // Empty pieces, such as the one after the final newline, are dropped rather than returned as
    // blank lines.
    for (const QByteArray& raw : file.readAll().split('\n')) {
        if (raw.isEmpty())
            continue;
        lines.append(QString::fromUtf8(raw).remove(prefix));
    }
    return lines;
}

bool LogCapture::contains(const QString& fragment) const
{
    for (const QString& line : messages())
        if (line.contains(fragment))
            return true;
    return false;
}
