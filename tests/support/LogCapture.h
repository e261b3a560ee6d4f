#pragma once

#include <QStringList>

// Reads the lines the program log gained since the capture was made. Opens the log in the
// test's own data folder on first use.
class LogCapture
{
public:
    LogCapture();

    // Lines written since construction (or the last reset), without the time prefix.
    QStringList messages() const;
    bool contains(const QString& fragment) const;
    void reset();

private:
    qint64 m_offset = 0;
};
