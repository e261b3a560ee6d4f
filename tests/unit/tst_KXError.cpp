/*
 * Unit tests for IKXError reports, covering the success and failure text layouts, the
 * four-character error codes and their predicates, and rebuilding a report from JSON or by Copy.
 * MallocError takes a file, line, function, code, title and a printf-style text with its
 * arguments, and GetFormatText joins these into the multi-line report the tests compare against.
 */
#include "IKXError.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"
#include "TestMain.h"

using namespace Kolvex;

namespace {
QByteArray b(const std::string& text)
{
    return QByteArray::fromStdString(text);
}
} // namespace

class TestKXError : public QObject
{
    Q_OBJECT
private slots:
    void successReportHasFourLines()
    {
        // Code 0 marks success, so every predicate is false and the report stops after the status
        // line, which ends in a space.
        auto ok = IKXError::MallocError("f.cpp", 12, "Fn", 0, "Succeed", "Operation was succeed");
        QVERIFY(ok->Succeed());
        QVERIFY(!ok->UserCancel() && !ok->IOError() && !ok->UnImplemented() && !ok->IsTimeout() &&
                !ok->IsQuestion() && !ok->ReachEOF());
        QCOMPARE(b(ok->GetText()), "Operation was succeed");
        QCOMPARE(b(ok->GetFormatText()),
                 "File: f.cpp\nLine number: 12\nFunction: Fn\nStatus: Success \n");
    }

    void failureTextIsExactlyTheFormattedText()
    {
        // A failure adds code, title and description lines, and the negative line number is kept
        // as given.
        auto error = IKXError::MallocError("a.cpp", -7, "SaveToFile", -1, "Error",
                                           "Failed to create file %s", "/x/y");
        QCOMPARE(b(error->GetText()), "Failed to create file /x/y");
        QCOMPARE(error->GetCode(), -1);
        QCOMPARE(error->GetLineNumber(), -7);
        QCOMPARE(b(error->GetFormatText()),
                 "File: a.cpp\nLine number: -7\nFunction: SaveToFile\nStatus: Failure \n"
                 "Error code: -1\nError title: Error\n"
                 "Error description: Failed to create file /x/y\n");

        // Outside text passed as an argument is never read as a format, however long.
        const std::string path = "/tmp/%n%s%d" + std::string(5000, 'p');
        // The 5011-character path, % signs included, must come back unchanged through "%s".
        auto wide = IKXError::MallocError("a.cpp", 1, "F", -1, "Error", "%s", path.c_str());
        QCOMPARE(b(wide->GetText()), b(path));
    }

    void codeTests_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("letters");
        QTest::addColumn<int>("test");
        QTest::newRow("cancelled") << KXErrorCodeCancelled << QByteArray("CNL") << 0;
        QTest::newRow("io") << KXErrorCodeIO << QByteArray("EIO") << 1;
        QTest::newRow("eof") << KXErrorCodeEOF << QByteArray("EOF") << 2;
        QTest::newRow("timeout") << KXErrorCodeTimeout << QByteArray("TMOT") << 3;
        QTest::newRow("unimpl") << KXErrorCodeUnImpl << QByteArray("IMPL") << 4;
        QTest::newRow("question") << KXErrorCodeQuestion << QByteArray("QUST") << 5;
    }

    void codeTests()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, letters);
        QFETCH(int, test);
        unsigned int packed = 0;
        // Packs the letters big-endian, one byte each: "EIO" gives 0x45, 0x49, 0x4F, or 0x45494F,
        // which must equal the named code.
        for (char c : letters)
            packed = packed << 8 | static_cast<unsigned char>(c);
        QCOMPARE(static_cast<unsigned int>(code), packed);

        auto error = IKXError::MallocError("f", 1, "F", code, "T", "t");
        // The order matches the test column, so only the predicate at index test may be true.
        const bool results[] = {error->UserCancel(), error->IOError(),       error->ReachEOF(),
                                error->IsTimeout(),  error->UnImplemented(), error->IsQuestion()};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(results[i], i == test);
        QVERIFY(!error->Succeed());
        // The code appears in the report as a decimal number.
        QVERIFY(b(error->GetFormatText()).contains("Error code: " + QByteArray::number(code)));
    }

    void jsonRoundTripAndCopy()
    {
        auto error = IKXError::MallocError("src/x.cpp", 42, "Load", KXErrorCodeCancelled, "Cancel",
                                           "user said %s", "no");
        // The JSON round trip and Copy must each give a separate object with every field and the
        // report equal.
        auto back = IKXError::MallocError(error->ToJsonValue());
        auto copy = error->Copy();
        for (const std::shared_ptr<IKXError>& other : {back, copy}) {
            QVERIFY(other.get() != error.get());
            QCOMPARE(other->GetCode(), error->GetCode());
            QCOMPARE(b(other->GetTitle()), b(error->GetTitle()));
            QCOMPARE(b(other->GetText()), b(error->GetText()));
            QCOMPARE(b(other->GetFile()), b(error->GetFile()));
            QCOMPARE(b(other->GetFunction()), b(error->GetFunction()));
            QCOMPARE(other->GetLineNumber(), error->GetLineNumber());
            QCOMPARE(b(other->GetFormatText()), b(error->GetFormatText()));
        }
    }

    void fromJsonTakesTheStoredReportAndTolerantKinds()
    {
        auto json = IKXJsonReader::ReadJsonString(
            R"({"m_code": "7", "m_title": 3, "m_text": "t", "m_lineNumber": 9})", nullptr);
        QVERIFY(json);
        auto error = IKXError::MallocError(json);
        QCOMPARE(error->GetCode(), 0);
        QCOMPARE(b(error->GetTitle()), "");
        QCOMPARE(b(error->GetText()), "t");
        QCOMPARE(error->GetLineNumber(), 9);
        // The report text is taken from the JSON rather than rebuilt from the fields, so with none
        // stored it is empty.
        QCOMPARE(b(error->GetFormatText()), "");
    }

    void systemErrorNamesTheFunction()
    {
        // The text names the function, the code and the system message for that code.
        auto error = IKXError::MallocWinError(2, "f.cpp", 3, "OpenThing");
        QCOMPARE(error->GetCode(), 2);
        QCOMPARE(b(error->GetTitle()), "Window system last error");
        QCOMPARE(b(error->GetText()), "OpenThing failed with error 2: No such file or directory");
    }
};

TESSARO_TEST_MAIN(TestKXError)
#include "tst_KXError.moc"
