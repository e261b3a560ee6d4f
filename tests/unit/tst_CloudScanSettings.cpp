/*
 * Checks how CloudScanSettings reads two JSON configurations and then filters files, along with
 * the CloudFileInfo helpers it works with. setCommonConfig turns size limits, type lists and
 * ignore entries into fields, and passesFilters and isIgnored then read those fields.
 * setSimilarConfig fills the similarity fields on its own. Table-driven slots pair a _data method
 * with a test that fetches each row and compares the resulting fields. The other slots build
 * CloudFileInfo values by hand to exercise safeRecordId, suffixOf and groupKey.
 */
#include "CloudFileInfo.h"
#include "CloudScanSettings.h"
#include "TestMain.h"

#include <QJsonArray>

class TestCloudScanSettings : public QObject
{
    Q_OBJECT
private slots:
    void noConfigurationKeepsEveryFileSize()
    {
        // Before any configuration a scan must not drop every file.
        const CloudScanSettings fresh;
        // The default upper limit is 100000 MiB, so with no configuration at all a 5,000,000-byte
        // file still passes the size filter.
        QCOMPARE(fresh.maxSize, Q_INT64_C(100000) * 1048576);
        CloudFileInfo file;
        file.size = 5'000'000;
        QVERIFY(fresh.passesFilters(file));
    }

    void commonConfig_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<qint64>("minSize");
        QTest::addColumn<qint64>("maxSize");
        QTest::addColumn<QStringList>("onlyTypes");
        QTest::addColumn<QStringList>("ignoredTypes");
        QTest::addColumn<QStringList>("ignoredIds");

        // This is the same default limit a fresh object has, 100000 × 1048576 bytes, and it is
        // expected whenever the config sets no MaxFileSize.
        const qint64 noLimit = Q_INT64_C(100000) * 1048576;
        QTest::newRow("empty") << QJsonObject{} << qint64(0) << noLimit << QStringList{}
                               << QStringList{} << QStringList{};
        // Sizes are truncated to whole units before they are scaled. MinFileSize 1.9 becomes 1 ×
        // 1024 bytes and MaxFileSize 2.7 becomes 2 × 1048576 bytes, so the minimum is counted in
        // KiB and the maximum in MiB.
        QTest::newRow("truncated before scaling")
            << QJsonObject{{"MinFileSize", 1.9}, {"MaxFileSize", 2.7}} << qint64(1024)
            << qint64(2 * 1048576) << QStringList{} << QStringList{} << QStringList{};
        // Scaling 1e300 MiB to bytes would overflow qint64, so the expected limit clamps to the
        // largest qint64 instead of wrapping.
        QTest::newRow("huge limit saturates") << QJsonObject{{"MaxFileSize", 1e300}} << qint64(0)
                                              << std::numeric_limits<qint64>::max() << QStringList{}
                                              << QStringList{} << QStringList{};
        // ScanFileType 0 keeps only the only-list and leaves ignoredTypes empty even though
        // IgnoreFileType is given; the type 1 row checks the reverse.
        QTest::newRow("type 0 keeps only-list")
            << QJsonObject{{"ScanFileType", 0},
                           {"OnlyFileType", QJsonArray{"jpg"}},
                           {"IgnoreFileType", QJsonArray{"pdf"}}}
            << qint64(0) << noLimit << QStringList{"jpg"} << QStringList{} << QStringList{};
        QTest::newRow("type 1 keeps ignore-list")
            << QJsonObject{{"ScanFileType", 1},
                           {"OnlyFileType", QJsonArray{"jpg"}},
                           {"IgnoreFileType", QJsonArray{"pdf"}}}
            << qint64(0) << noLimit << QStringList{} << QStringList{"pdf"} << QStringList{};
        // The second colon-separated field becomes the id: "acc:ID1:/p" gives ID1, "C:/x" gives
        // "/x" and ":" gives an empty id. "nocolon" adds nothing.
        QTest::newRow("ignore entries")
            << QJsonObject{{"IgnorePathFile", QJsonArray{"acc:ID1:/p", "nocolon", "C:/x", ":"}}}
            << qint64(0) << noLimit << QStringList{} << QStringList{}
            << QStringList{"", "/x", "ID1"};
    }

    void commonConfig()
    {
        QFETCH(QJsonObject, config);
        CloudScanSettings settings;
        settings.setCommonConfig(config);
        QTEST(settings.minSize, "minSize");
        QTEST(settings.maxSize, "maxSize");
        QTEST(settings.onlyTypes, "onlyTypes");
        QTEST(settings.ignoredTypes, "ignoredTypes");
        // The ids are sorted so the comparison does not depend on the order values() returns them
        // in.
        QStringList ids = settings.ignoredIds.values();
        ids.sort();
        QTEST(ids, "ignoredIds");
    }

    void ignoreListIsRebuiltEachTime()
    {
        CloudScanSettings settings;
        settings.setCommonConfig({{"IgnorePathFile", QJsonArray{"acc:ID1:/p"}}});
        CloudFileInfo file;
        file.id = "ID1";
        QVERIFY(settings.isIgnored(file));
        // An empty list must drop ID1, so each call rebuilds the ignore set instead of adding to
        // it.
        settings.setCommonConfig({{"IgnorePathFile", QJsonArray{}}});
        QVERIFY(!settings.isIgnored(file));
    }

    void ignoredByRecordOrRawId()
    {
        CloudScanSettings settings;
        // "a:id:raw:/q" contributes "id". byRecord matches through id and byRaw through rawId, so
        // a match on either field ignores the file.
        settings.setCommonConfig({{"IgnorePathFile", QJsonArray{"a:rec:/p", "a:id:raw:/q"}}});
        CloudFileInfo byRecord;
        byRecord.id = "rec";
        byRecord.rawId = "other";
        CloudFileInfo byRaw;
        byRaw.id = "x";
        byRaw.rawId = "id";
        CloudFileInfo neither;
        neither.id = "x";
        QVERIFY(settings.isIgnored(byRecord));
        QVERIFY(settings.isIgnored(byRaw));
        QVERIFY(!settings.isIgnored(neither));
    }

    void similarConfig_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<int>("hint");
        QTest::addColumn<int>("minSize");
        QTest::addColumn<double>("similarity");
        // A single bool stands for all four flags because each row sets them all alike.
        QTest::addColumn<bool>("flags"); // hasSimilar, isAddFeatures, isImageType, isImageSize

        QTest::newRow("absent") << QJsonObject{} << 0 << 0 << 0.0 << false;
        // Hints 3 and -1 both leave algorithmHint at 0, while 2 in a later row is kept.
        QTest::newRow("hint 3") << QJsonObject{{"algorithmHint", 3}} << 0 << 0 << 0.0 << false;
        QTest::newRow("hint -1") << QJsonObject{{"algorithmHint", -1}} << 0 << 0 << 0.0 << false;
        // SimilarityValue 85 is stored as the float 0.85f, so the expected value is widened from
        // that float to compare exactly.
        QTest::newRow("hint 2, size 10, all on")
            << QJsonObject{{"algorithmHint", 2}, {"imageMinSize", 10},    {"SimilarityValue", 85},
                           {"hasSimilar", true}, {"isAddFeatures", true}, {"isImageType", true},
                           {"isImageSize", true}}
            << 2 << 10 << double(0.85f) << true;
        // An imageMinSize of 10 is kept as given, but 11 is replaced by 4.
        QTest::newRow("size 11") << QJsonObject{{"imageMinSize", 11}} << 0 << 4 << 0.0 << false;
    }

    void similarConfig()
    {
        QFETCH(QJsonObject, config);
        QFETCH(bool, flags);
        CloudScanSettings settings;
        settings.setSimilarConfig(config);
        QTEST(settings.algorithmHint, "hint");
        QTEST(settings.imageMinSize, "minSize");
        QTEST(settings.similarity, "similarity");
        QCOMPARE(settings.hasSimilar, flags);
        QCOMPARE(settings.isAddFeatures, flags);
        QCOMPARE(settings.isImageType, flags);
        QCOMPARE(settings.isImageSize, flags);
    }

    void filters_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("passes");

        // With both limits at 1, the range runs from 1024 to 1048576 bytes, and the rows below
        // show that both ends are inclusive.
        const QJsonObject limits{{"MinFileSize", 1}, {"MaxFileSize", 1}};
        QTest::newRow("at lower limit") << limits << "" << qint64(1024) << true;
        QTest::newRow("below lower") << limits << "" << qint64(1023) << false;
        QTest::newRow("at upper limit") << limits << "" << qint64(1048576) << true;
        QTest::newRow("above upper") << limits << "" << qint64(1048577) << false;
        // Suffix matching ignores case, and a file with no suffix passes the only-list.
        const QJsonObject only{{"ScanFileType", 0}, {"OnlyFileType", QJsonArray{"jpg"}}};
        QTest::newRow("only, other case") << only << "JPG" << qint64(1) << true;
        QTest::newRow("only, other type") << only << "png" << qint64(1) << false;
        QTest::newRow("only, no suffix") << only << "" << qint64(1) << true;
        const QJsonObject ignore{{"ScanFileType", 1}, {"IgnoreFileType", QJsonArray{"PDF"}}};
        QTest::newRow("ignored, other case") << ignore << "pdf" << qint64(1) << false;
        QTest::newRow("not ignored") << ignore << "doc" << qint64(1) << true;
    }

    void filters()
    {
        QFETCH(QJsonObject, config);
        QFETCH(QString, suffix);
        QFETCH(qint64, size);
        CloudScanSettings settings;
        settings.setCommonConfig(config);
        CloudFileInfo file;
        // The suffix is put in mimeType because that is the field the type filter compares.
        file.mimeType = suffix;
        file.size = size;
        QTEST(settings.passesFilters(file), "passes");
    }

    void recordIdsAndSuffixes_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("expected"); // "x-" alone: the hashed form

        // Ids made only of letters, digits, '!', '_' and '-', up to 128 characters, come back
        // unchanged. A dot, a slash, an empty id or one longer than 128 characters gives a
        // 34-character id starting "x-".
        QTest::newRow("plain onedrive id") << "ABC123!456"
                                           << "ABC123!456";
        QTest::newRow("dropbox form") << "a4ay_c-0123abcd"
                                      << "a4ay_c-0123abcd";
        QTest::newRow("dot") << "a.b"
                             << "x-";
        QTest::newRow("separator") << "../../etc"
                                   << "x-";
        QTest::newRow("empty") << ""
                               << "x-";
        QTest::newRow("too long") << QString(129, 'a') << "x-";
        QTest::newRow("longest") << QString(128, 'a') << QString(128, 'a');
    }

    void recordIdsAndSuffixes()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, expected);
        const QString id = CloudFileInfo::safeRecordId(candidate, candidate);
        if (expected == "x-") {
            QCOMPARE(id.size(), 34);
            QVERIFY(id.startsWith("x-"));
            // Calling again with the same input must return the same hashed id, so one candidate
            // always maps to one record id.
            QCOMPARE(CloudFileInfo::safeRecordId(candidate, candidate), id); // stable
        } else {
            QCOMPARE(id, expected);
        }
        // suffixOf returns the text after the last dot with its case kept. It returns nothing when
        // there is no dot, when that text holds a path separator, or when it is 17 characters
        // long.
        QCOMPARE(CloudFileInfo::suffixOf("a.b.JPG"), QString("JPG"));
        QCOMPARE(CloudFileInfo::suffixOf("README"), QString());
        QCOMPARE(CloudFileInfo::suffixOf("x./../y"), QString());
        QCOMPARE(CloudFileInfo::suffixOf("x.abcdefghijklmnopq"), QString()); // 17 characters
    }

    void filesWithoutHashGroupWithNothing()
    {
        CloudFileInfo a;
        a.id = "A";
        CloudFileInfo b;
        b.id = "B";
        // Without an md5 each file's key differs, so files lacking a hash never group together;
        // once the md5 values are equal, the keys are equal.
        QVERIFY(a.groupKey() != b.groupKey());
        a.md5 = b.md5 = "h1";
        QCOMPARE(a.groupKey(), b.groupKey());
        CloudFileInfo c;
        c.id = "h1";
        // Here c's id equals a's md5, yet the keys still differ.
        QVERIFY(c.groupKey() != a.groupKey()); // a synthetic key never meets a real hash
    }
};

TESSARO_TEST_MAIN(TestCloudScanSettings)
#include "tst_CloudScanSettings.moc"
