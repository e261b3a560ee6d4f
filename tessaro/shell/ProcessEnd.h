#pragma once

// The last step of the program once its window has gone.
class ProcessEnd
{
public:
    // A stopped scan task still waiting on a disk that stopped answering would hold the end of
    // the process for ever (the thread pool waits for its tasks when the application goes).
    // Called when everything is saved: ends the process at once with exitCode in that case,
    // and returns otherwise.
    static void leaveStuckTasks(int exitCode);
};
