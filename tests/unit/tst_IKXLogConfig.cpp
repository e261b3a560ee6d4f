/*
 * Tests the logging front end while no log file is open, capturing debug output with
 * KXDebugCapture. In that state the notice is printed before each message and calls return 0,
 * except DebugPrintf, which prints its text bare. The slots cover printf-style formatting, the
 * va_list overload, string and error-report overloads printed verbatim, and inputs that produce no
 * output.
 */
#include "IKXError.h"
#include "IKXLogConfig.h"
#include "KXDebugCapture.h"
#include "TestMain.h"

using namespace Kolvex;

namespace {
// Printed before each message, because these tests never set up a log file.
const QString notice = QStringLiteral("The log isn't initialize.\n");

// Passes its arguments on as a va_list so the overload taking an argument list is exercised.
int forwardWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = IKXLogConfig::Warning(format, args);
    va_end(args);
    return result;
}
} // namespace

class TestLogConfig : public QObject
{
    Q_OBJECT
private slots:
    void formattedMessages()
    {
        KXDebugCapture capture;
        QCOMPARE(IKXLogConfig::Warning("disk %d", 3), 0);
        QCOMPARE(capture.pieces(), QStringList({notice, "disk 3\n"}));

        // A literal 0 among the arguments is a printf argument, not an argument list.
        capture.clear();
        IKXLogConfig::Printf("count %d", 0);
        IKXLogConfig::Printf(IKXLogConfig::LogLevelFatal, "level %s", "x");
        forwardWarning("via list %d/%s", 7, "y");
        QCOMPARE(capture.pieces(),
                 QStringList({notice, "count 0\n", notice, "level x\n", notice, "via list 7/y\n"}));
    }

    void stringsAreNeverFormats()
    {
        KXDebugCapture capture;
        // String overloads add a newline only when the text lacks one, and never treat % as a
        // format.
        IKXLogConfig::Info(std::string("done\n"));
        IKXLogConfig::Fatal(std::string("%s%n%d 100%"));
        QCOMPARE(capture.pieces(), QStringList({notice, "done\n", notice, "%s%n%d 100%\n"}));

        capture.clear();
        auto error = IKXError::MallocError("f", 1, "F", -1, "Error", "%s", "%n%n");
        IKXLogConfig::Warning(std::shared_ptr<const IKXError>(error));
        QCOMPARE(capture.pieces(),
                 QStringList({notice, QString::fromStdString(error->GetFormatText() + "\n")}));
        capture.clear();
        // DebugPrintf with a string prints it as it stands: no notice and no newline.
        IKXLogConfig::DebugPrintf(std::string("raw %d"));
        QCOMPARE(capture.pieces(), QStringList({"raw %d"}));
    }

    void nothingToLog()
    {
        KXDebugCapture capture;
        // A null error, a null pointer and an empty string log nothing and return 0; asking for
        // the log path prints the notice once and returns an empty path.
        QCOMPARE(IKXLogConfig::Info(std::shared_ptr<const IKXError>()), 0);
        QCOMPARE(IKXLogConfig::Info(static_cast<const char*>(nullptr)), 0);
        const char* empty = "";
        QCOMPARE(IKXLogConfig::Info(empty), 0);
        QVERIFY(capture.pieces().isEmpty());
        QCOMPARE(QString::fromStdString(IKXLogConfig::GetLogPathFile()), QString());
        QCOMPARE(capture.pieces(), QStringList({notice}));
    }
};

TESSARO_TEST_MAIN(TestLogConfig)
#include "tst_IKXLogConfig.moc"
