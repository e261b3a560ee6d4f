/*
 * Checks the Nubilo singleton facade by putting file records into it and reading single fields
 * back through getCFP. It first checks that instance() keeps returning one object whose parent is
 * the application. initTestCase stores two records: F1 has every field filled and F2 has only an
 * id. The data-driven properties case and the pool-thread case then read those records. The file
 * also checks that a second initialization deletes the first set of cloud and socket children. It
 * checks that destroyInstance leaves instance() returning null, so that case must run last.
 */
#include "Nubilo.h"
#include "TestMain.h"

#include "BaseCloud.h"
#include "PoolTasks.h"
#include "WebSocketServer.h"

#include <QPointer>
#include <QTemporaryDir>

// Test slots run in the order they are declared, so properties reads what initTestCase stored, and
// replacedAndReadFromPoolThreads changes F2 only after properties has read it.
class TestNubilo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The first call creates the facade and later calls must return the same pointer, parented
        // to the application object.
        Nubilo* cloud = Nubilo::instance();
        QVERIFY(cloud);
        QCOMPARE(Nubilo::instance(), cloud);
        QCOMPARE(cloud->parent(), QCoreApplication::instance());
        // F1 also carries notAField, which properties expects getCFP to ignore. Its size of
        // 5000000000 is past the 32-bit range, to check that it comes back whole as a qlonglong.
        cloud->putFileRecord({{"id", "F1"},
                              {"name", "beach.jpg"},
                              {"mimeType", "jpg"},
                              {"parentId", "P"},
                              {"md5", "ABC"},
                              {"thumbnail", "https://t/1"},
                              {"width", 640},
                              {"height", 480},
                              {"similarValue", 87},
                              {"similar", true},
                              {"size", Q_INT64_C(5000000000)},
                              {"createdTime", "2020-01-02T03:04:05Z"},
                              {"webContentLink", "https://c/1"},
                              {"webViewLink", "https://v/1"},
                              {"cloudPath", "/Photos"},
                              {"notAField", 1}});
        // F2 gives only an id, so the fresh rows read the defaults a record takes: similarValue
        // 100, similar false, size 0, width 0 and an empty createdTime.
        cloud->putFileRecord({{"id", "F2"}});
    }

    void properties_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value"); // invalid: no answer

        QTest::newRow("id") << "F1"
                            << "id" << QVariant("F1");
        QTest::newRow("name") << "F1"
                              << "name" << QVariant("beach.jpg");
        QTest::newRow("mimeType") << "F1"
                                  << "mimeType" << QVariant("jpg");
        QTest::newRow("parentId") << "F1"
                                  << "parentId" << QVariant("P");
        QTest::newRow("md5") << "F1"
                             << "md5" << QVariant("ABC");
        QTest::newRow("thumbnail") << "F1"
                                   << "thumbnail" << QVariant("https://t/1");
        QTest::newRow("width") << "F1"
                               << "width" << QVariant(640);
        QTest::newRow("height") << "F1"
                                << "height" << QVariant(480);
        // fromValue<qlonglong> pins the type, because properties compares metaType as well as the
        // value.
        QTest::newRow("size") << "F1"
                              << "size" << QVariant::fromValue<qlonglong>(5000000000);
        QTest::newRow("createdTime") << "F1"
                                     << "createdTime" << QVariant("2020-01-02T03:04:05Z");
        QTest::newRow("webContentLink") << "F1"
                                        << "webContentLink" << QVariant("https://c/1");
        QTest::newRow("similarValue") << "F1"
                                      << "similarValue" << QVariant(87);
        QTest::newRow("similar") << "F1"
                                 << "similar" << QVariant(true);
        QTest::newRow("webViewLink") << "F1"
                                     << "webViewLink" << QVariant("https://v/1");
        QTest::newRow("cloudPath") << "F1"
                                   << "cloudPath" << QVariant("/Photos");
        // Field names match case-sensitively: Name gets an invalid QVariant even though name
        // exists.
        QTest::newRow("wrong case") << "F1"
                                    << "Name" << QVariant();
        QTest::newRow("unknown name") << "F1"
                                      << "notAField" << QVariant();
        // An id that was never put gets an invalid answer, not a record of defaults.
        QTest::newRow("unknown id") << "F9"
                                    << "name" << QVariant();
        QTest::newRow("fresh similarValue") << "F2"
                                            << "similarValue" << QVariant(100);
        QTest::newRow("fresh similar") << "F2"
                                       << "similar" << QVariant(false);
        QTest::newRow("fresh size") << "F2"
                                    << "size" << QVariant::fromValue<qlonglong>(0);
        QTest::newRow("fresh width") << "F2"
                                     << "width" << QVariant(0);
        QTest::newRow("fresh createdTime") << "F2"
                                           << "createdTime" << QVariant(QString());
    }

    void properties()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        const QVariant answer = Nubilo::instance()->getCFP(id, name);
        // Validity is compared first so a missing answer fails plainly. The type is compared
        // before the value because QVariant equality can convert between types such as int and
        // qlonglong.
        QCOMPARE(answer.isValid(), value.isValid());
        if (value.isValid()) {
            QCOMPARE(answer.metaType(), value.metaType());
            QCOMPARE(answer, value);
        }
    }

    void replacedAndReadFromPoolThreads()
    {
        Nubilo* cloud = Nubilo::instance();
        // Putting F2 again with only a size replaces the whole record, so fields it omits go back
        // to their defaults.
        cloud->putFileRecord({{"id", "F2"}, {"size", 42}});
        QCOMPARE(cloud->getCFP("F2", "size").toLongLong(), 42);
        QCOMPARE(cloud->getCFP("F2", "similarValue").toInt(), 100); // the whole record is new

        // There are 64 zero-filled slots, and blockingMap fills each one from a pool thread, so
        // getCFP is read concurrently.
        QList<int> rounds(64);
        PoolTasks::blockingMap(
            rounds, [cloud](int& result) { result = cloud->getCFP("F1", "width").toInt(); });
        QVERIFY(std::all_of(rounds.cbegin(), rounds.cend(), [](int w) { return w == 640; }));
    }

    void secondInitializationReplacesTheFirst()
    {
        QTemporaryDir data;
        // The folder ends in a separator, the same form the scan tests pass to initialization.
        QString folder = data.path() + QLatin1Char('/');
        Nubilo* cloud = Nubilo::instance();
        cloud->initialization(folder);
        // A QPointer becomes null when its object is deleted, so after the second call each one
        // must be null.
        QList<QPointer<QObject>> first;
        for (QObject* made : cloud->findChildren<BaseCloud*>())
            first.append(made);
        first.append(cloud->findChild<WebSocketServer*>());
        cloud->initialization(folder);
        for (const QPointer<QObject>& made : first)
            QVERIFY(!made);
        // After the second call exactly two BaseCloud children and one WebSocketServer remain, so
        // repeated initialization does not pile up children.
        QCOMPARE(cloud->findChildren<BaseCloud*>().size(), 2);
        QCOMPARE(cloud->findChildren<WebSocketServer*>().size(), 1);
    }

    // Runs last: a destroyed facade is never made again.
    void destroyInstance()
    {
        Nubilo::destroyInstance();
        QVERIFY(!Nubilo::instance());
    }
};

// The class uses Q_OBJECT inside this source file, so the generated moc file included below is
// needed for its slots to register.
TESSARO_TEST_MAIN(TestNubilo)
#include "tst_Nubilo.moc"
