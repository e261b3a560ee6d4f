#pragma once

#include <QString>

// The private folders a test runs in (set by CTest; see tests/CMakeLists.txt).
class TestEnvironment
{
public:
    // Empties and recreates the test's folders. Refuses to touch anything unless the folders
    // lie under the test's own root, so a test started by hand never wipes a real home.
    static void prepare();

    // Points every outside service at a closed port of this computer. `prepare` does it; a
    // test's own child process, which keeps its parent's folders, calls it itself.
    static void keepServicesLocal();

    // The test's root folder ("" when not run under CTest).
    static QString root();

    // The program's data folder inside the test's config folder, created.
    static QString dataFolder();

    // Opens the program log in the test's data folder once per process; later calls reuse it.
    static void ensureLogger();

    // Points the update service at a closed port of this computer, so that no test that makes
    // the main window reaches the internet through its automatic update check.
    static void keepUpdatesLocal();

    // The path of today's log file.
    static QString logFile();
};
