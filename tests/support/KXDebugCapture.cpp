/*
 * Installs, when built, a handler that appends each debug text to a mutex-guarded list, and
 * removes it when destroyed. The list is shared by every capture, and each construction empties
 * it.
 */
#include "KXDebugCapture.h"

#include "KXDebugOutput.h"

#include <QMutex>

namespace {
QMutex capturedMutex;
QStringList captured;
} // namespace

KXDebugCapture::KXDebugCapture()
{
    clear();
    Kolvex::KXDebugOutput::SetHandler([](const std::string& text) {
        QMutexLocker lock(&capturedMutex);
        captured << QString::fromStdString(text);
    });
}

KXDebugCapture::~KXDebugCapture()
{
    Kolvex::KXDebugOutput::SetHandler({});
}

QStringList KXDebugCapture::pieces() const
{
    QMutexLocker lock(&capturedMutex);
    return captured;
}

bool KXDebugCapture::contains(const QString& fragment) const
{
    // Searches a copy, so the lock is not held during the search.
    const QStringList all = pieces();
    for (const QString& piece : all) {
        if (piece.contains(fragment))
            return true;
    }
    return false;
}

void KXDebugCapture::clear()
{
    QMutexLocker lock(&capturedMutex);
    captured.clear();
}
