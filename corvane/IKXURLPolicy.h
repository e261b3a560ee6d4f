#pragma once

#include "CorvaneExport.h"

#include <QString>

#include <string>

class QUrl;

namespace Kolvex {

// Which addresses the libraries may talk to or fetch from: https anywhere, plain http only to
// this computer (127.0.0.0/8, ::1 or "localhost"), where nothing can listen in between.
class CORVANE_EXPORT IKXURLPolicy
{
public:
    static bool IsSecureOrLoopback(const std::string& url);
    // The address as a log or a report may name it: without the user, the query and the
    // fragment, where passwords, keys and the signatures of signed addresses travel.
    static QString ForLog(const QUrl& url);
};

} // namespace Kolvex
