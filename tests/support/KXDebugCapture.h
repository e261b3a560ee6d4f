#pragma once

#include <QStringList>

// Collects what the foundation library sends to its debugger output while the capture lives.
class KXDebugCapture
{
public:
    KXDebugCapture();
    ~KXDebugCapture();
    KXDebugCapture(const KXDebugCapture&) = delete;
    KXDebugCapture& operator=(const KXDebugCapture&) = delete;

    // Each piece of text as it was sent.
    QStringList pieces() const;
    bool contains(const QString& fragment) const;
    void clear();
};
