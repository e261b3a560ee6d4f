#pragma once

#include "TestEnvironment.h"

#include <QApplication>
#include <QTest>

// The body of a test program's main: every run starts from empty private folders, so nothing a
// test leaves behind (settings, trash, caches) leaks into the next run.
#define TESSARO_TEST_RUN(TestObject)                                                               \
    TestEnvironment::prepare();                                                                    \
    QApplication app(argc, argv);                                                                  \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                                       \
    TestEnvironment::keepUpdatesLocal();                                                           \
    TestObject tc;                                                                                 \
    QTEST_SET_MAIN_SOURCE_PATH                                                                     \
    return QTest::qExec(&tc, argc, argv);

// Like QTEST_MAIN, in those private folders.
#define TESSARO_TEST_MAIN(TestObject)                                                              \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TESSARO_TEST_RUN(TestObject)                                                               \
    }

// For a test that also runs itself as a child process: `child(argc, argv)` does the child's
// work and returns its exit code, or -1 when this run is the test itself.
#define TESSARO_TEST_MAIN_WITH_CHILD(TestObject, child)                                            \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        if (const int code = child(argc, argv); code >= 0)                                         \
            return code;                                                                           \
        TESSARO_TEST_RUN(TestObject)                                                               \
    }
