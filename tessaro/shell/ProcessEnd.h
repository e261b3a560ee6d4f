#pragma once

// The last step of the program once its window has gone.
class ProcessEnd
{
public:
    // A stopped scan task or project opening still waiting on a disk that stopped answering
    // would hold the end of the process for ever (a thread still running when its object goes).
    // Called when everything is saved: ends the process at once with exitCode in that case,
    // and returns otherwise.
    static void leaveStuckTasks(int exitCode);
};
