#include "ImageCacheManager.h"
#include "LogCapture.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <sys/stat.h>

namespace {

QByteArray header(qint32 type, qint32 rows, qint32 cols)
{
    QByteArray bytes(12, '\0');
    qToBigEndian(type, bytes.data());
    qToBigEndian(rows, bytes.data() + 4);
    qToBigEndian(cols, bytes.data() + 8);
    return bytes;
}

cv::Mat hashOf(int seed)
{
    cv::Mat m(1, 8, CV_8U);
    cv::RNG(uint64(seed) + 1).fill(m, cv::RNG::UNIFORM, 0, 256);
    return m;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

namespace {

const char childVariable[] = "TST_IMAGE_CACHE_CHILD";

// A second copy of the program: begins an image matching, stores a matrix of its own and
// clears, as a similar scan does.
int runChild(int argc, char** argv)
{
    if (qgetenv(childVariable) != "match")
        return -1;
    QCoreApplication app(argc, argv);
    ImageCacheManager& cache = ImageCacheManager::instance();
    cache.setMaxCache();
    cache.setLimits(0, 1 << 20);
    if (!cache.insert(QStringLiteral("/child.jpg"), hashOf(99)))
        return 2;
    cache.clear();
    return 0;
}

} // namespace

class TestImageCacheManager : public QObject
{
    Q_OBJECT
private:
    ImageCacheManager& cache = ImageCacheManager::instance();

    QStringList cacheFiles() const
    {
        return QDir(cache.cacheFolder()).entryList({"*.cache"}, QDir::Files | QDir::System);
    }

private slots:
    void init()
    {
        cache.setMaxCache();
        cache.clear();
    }

    // The files live in a folder of the user's own cache, closed to everyone else.
    void privateFolder()
    {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY(cache.cacheFolder().startsWith(base));
        QCOMPARE(QFileInfo(cache.cacheFolder()).path(), base + "/image_cache");
        QVERIFY(QFileInfo(cache.cacheFolder()).fileName().startsWith("copy-"));
        for (const QString& folder : {QFileInfo(cache.cacheFolder()).path(), cache.cacheFolder()}) {
            struct stat st
            {
            };
            QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(int(st.st_mode & 0777), 0700);
        }
    }

    // Without memory budget every matrix goes to a file; the notice is logged five times in
    // the life of the process, and each file reads back equal.
    void spillsToDisk()
    {
        cache.setLimits(0, 1 << 20);
        LogCapture log;
        QList<cv::Mat> stored;
        for (int i = 0; i < 10; ++i) {
            stored.append(hashOf(i));
            QVERIFY(cache.insert(QStringLiteral("/p/%1.jpg").arg(i), stored.last()));
        }
        QCOMPARE(log.messages().filter("Memory cache is full").size(), 5);
        QCOMPARE(cacheFiles().size(), 10);

        QFile file(cache.cacheFilePath("/p/3.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(12), header(CV_8UC1, 1, 8));
        QCOMPARE(file.size(), 20);
        for (int i = 0; i < 10; ++i) {
            cv::Mat back;
            QVERIFY(cache.get(QStringLiteral("/p/%1.jpg").arg(i), back));
            QCOMPARE(cv::norm(back, stored[i], cv::NORM_INF), 0.0);
        }

        // A histogram-sized float matrix that is not continuous is written row by row.
        const cv::Mat wide(50, 80, CV_32FC1, cv::Scalar(0.25f));
        const cv::Mat part = wide(cv::Rect(10, 0, 60, 50));
        QVERIFY(!part.isContinuous());
        QVERIFY(cache.insert("/p/hist.jpg", part));
        cv::Mat back;
        QVERIFY(cache.get("/p/hist.jpg", back));
        QCOMPARE(back.size(), cv::Size(60, 50));
        QCOMPARE(cv::norm(back, part, cv::NORM_INF), 0.0);
    }

    void memoryTier()
    {
        cache.setLimits(16, 0);
        QVERIFY(cache.insert("/m/a", hashOf(1)));
        QVERIFY(cache.insert("/m/a", hashOf(2))); // already held: kept as it was
        QVERIFY(cache.insert("/m/b", hashOf(3)));
        cv::Mat a;
        QVERIFY(cache.get("/m/a", a));
        QCOMPARE(cv::norm(a, hashOf(1), cv::NORM_INF), 0.0);
        QVERIFY(cacheFiles().isEmpty());
        // Memory full and no disk budget: the third matrix is not stored.
        QVERIFY(!cache.insert("/m/c", hashOf(4)));
        QVERIFY(cache.isDiskCacheFull());
        cache.clear();
        QVERIFY(!cache.get("/m/a", a));
    }

    // When the disk budget runs out the flag is set; clear() removes every ".cache" file of
    // the folder but keeps the flag until the next run's setMaxCache().
    void diskBudgetRunsOut()
    {
        cache.setLimits(0, 2 * 20);
        QVERIFY(cache.insert("/d/1", hashOf(1)));
        QVERIFY(cache.insert("/d/2", hashOf(2)));
        LogCapture log;
        QVERIFY(!cache.insert("/d/3", hashOf(3)));
        QVERIFY(cache.isDiskCacheFull());
        QVERIFY(log.contains("[ImageCacheManager]: **** Disk cache is full. ****"));
        cv::Mat m;
        QVERIFY(!cache.get("/d/3", m));

        writeFile(cache.cacheFolder() + "/x.cache", "foreign");
        cache.clear();
        QVERIFY(cacheFiles().isEmpty());
        QVERIFY(cache.isDiskCacheFull());
        cache.setMaxCache();
        QVERIFY(!cache.isDiskCacheFull());
    }

    // A file left by an interrupted run may hold the other algorithm's matrix: the next run
    // removes it, and a write always replaces what is there.
    void leftoverFilesAreNeverReused()
    {
        const QString stale = cache.cacheFilePath("/l/a.jpg");
        writeFile(stale, header(CV_32FC1, 1, 2) + QByteArray(8, '\1'));
        cache.setMaxCache();
        QVERIFY(!QFile::exists(stale));

        cache.setLimits(0, 1 << 20);
        writeFile(stale, header(CV_32FC1, 1, 2) + QByteArray(8, '\1'));
        QVERIFY(cache.insert("/l/a.jpg", hashOf(5)));
        cv::Mat back;
        QVERIFY(cache.get("/l/a.jpg", back));
        QCOMPARE(back.type(), CV_8UC1);
        QCOMPARE(cv::norm(back, hashOf(5), cv::NORM_INF), 0.0);
    }

    // A link planted under a cache file's name is neither written through nor read through.
    void linksAreNotFollowed()
    {
        TempTree outside;
        const QString victim = outside.file("victim.txt", "keep me");
        cache.setLimits(0, 1 << 20);
        const QString name = cache.cacheFilePath("/s/a.jpg");
        QVERIFY(QFile::link(victim, name));
        QVERIFY(!cache.insert("/s/a.jpg", hashOf(6)));
        QFile file(victim);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));

        writeFile(outside.path("planted"), header(CV_8UC1, 1, 8) + QByteArray(8, '\2'));
        const QString other = cache.cacheFilePath("/s/b.jpg");
        QVERIFY(QFile::link(outside.path("planted"), other));
        cv::Mat m;
        QVERIFY(!cache.get("/s/b.jpg", m));
        cache.clear();
        QVERIFY(QFile::exists(victim));
        QVERIFY(cacheFiles().isEmpty());
    }

    void corruptFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated data") << header(CV_8UC1, 1, 8) + QByteArray(4, '\0');
        QTest::newRow("header cut short") << header(CV_8UC1, 1, 8).left(7);
        QTest::newRow("no rows") << header(CV_8UC1, 0, 8) + QByteArray(8, '\0');
        QTest::newRow("negative type") << header(-1, 1, 8) + QByteArray(8, '\0');
        QTest::newRow("impossible type") << header(0x7fff, 1, 8) + QByteArray(8, '\0');
        QTest::newRow("over a gigabyte") << header(CV_32FC4, 100000, 100000) + QByteArray(8, '\0');
        QTest::newRow("huge rows and cols")
            << header(CV_64FC4, 0x7fffffff, 0x7fffffff) + QByteArray(8, '\0');
    }

    // Broken files are refused without reading past their end.
    void corruptFiles()
    {
        QFETCH(QByteArray, content);
        writeFile(cache.cacheFilePath("/c/a.jpg"), content);
        cv::Mat m;
        QVERIFY(!cache.readFromDisk("/c/a.jpg", m));
        QVERIFY(!cache.get("/c/a.jpg", m));
    }

    // A second copy of the program starting its own image matching (which clears what earlier
    // runs left) never removes the features this copy is using; the folder it leaves when it
    // ends is removed by the next run here.
    void secondCopyLeavesTheFilesInUse()
    {
        cache.setLimits(0, 1 << 20);
        for (int i = 0; i < 20; ++i)
            QVERIFY(cache.insert(QStringLiteral("/two/%1.jpg").arg(i), hashOf(i)));
        const QString base = QFileInfo(cache.cacheFolder()).path();
        const auto copies = [&] {
            return QDir(base).entryList({"copy-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
        };

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childVariable, "match");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        for (int i = 0; i < 20; ++i) {
            cv::Mat back;
            QVERIFY2(cache.get(QStringLiteral("/two/%1.jpg").arg(i), back),
                     qPrintable(QString::number(i)));
            QCOMPARE(cv::norm(back, hashOf(i), cv::NORM_INF), 0.0);
        }
        QVERIFY(!cache.featuresLost());
        // The child's folder, left when it ended, goes with the next run; this copy's stays.
        QCOMPARE(copies().size(), 2);
        cache.setMaxCache();
        QCOMPARE(copies(), QStringList{QFileInfo(cache.cacheFolder()).fileName()});
        QCOMPARE(QDir(base).entryList({"copy-*.lock"}, QDir::Files | QDir::Hidden).size(), 1);
    }
};

TESSARO_TEST_MAIN_WITH_CHILD(TestImageCacheManager, runChild)
#include "tst_ImageCacheManager.moc"
