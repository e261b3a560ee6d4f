#pragma once

class QThreadPool;

// The pool the cloud drives' picture work runs on. Qt's global pool is left to Qt, which scales
// large pictures on it while a window paints, so a decode held by a slow disk never holds the
// window. Never destroyed: a thread still inside such a read does not hold the end of the
// process.
class NubiloPool
{
public:
    static QThreadPool* instance();
};
