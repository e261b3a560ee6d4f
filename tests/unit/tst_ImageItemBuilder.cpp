/*
 * Tests ImageItemBuilder, which turns a group's entries from the TFileData store, or from cloud
 * file records, into ImageItem rows for the model. An entry ending in "_simlar_N" carries
 * similarity N only when the store recorded it as a similar-image entry; any other entry counts as
 * 100. Local rows take size and modification time from what the store recorded, not from the disk,
 * and TImageModel turns that time into text in the time zone in force when the row is shown. The
 * store is a shared singleton, so each test clears it before and after use.
 */
#include "ImageItemBuilder.h"
#include "Nubilo.h"
#include "TFileData.h"
#include "TImageModel.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDateTime>
#include <QLocale>
#include <QScopeGuard>

#include <ctime>

class TestImageItemBuilder : public QObject
{
    Q_OBJECT
private slots:
    void entrySimilarity_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("recorded"); // the store holds it as a similar-image entry
        QTest::addColumn<int>("similarity");
        QTest::newRow("similar entry") << "/p/a.jpg_simlar_87" << true << 87;
        QTest::newRow("leader of a similar group") << "/p/a.jpg_simlar_100" << true << 100;
        QTest::newRow("exact copy") << "/p/a.jpg" << false << 100;
        QTest::newRow("real file named like an entry") << "/p/a.jpg_simlar_3" << false << 100;
        QTest::newRow("folder name carrying the marker") << "/p_simlar_5/a.jpg" << false << 100;
    }
    void entrySimilarity()
    {
        QFETCH(QString, entry);
        QFETCH(bool, recorded);
        QFETCH(int, similarity);
        TFileData* store = TFileData::instance();
        store->clear();
        // The third argument lists the entries recorded as similar; with an empty list the entry
        // is treated as an ordinary file path and scores 100.
        store->addGroup("K", {"/p/other.jpg", entry},
                        recorded ? QStringList{entry} : QStringList{});
        QCOMPARE(ImageItemBuilder::entrySimilarity("K", entry), similarity);
        store->clear();
    }

    void localRows()
    {
        TempTree tree;
        const QString a = tree.fileOfSize("a.jpg", 1200);
        const QString b = tree.fileOfSize("b.jpg", 800);
        // This is a real file whose name carries the marker; since it is not recorded as similar,
        // it keeps its full name and a score of 100.
        const QString named = tree.fileOfSize("c.jpg_simlar_5", 300); // a real file
        TFileData* store = TFileData::instance();
        store->clear();
        tree.setModified("a.jpg", 946684800);
        // The store records the sizes and times here: 1200 bytes, and 946684800 seconds for a.jpg.
        store->addGroup("K", {a, b + "_simlar_87", named}, {b + "_simlar_87"});
        // The selection names b without its marker, and the similar row built from b's marked
        // entry still comes out checked.
        store->setSelected("K", {b});
        // The rows show what the store recorded, not what the files became since.
        tree.fileOfSize("a.jpg", 5);
        tree.setModified("a.jpg", 1262304000);
        const QList<ImageItem> rows =
            ImageItemBuilder::build("K", {a, b + "_simlar_87", named}, 4, 1, false, nullptr);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2].path, named);
        QVERIFY(!rows[2].similar);
        QCOMPARE(rows[2].size, 300);
        QCOMPARE(rows[0].path, a);
        QCOMPARE(rows[0].similarity, 100);
        QVERIFY(!rows[0].similar);
        QVERIFY(!rows[0].checked);
        QCOMPARE(rows[0].size, 1200);
        QCOMPARE(rows[0].modifiedMs, 946684800000);
        // Local rows leave the date text empty; the model makes it from modifiedMs when the row is
        // shown.
        QVERIFY(rows[0].date.isEmpty());
        QCOMPARE(rows[1].path, b);
        QCOMPARE(rows[1].name, QStringLiteral("b.jpg"));
        QCOMPARE(rows[1].similarity, 87);
        QVERIFY(rows[1].similar);
        QVERIFY(rows[1].checked);
        QCOMPARE(rows[1].groupIndex, 4);
        QCOMPARE(rows[1].type, 1);
        QCOMPARE(rows[1].key, QStringLiteral("K"));
        store->clear();
    }

    // A file's last change is shown in the zone the computer is in when the row is shown,
    // whatever zone the scan ran in; before 1970 and after 2038 as well.
    void datesShownInTheZoneOfTheShowing_data()
    {
        QTest::addColumn<qint64>("modifiedMs");
        QTest::newRow("1960") << qint64(-315619199877);
        QTest::newRow("a quarter second before 1970") << qint64(-250);
        QTest::newRow("2000") << qint64(946684800000);
        QTest::newRow("2041, past 32-bit seconds") << qint64(2240611200500);
    }
    void datesShownInTheZoneOfTheShowing()
    {
        QFETCH(qint64, modifiedMs);
        const auto useZone = [](const char* zone) {
            // TZ uses the POSIX sign, so "EAST-14" is UTC+14; tzset makes the C library read TZ
            // again.
            qputenv("TZ", zone);
            tzset();
        };
        // The guard puts the zone back even when a QCOMPARE returns early.
        const auto restore = qScopeGuard([&] {
            qunsetenv("TZ");
            tzset();
        });
        TempTree tree;
        const QString a = tree.fileOfSize("a.jpg", 10);
        const QString b = tree.fileOfSize("b.jpg", 10);
        tree.setModifiedMs("a.jpg", modifiedMs);
        TFileData* store = TFileData::instance();
        store->clear();
        useZone("EAST-14"); // UTC+14 while the scan looks
        store->addGroup("K", {a, b});
        const QList<ImageItem> rows = ImageItemBuilder::build("K", {a, b}, 0, 1, false, nullptr);
        // UTC+14 and UTC-11 are 25 hours apart, so a date turned into text during the scan would
        // show a different day from one made at display time.
        useZone("WEST+11"); // UTC-11 when the window shows it
        TImageModel model(TImageModel::IconView, TImageModel::imageCacheBytes);
        model.setImageItems(rows);
        const QDateTime west =
            QDateTime::fromMSecsSinceEpoch(modifiedMs, Qt::OffsetFromUTC, -11 * 3600);
        const QString shown = model.index(0, 3).data(TImageModel::DateRole).toString();
        QCOMPARE(shown, QLocale().toString(west, QLocale::ShortFormat));
        // Column 3 must show the same text through the display role as through DateRole.
        QCOMPARE(model.index(0, 3).data(Qt::DisplayRole).toString(), shown);
        store->clear();
    }

    void cloudRows()
    {
        // The row for /dl/C7.jpg takes its name, size, similarity, similar flag and cloud path
        // from the record with id C7, while its path stays the local one.
        Nubilo::instance()->putFileRecord({{"id", "C7"},
                                           {"name", "beach.jpg"},
                                           {"size", 4321},
                                           {"similarValue", 91},
                                           {"similar", true},
                                           {"createdTime", "2024-05-01"},
                                           {"cloudPath", "/Photos/beach.jpg"}});
        const QList<ImageItem> rows =
            ImageItemBuilder::build("K", {"/dl/C7.jpg"}, 0, 1, true, Nubilo::instance());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].name, QStringLiteral("beach.jpg"));
        QCOMPARE(rows[0].size, 4321);
        QCOMPARE(rows[0].similarity, 91);
        QVERIFY(rows[0].similar);
        QCOMPARE(rows[0].cloudPath, QStringLiteral("/Photos/beach.jpg"));
        QCOMPARE(rows[0].path, QStringLiteral("/dl/C7.jpg"));
    }
};

TESSARO_TEST_MAIN(TestImageItemBuilder)
#include "tst_ImageItemBuilder.moc"
