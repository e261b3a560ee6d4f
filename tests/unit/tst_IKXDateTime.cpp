/*
 * Drives IKXDateTime and IKXFileTime through Qt Test data rows. Parsed and formatted local times
 * are checked against QDateTime with a QTimeZone, which serves as an independent clock, and
 * FILETIME conversions are checked against tick counts worked out by hand. Slots that depend on a
 * zone set TZ through useZone before calling the library, and cleanup clears it after every slot
 * so no zone carries into the next one. File times are also read from a real file in a TempTree
 * whose modification time is set in UTC, so the Berlin offset shows up in the results.
 */
#include "IKXDateTime.h"
#include "IKXFileTime.h"
#include "KXDebugCapture.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <limits>

using namespace Kolvex;

namespace {
QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Sets TZ and then calls tzset, so the C library's local-time conversions reread the zone at once;
// changing the variable alone can leave the previous zone in use.
void useZone(const char* zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Seconds of a local wall-clock time in the given zone, as an independent reference.
long long localSeconds(const char* zone, int y, int mo, int d, int h, int mi, int s)
{
    // The QTimeZone is built from the zone name directly, so this reference does not depend on TZ;
    // for example, 2026-04-07 10:20:30 in Europe/Berlin yields the UTC instant two hours earlier.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone)).toSecsSinceEpoch();
}
} // namespace

class TestDateTime : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls cleanup after each test function, so a zone set by one slot never reaches the
    // next; tzset runs again so the C library drops the zone it had read.
    void cleanup()
    {
        qunsetenv("TZ");
        tzset();
    }

    void parsing_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QDateTime>("expected"); // wall-clock time in the zone
        // Every row runs once in UTC and once in Berlin, so a parser that ignored the local zone
        // would still pass the UTC rows but miss by one hour in January and by two in April.
        for (const char* zone : {"UTC", "Europe/Berlin"}) {
            // April lies in summer time in Berlin.
            QTest::addRow("%s, list entry 1", zone)
                << QByteArray(zone) << "Tue Apr 07 10:20:30 2026"
                << "" << QDateTime(QDate(2026, 4, 7), QTime(10, 20, 30));
            // With an empty format the parser picks the layout itself; this month/day/year date
            // has no time part and yields midnight.
            QTest::addRow("%s, winter", zone) << QByteArray(zone) << "01/15/2026"
                                              << "" << QDateTime(QDate(2026, 1, 15), QTime(0, 0));
            // A time without a date lands on 1971-01-01, the same day the clamping below falls
            // back to.
            QTest::addRow("%s, time only", zone)
                << QByteArray(zone) << "10:20"
                << "" << QDateTime(QDate(1971, 1, 1), QTime(10, 20));
            // Characters left over once the format has been matched are ignored rather than
            // failing the parse.
            QTest::addRow("%s, text after the format", zone)
                << QByteArray(zone) << "2026-07-01 08:00 and more"
                << "%Y-%m-%d %H:%M" << QDateTime(QDate(2026, 7, 1), QTime(8, 0));
            QTest::addRow("%s, given format", zone)
                << QByteArray(zone) << "2026-07-01 08:00"
                << "%Y-%m-%d %H:%M" << QDateTime(QDate(2026, 7, 1), QTime(8, 0));
            // Years before 1971 are raised to 1971 while month and day stay as given, so
            // 1950-03-02 becomes 1971-03-02.
            QTest::addRow("%s, year clamped", zone)
                << QByteArray(zone) << "1950-03-02"
                << "%Y-%m-%d" << QDateTime(QDate(1971, 3, 2), QTime(0, 0));
        }
    }

    void parsing()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QDateTime, expected);
        useZone(zone.constData());
        auto parsed =
            IKXDateTime::DataTimeFromFormatString(text.toStdString(), format.toStdString());
        QVERIFY(parsed);
        const QDate d = expected.date();
        const QTime t = expected.time();
        // GetTime gives the epoch seconds of the wall-clock time as read in the zone, while
        // GetHour and GetDay give back the wall-clock fields, so both views are checked.
        QCOMPARE(parsed->GetTime(), localSeconds(zone.constData(), d.year(), d.month(), d.day(),
                                                 t.hour(), t.minute(), t.second()));
        QCOMPARE(parsed->GetHour(), t.hour());
        QCOMPARE(parsed->GetDay(), d.day());
    }

    void unparsableText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::newRow("no time") << "no time here"
                                 << "";
        // Text that ends before the format does is no time at all.
        QTest::newRow("hour alone") << "10"
                                    << "";
        // The text stops right after the colon, partway through the default layout.
        QTest::newRow("cut after the colon") << "10:"
                                             << "";
        QTest::newRow("cut in the given format") << "2026-07"
                                                 << "%Y-%m-%d";
    }

    void unparsableText()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        // The capture collects log output for as long as it lives, so the failure message can be
        // inspected afterwards.
        KXDebugCapture capture;
        QVERIFY(!IKXDateTime::DataTimeFromFormatString(text.toStdString(), format.toStdString()));
        QVERIFY(capture.contains("Failed to parse time string(" + text + ")"));
    }

    void fieldsNamesAndFormatting()
    {
        useZone("Europe/Berlin");
        // 2026-05-03 is a Sunday, and GetWeekDay counts Sunday as 0.
        const long long seconds = localSeconds("Europe/Berlin", 2026, 5, 3, 9, 5, 7);
        auto time = IKXDateTime::DateTime(seconds);
        QCOMPARE(time->GetMonth(), 5);
        QCOMPARE(q(time->GetMonthName(true)), QString("May"));
        // Both forms of the month name give "May" because the full name is only three letters
        // long.
        QCOMPARE(q(time->GetMonthName(false)), QString("May"));
        QCOMPARE(time->GetWeekDay(), 0);
        QCOMPARE(q(time->GetWeekDayName(true)), QString("Sunday"));
        QCOMPARE(q(time->GetWeekDayName(false)), QString("Sun"));
        QCOMPARE(time->GetYear(), 2026);
        QCOMPARE(q(time->DateString("")), QString("05/03/2026"));
        QCOMPARE(q(time->TimeString("")), QString("09:05:07"));
        // The default ToString layout pads the day with a space to two characters, which is why
        // two spaces come before the 3.
        QCOMPARE(q(time->ToString("")), QString("Sun May  3 09:05:07 2026"));
        // Spaces around the result are dropped, leaving only the formatted hour.
        QCOMPARE(q(time->ToString("  %H  ")), QString("09"));
        QCOMPARE(time->GetUnixTime(), seconds);

        auto later = IKXDateTime::DateTime(seconds + 90);
        QCOMPARE(later->SecondsSince(time.get()), 90ll);
        // A null argument yields 0 instead of a difference.
        QCOMPARE(later->SecondsSince(nullptr), 0ll);
        const long long now = std::time(nullptr);
        // One second of slack is allowed because the clock may tick between std::time and Now.
        QVERIFY(qAbs(IKXDateTime::Now()->GetTime() - now) <= 1);
        QVERIFY(qAbs(IKXDateTime::DateTimeSinceNow(60)->GetTime() - now - 60) <= 1);
    }

    void fileTimeConversions()
    {
        // FILETIME counts 100 ns ticks since 1601, so the expected count is the seconds times 10^7
        // plus 116444736000000000, the number of ticks from 1601 to 1970.
        const FILETIME y2100 = IKXFileTime::UnixTimeToFileTime(4102444800LL);
        const unsigned long long count =
            (unsigned long long)y2100.dwHighDateTime << 32 | y2100.dwLowDateTime;
        QCOMPARE(count, 4102444800ULL * 10000000ULL + 116444736000000000ULL);
        QCOMPARE(IKXFileTime::UnixTimeFromFileTime(y2100), 4102444800LL);
        QCOMPARE(IKXDateTime::DateTime(y2100)->GetTime(), 4102444800LL);

        FILETIME before1970;
        const unsigned long long early = 116444725000000000ULL; // 1100 s before 1970 minus 0
        before1970.dwLowDateTime = static_cast<uint32_t>(early);
        before1970.dwHighDateTime = static_cast<uint32_t>(early >> 32);
        // 116444736000000000 - 116444725000000000 = 11000000000 ticks, which is 1100 s, so the
        // conversion must give a negative Unix time instead of wrapping around.
        QCOMPARE(IKXFileTime::UnixTimeFromFileTime(before1970), -1100LL);
        FILETIME fraction = IKXFileTime::UnixTimeToFileTime(-1);
        // -1 s plus 5000000 ticks is -0.5 s; the conversion truncates toward zero and gives 0, not
        // -1.
        const unsigned long long plusHalf =
            ((unsigned long long)fraction.dwHighDateTime << 32 | fraction.dwLowDateTime) + 5000000;
        fraction.dwLowDateTime = static_cast<uint32_t>(plusHalf);
        fraction.dwHighDateTime = static_cast<uint32_t>(plusHalf >> 32);
        QCOMPARE(IKXFileTime::UnixTimeFromFileTime(fraction), 0LL); // toward zero
    }

    // Second counts a file time cannot hold stop at its ends; file times past the signed
    // range still convert.
    void fileTimeLimits_data()
    {
        QTest::addColumn<long long>("seconds");
        QTest::addColumn<unsigned long long>("count");
        // Unix second -11644473600 is tick 0; every earlier second, down to the smallest long
        // long, clamps to 0.
        QTest::newRow("1601") << -11644473600LL << 0ULL;
        QTest::newRow("before 1601") << -11644473601LL << 0ULL;
        QTest::newRow("smallest") << std::numeric_limits<long long>::min() << 0ULL;
        QTest::newRow("largest") << std::numeric_limits<long long>::max() << ~0ULL;
        // ~0ULL / 10^7 = 1844674407370 whole seconds of ticks, and subtracting 11644473600 gives
        // 1833029933770, the last second that can be held exactly; one second more overflows and
        // clamps to all ones.
        QTest::newRow("last whole second") << 1833029933770LL << 1844674407370ULL * 10000000ULL;
        QTest::newRow("past the end") << 1833029933771LL << ~0ULL;
    }

    void fileTimeLimits()
    {
        QFETCH(long long, seconds);
        QFETCH(unsigned long long, count);
        const FILETIME time = IKXFileTime::UnixTimeToFileTime(seconds);
        QCOMPARE((unsigned long long)time.dwHighDateTime << 32 | time.dwLowDateTime, count);
        FILETIME last;
        last.dwLowDateTime = 0xFFFFFFFF;
        last.dwHighDateTime = 0xFFFFFFFF;
        // An all-ones FILETIME lies beyond the signed 64-bit range yet still converts, dropping
        // the 0.9551615 s remainder to give that same last whole second.
        QCOMPARE(IKXFileTime::UnixTimeFromFileTime(last), 1833029933770LL);
    }

    void timesOfAFile()
    {
        useZone("Europe/Berlin");
        TempTree tree;
        const QString path = tree.file("f.txt", "x");
        // 2026-04-07 08:20:30 UTC is 10:20:30 in Berlin (summer time).
        const long long utc =
            QDateTime(QDate(2026, 4, 7), QTime(8, 20, 30), Qt::UTC).toSecsSinceEpoch();
        // The file is stamped in UTC; the Unix and local readings below come back as utc + 7200,
        // which is the Berlin wall-clock time counted as if it were UTC seconds.
        tree.setModified("f.txt", utc);

        auto times = IKXFileTime::MallocFileTime(path.toStdString());
        QCOMPARE(times->GetModifyUnixTime(), utc + 2 * 3600);
        unsigned short date = 0, time = 0;
        QVERIFY(times->GetModifyDosDateTime(&date, &time));
        // A DOS date packs the years since 1980 from bit 9 up, the month in bits 5 to 8 and the
        // day in bits 0 to 4: 46<<9 | 4<<5 | 7 = 23687.
        QCOMPARE(int(date), (2026 - 1980) << 9 | 4 << 5 | 7);
        // A DOS time packs the hour from bit 11 up, the minutes in bits 5 to 10 and the seconds
        // halved in bits 0 to 4, so 30 s is stored as 15: 10<<11 | 20<<5 | 15 = 21135.
        QCOMPARE(int(time), 10 << 11 | 20 << 5 | 30 / 2);
        QVERIFY(times->GetCreateUnixTime() > 0);
        QVERIFY(times->GetAccessUnixTime() > 0);
        QCOMPARE(times->GetModifyDateTime()->GetTime(), utc + 2 * 3600);

        FILETIME single;
        QVERIFY(IKXFileTime::GetLastLocalModifyTime(&single, path.toStdString()));
        QCOMPARE(IKXFileTime::UnixTimeFromFileTime(single), utc + 2 * 3600);

        KXDebugCapture capture;
        const std::string missing = tree.path("missing").toStdString();
        // For a missing file MallocFileTime still returns an object and logs the failure, so the
        // caller never receives null.
        auto none = IKXFileTime::MallocFileTime(missing);
        QVERIFY(none);
        QVERIFY(capture.contains(QString::fromStdString("Failed to get file time " + missing)));
        // GetLocalCreateTime reports a missing path through its return value.
        QVERIFY(!IKXFileTime::GetLocalCreateTime(&single, missing));
        // Outside the years the format can hold.
        QVERIFY(!none->GetModifyDosDateTime(&date, &time));
    }
};

TESSARO_TEST_MAIN(TestDateTime)
#include "tst_IKXDateTime.moc"
