/*
 * Tests ImageSuffix::isImageSuffix, which judges a name only by its last suffix and ignores letter
 * case. A second check makes its list agree with the image category in fileCategoryMap.
 */
#include "ImageSuffix.h"
#include "TConstants.h"
#include "TestMain.h"

class TestImageSuffix : public QObject
{
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("image");
        QTest::newRow("capitals") << "a.JPG" << true;
        QTest::newRow("heic") << "b.heic" << true;
        // Only the last suffix counts, so ".zip" decides this one.
        QTest::newRow("last suffix counts") << "x.jpg.zip" << false;
        QTest::newRow("no dot") << "README" << false;
        QTest::newRow("trailing dot") << "photo." << false;
        QTest::newRow("audio") << "song.mp3" << false;
        // A dot in a folder name does not count; only the file name's own suffix does.
        QTest::newRow("folder with a dot") << "a.png/readme" << false;
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, image);
        QCOMPARE(ImageSuffix::isImageSuffix(name), image);
    }

    // The library keeps its own copy of the program's image suffixes: the two must agree.
    void sameSuffixesAsTheProgram()
    {
        const QStringList suffixes = fileCategoryMap.value(CategoryImage);
        // The fixed count of 64 makes any suffix added to or removed from the category show up
        // here.
        QCOMPARE(suffixes.size(), 64);
        for (const QString& suffix : suffixes) {
            QVERIFY2(ImageSuffix::isImageSuffix("f." + suffix), qPrintable(suffix));
            QVERIFY2(ImageSuffix::isImageSuffix("F." + suffix.toUpper()), qPrintable(suffix));
        }
        // Not one document suffix may pass as an image.
        for (const QString& suffix : fileCategoryMap.value(CategoryDocument))
            QVERIFY2(!ImageSuffix::isImageSuffix("f." + suffix), qPrintable(suffix));
    }
};

TESSARO_TEST_MAIN(TestImageSuffix)
#include "tst_ImageSuffix.moc"
