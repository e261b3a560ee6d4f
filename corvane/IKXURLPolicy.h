#pragma once

#include "CorvaneExport.h"

#include <string>

namespace Kolvex {

// Which addresses the libraries may talk to or fetch from: https anywhere, plain http only to
// this computer (127.0.0.0/8, ::1 or "localhost"), where nothing can listen in between.
class CORVANE_EXPORT IKXURLPolicy
{
public:
    static bool IsSecureOrLoopback(const std::string& url);
};

} // namespace Kolvex
