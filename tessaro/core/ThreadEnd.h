#pragma once

class QThread;

// A task object that is started again once its thread has ended. Qt orders the end of run()
// before isRunning() turns false by a lock of its own, which ThreadSanitizer cannot see in a
// system Qt; these calls tell it that order. Outside sanitizer builds they do nothing.
class ThreadEnd
{
public:
    // Marks each end of the thread's run, in the thread itself.
    static void markEnds(QThread* thread);
    // Called on a thread that is not running, before its object is set up for another run.
    static void takeEnd(const QThread* thread);
};
