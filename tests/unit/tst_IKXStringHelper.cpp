/*
 * Checks the byte-level results of the string helper's trimming, splitting, joining, number test,
 * case mapping and UTF-8/wide conversions. Each helper result is turned into a QByteArray by b()
 * or joined(), so QCOMPARE compares exact bytes, embedded zeros included. Each data-driven slot is
 * paired with a `_data` method of the same name that adds the rows the slot fetches.
 */
#include "IKXStringHelper.h"
#include "TestMain.h"

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>

using namespace Kolvex;

namespace {
// Copies the full length of the std::string, so zero bytes inside it survive into the comparison
// instead of cutting the text short.
QByteArray b(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// Brackets every field so empty fields stay visible: {"", "a"} gives "[][a]", and an empty vector
// gives an empty array.
QByteArray joined(const std::vector<std::string>& fields)
{
    QByteArray out;
    for (const std::string& field : fields)
        out += "[" + b(field) + "]";
    return out;
}
} // namespace

class TestStringHelper : public QObject
{
    Q_OBJECT
private slots:
    void trimming()
    {
        // The explicit length 12 keeps both zero bytes. The results below show that a zero byte
        // counts as trimmable at either end, while the blank between x and y is kept.
        const std::string messy(" \t\n\0x y\0 \r\v\f", 12);
        QCOMPARE(b(IKXStringHelper::Trimmed(messy)), "x y");
        QCOMPARE(b(IKXStringHelper::LeftTrimmed(messy)), QByteArray("x y\0 \r\v\f", 8));
        QCOMPARE(b(IKXStringHelper::RightTrimmed(messy)), QByteArray(" \t\n\0x y", 7));
        // Input made only of blanks and a zero byte trims to nothing.
        QCOMPARE(b(IKXStringHelper::Trimmed(std::string(" \t\0\n", 4))), "");
        // Each field is trimmed and the ones left empty are dropped, so "  " and "" disappear
        // while " a " becomes "a".
        QCOMPARE(joined(IKXStringHelper::RemoveWhiteSpaceString({" a ", "  ", "b", ""})), "[a][b]");
    }

    void splitAndJoin_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("fields");
        // A leading separator and a doubled one give empty fields, but a trailing separator adds
        // none: ",a,,b," gives four fields, "," gives one, and "" gives none.
        QTest::newRow("both ends") << QByteArray(",a,,b,") << QByteArray("[][a][][b]");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        QTest::newRow("only separator") << QByteArray(",") << QByteArray("[]");
        QTest::newRow("plain") << QByteArray("4.5.0") << QByteArray("[4.5.0]");
    }

    void splitAndJoin()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, fields);
        QCOMPARE(joined(IKXStringHelper::Split(text.toStdString(), ',')), fields);
        // Join drops the leading empty field but keeps the inner one, so four fields give "a,,b".
        // The string-separator overload treats the fields the same way.
        QCOMPARE(b(IKXStringHelper::Join({"", "a", "", "b"}, ',')), "a,,b");
        QCOMPARE(b(IKXStringHelper::Join({"", "a", "", "b"}, std::string("; "))), "a; ; b");
    }

    void numbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("number");
        // Only digits and points pass. A sign, an exponent or a trailing blank fails, while
        // "1.2.3" and ".5" pass, because neither the count nor the place of points is checked.
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("sign") << QByteArray("-1") << false;
        QTest::newRow("exponent") << QByteArray("1e5") << false;
        QTest::newRow("blank") << QByteArray("1 ") << false;
        QTest::newRow("points") << QByteArray("1.2.3") << true;
        QTest::newRow("point first") << QByteArray(".5") << true;
    }

    void numbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, number);
        QCOMPARE(IKXStringHelper::IsNumberString(text.toStdString()), number);
    }

    // Under a single-byte user locale the C library would change the bytes of UTF-8 text
    // (0xC3 of "É" is a capital letter in Latin-1, and 0xA0 may count as a blank).
    void asciiOnlyUnderAnotherLocale()
    {
        // The Latin-1 locale is built into a temporary folder because the machine may lack one,
        // and LOCPATH makes the C library look there.
        QTemporaryDir locales;
        QVERIFY(locales.isValid());
        if (QProcess::execute("localedef", {"-i", "de_DE", "-f", "ISO-8859-1",
                                            locales.filePath("de_DE.ISO-8859-1")}) != 0)
            QSKIP("localedef cannot build a Latin-1 locale here");
        qputenv("LOCPATH", locales.path().toLocal8Bit());
        // The old name is copied because the pointer setlocale returns may be overwritten by the
        // next call. The locale and LOCPATH are restored before any QCOMPARE, so a failed
        // comparison cannot leave the process in the foreign locale.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        QVERIFY(std::setlocale(LC_ALL, "de_DE.ISO-8859-1"));
        // Only the ASCII letters change case. Every byte above the ASCII range must pass through
        // unchanged.
        const std::string upper = IKXStringHelper::ToUpper("a\xC3\xA9z");
        const std::string lower = IKXStringHelper::ToLower("A\xC3\x89Z");
        // A byte above the ASCII range is never trimmed, even where the locale would class it as
        // blank.
        const std::string trimmed = IKXStringHelper::Trimmed("\xA0x\xA0");
        std::setlocale(LC_ALL, previous.c_str());
        qunsetenv("LOCPATH");
        QCOMPARE(b(upper), "A\xC3\xA9Z");
        QCOMPARE(b(lower), "a\xC3\x89z");
        QCOMPARE(b(trimmed), "\xA0x\xA0");
    }

    void wideConversions_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QString>("wide");
        // Each row pairs raw UTF-8 with the expected UTF-16. A lone continuation byte or a cut
        // sequence becomes one U+FFFD, while overlong and surrogate forms become one U+FFFD per
        // byte.
        QTest::newRow("empty") << QByteArray() << QString();
        // The length 3 keeps the middle zero on both sides, so conversion must not stop at it.
        QTest::newRow("ascii with zero") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\0b", 3);
        QTest::newRow("accents") << QByteArray("Fran\xC3\xA7"
                                               "ais")
                                 << QString::fromUtf8("Français");
        QTest::newRow("outside the BMP")
            << QByteArray("\xF0\x9F\x98\x80") << QString::fromUtf8("😀");
        QTest::newRow("lone continuation")
            << QByteArray("a\x80z") << QString::fromUtf16(u"a\uFFFDz");
        QTest::newRow("cut sequence") << QByteArray("a\xE2\x82") << QString::fromUtf16(u"a\uFFFD");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << QString::fromUtf16(u"\uFFFD\uFFFD");
        QTest::newRow("surrogate")
            << QByteArray("\xED\xA0\x80") << QString::fromUtf16(u"\uFFFD\uFFFD\uFFFD");
    }

    void wideConversions()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QString, wide);
        // Going through QString::fromStdWString keeps the comparison the same whatever the width
        // of wchar_t.
        const std::wstring result = IKXStringHelper::ToWideString(utf8.toStdString());
        QCOMPARE(QString::fromStdWString(result), wide);
        // Valid text comes back byte for byte; invalid text comes back as its replacement.
        QCOMPARE(b(IKXStringHelper::ToUTF8String(result)), wide.toUtf8());
    }

    void invalidWideCharacters()
    {
        // A lone surrogate half and a value above U+10FFFF each come out as the three-byte UTF-8
        // replacement character.
        const std::wstring wide{L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)};
        QCOMPARE(b(IKXStringHelper::ToUTF8String(wide)), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    }

    void narrowPathsStopAtZero()
    {
        // ToCString stops at the first zero byte, as a C path string would, so "/a/b\0c" becomes
        // "/a/b".
        QCOMPARE(b(IKXStringHelper::ToCString(std::string("/a/b\0c", 6))), "/a/b");
        QCOMPARE(b(IKXStringHelper::ToUTF8String(std::string("d\xC3\xA9j\xC3\xA0"))),
                 "d\xC3\xA9j\xC3\xA0");
        QCOMPARE(b(IKXStringHelper::ToCString("")), "");
    }
};

TESSARO_TEST_MAIN(TestStringHelper)
#include "tst_IKXStringHelper.moc"
