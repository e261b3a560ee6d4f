#pragma once

#include "NubiloExport.h"

#include <QtGlobal>

class QNetworkReply;

// Keeps an answer from a service within a size before anything reads it: a reply that grows
// past the bound is aborted while it downloads, and one that arrived whole before the guard
// saw it is told apart when it ends.
class NUBILO_EXPORT ReplySizeGuard
{
public:
    // Aborts reply once it announces or delivers more than maxBytes.
    static void watch(QNetworkReply* reply, qint64 maxBytes);
    // For a reply that ended: whether it went past maxBytes.
    static bool exceeded(const QNetworkReply* reply, qint64 maxBytes);
};
