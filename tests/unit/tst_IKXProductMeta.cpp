/*
 * Tests the product record: what a new record holds, that Clone gives an independent copy, and how
 * version strings split into four numbers. b turns strings into QByteArray so they can be compared
 * with literals, and ownName gives the expected name from the running test executable. The
 * data-driven slot checks each version through the static parsers and through the getters of a
 * record holding that version.
 */
#include "IKXData.h"
#include "IKXProductMeta.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <climits>

using namespace Kolvex;

namespace {
QByteArray b(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// The executable's file name, without its folder or its last suffix.
QByteArray ownName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUtf8();
}
} // namespace

class TestProductMeta : public QObject
{
    Q_OBJECT
private slots:
    void newRecord()
    {
        // Only the UUID is given; every other string starts empty and there is no icon.
        auto meta = IKXProductMeta::MallocProductMeta("72");
        QCOMPARE(b(meta->GetUUID()), "72");
        QCOMPARE(b(meta->GetName()), ownName());
        for (const std::string& text :
             {meta->GetVersion(), meta->GetPrettyName(), meta->GetCopyright(),
              meta->GetCompanyName(), meta->GetHomeURL(), meta->GetBuyURL(), meta->GetSupportURL(),
              meta->GetManualURL(), meta->GetFAQURL(), meta->GetDownloadURL()})
            QCOMPARE(b(text), "");
        QVERIFY(!meta->GetIconData());

        // The name always comes from the running program.
        meta->SetName("Other");
        // SetName has no effect on what GetName returns.
        QCOMPARE(b(meta->GetName()), ownName());

        // The name shown to people is the pretty name once there is one.
        QCOMPARE(b(meta->GetDisplayName()), ownName());
        meta->SetPrettyName("Tessaro");
        QCOMPARE(b(meta->GetDisplayName()), "Tessaro");
    }

    void cloneIsIndependent()
    {
        auto meta = IKXProductMeta::MallocProductMeta("72");
        meta->SetVersion("4.5.0");
        meta->SetCompanyName("Wexlor");
        meta->SetBuyURL("https://example.invalid/buy");
        // The icon bytes include NUL and 0xFF, so the clone's copy is compared byte for byte with
        // an explicit length of 5.
        const uint8_t bytes[] = {0, 1, 0x7F, 0xFF, 'x'};
        meta->SetIconData(IKXData::MallocData(bytes, sizeof bytes));

        auto clone = meta->Clone();
        QCOMPARE(b(clone->GetUUID()), "72");
        QCOMPARE(b(clone->GetVersion()), "4.5.0");
        QCOMPARE(b(clone->GetCompanyName()), "Wexlor");
        QCOMPARE(b(clone->GetBuyURL()), "https://example.invalid/buy");
        QVERIFY(clone->GetIconData());
        QCOMPARE(b(clone->GetIconData()->ToString()), QByteArray("\0\1\x7F\xFFx", 5));

        // Changing the clone leaves the original's fields as they were.
        clone->SetBuyURL("https://example.invalid/fr/buy");
        clone->SetVersion("4.6.0");
        QCOMPARE(b(meta->GetBuyURL()), "https://example.invalid/buy");
        QCOMPARE(b(meta->GetVersion()), "4.5.0");
        QCOMPARE(b(clone->GetBuyURL()), "https://example.invalid/fr/buy");
    }

    void versionComponents_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<int>>("components"); // major, minor, patch, build
        QTest::newRow("three pieces") << QByteArray("4.5.0") << QList<int>{4, 5, 0, 0};
        QTest::newRow("one piece") << QByteArray("4") << QList<int>{4, 0, 0, 0};
        QTest::newRow("empty") << QByteArray("") << QList<int>{0, 0, 0, 0};
        QTest::newRow("trailing dot") << QByteArray("1.2.3.") << QList<int>{1, 2, 3, 0};
        // Each piece is read from its leading digits: 5beta gives 5, and the piece after it
        // supplies the patch, 1.
        QTest::newRow("letters after digits") << QByteArray("4.5beta.1") << QList<int>{4, 5, 1, 0};
        // A leading space and a minus sign are accepted, missing pieces read as 0, and pieces past
        // the fourth are ignored.
        QTest::newRow("leading space") << QByteArray(" 7.1") << QList<int>{7, 1, 0, 0};
        QTest::newRow("negative") << QByteArray("-1.2") << QList<int>{-1, 2, 0, 0};
        QTest::newRow("five pieces") << QByteArray("1.2.3.4.5") << QList<int>{1, 2, 3, 4};
        // What a server may send: never an exception, always a number.
        QTest::newRow("empty middle piece") << QByteArray("4..1") << QList<int>{4, 0, 1, 0};
        QTest::newRow("no digits") << QByteArray("beta") << QList<int>{0, 0, 0, 0};
        // A piece with no digits, or only a sign, reads as 0.
        QTest::newRow("sign only") << QByteArray("-.+") << QList<int>{0, 0, 0, 0};
        // Values beyond the int range clamp to INT_MAX or INT_MIN instead of wrapping.
        QTest::newRow("too large") << QByteArray("99999999999.1") << QList<int>{INT_MAX, 1, 0, 0};
        QTest::newRow("too small")
            << QByteArray("1.-99999999999999999999999") << QList<int>{1, INT_MIN, 0, 0};
        QTest::newRow("int limits")
            << QByteArray("2147483647.-2147483648") << QList<int>{INT_MAX, INT_MIN, 0, 0};
    }

    void versionComponents()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<int>, components);
        const std::string version = text.toStdString();
        QCOMPARE(IKXProductMeta::GetMajorVersion(version), components[0]);
        QCOMPARE(IKXProductMeta::GetMinorVersion(version), components[1]);
        QCOMPARE(IKXProductMeta::GetPatchVersion(version), components[2]);
        QCOMPARE(IKXProductMeta::GetBuildVersion(version), components[3]);

        auto meta = IKXProductMeta::MallocProductMeta("72");
        // The member getters parse the stored version and must agree with the static parsers.
        meta->SetVersion(version);
        QCOMPARE(meta->GetMajorVersion(), components[0]);
        QCOMPARE(meta->GetMinorVersion(), components[1]);
        QCOMPARE(meta->GetPatchVersion(), components[2]);
        QCOMPARE(meta->GetBuildVersion(), components[3]);
    }
};

TESSARO_TEST_MAIN(TestProductMeta)
#include "tst_IKXProductMeta.moc"
