#include "CloudFetchWorker.h"
#include "FakeCloudServer.h"
#include "Nubilo.h"
#include "TestEnvironment.h"
#include "TestImages.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <opencv2/imgproc.hpp>

namespace {

using Groups = QHash<QString, QStringList>;

QJsonObject similarConfig(bool features)
{
    return {{"hasSimilar", true},        {"algorithmHint", 1},  {"SimilarityValue", 40},
            {"isAddFeatures", features}, {"FeaturesValue", 40}, {"isImageType", true},
            {"isImageSize", true},       {"imageMinSize", 4}};
}

cv::Mat resized(const cv::Mat& image, double factor)
{
    cv::Mat out;
    cv::resize(image, out, cv::Size(), factor, factor, cv::INTER_AREA);
    return out;
}

} // namespace

// The similar-image stage of the facade on thumbnails in its downloads folder.
class TestNubiloSimilar : public QObject
{
    Q_OBJECT
    FakeCloudServer server;
    QString dataDir;
    Nubilo* cloud = nullptr;

    QString thumbnail(const QString& id, const cv::Mat& image)
    {
        const QString path = cloud->get_download_dir() + "/" + id + ".jpg";
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(TestImages::encode(image, ".jpg"));
        return path;
    }
    QString dl(const QString& id) const { return cloud->get_download_dir() + "/" + id + ".jpg"; }

    // Lists A and A2 (one content) and the lone pictures B (A made smaller) and C.
    void listScan(int side)
    {
        server.setOneDriveFolder("P", {FakeCloudServer::oneDriveFile("A", "a.jpg", 10, "h1"),
                                       FakeCloudServer::oneDriveFile("A2", "a2.jpg", 10, "h1"),
                                       FakeCloudServer::oneDriveFile("B", "b.jpg", 8, "h2"),
                                       FakeCloudServer::oneDriveFile("C", "c.jpg", 9, "h3")});
        QSignalSpy end(cloud, SIGNAL(onAllComplate(bool)));
        cloud->start_traversal_files({"P"}, 7);
        QVERIFY(end.wait(5000) || !end.isEmpty());
        const cv::Mat a = TestImages::photo(side, side, 1);
        thumbnail("A", a);
        thumbnail("A2", a);
        thumbnail("B", resized(a, 0.9));
        thumbnail("C", TestImages::photo(side, side, 2));
    }

    // Runs the stage; the groups it ends with, the progress it showed, whether it was stopped.
    Groups runStage(const QStringList& thumbnails, QList<double>* progress = nullptr,
                    bool* aborted = nullptr, bool stop = false)
    {
        QSignalSpy groups(cloud, &Nubilo::onFindedDuplicateItem);
        QSignalSpy end(cloud, SIGNAL(onAllComplate(bool)));
        QSignalSpy change(cloud, &Nubilo::processChange);
        cloud->group_similar_thumbnails(thumbnails);
        if (stop)
            cloud->stop_all_tasks();
        if (!end.wait(20000) && end.isEmpty())
            return {{"timeout", {}}};
        if (aborted)
            *aborted = end.at(0).at(0).toBool();
        if (progress) {
            for (const auto& call : std::as_const(change))
                *progress << call.at(0).toDouble();
        }
        return groups.isEmpty() ? Groups{{"no groups", {}}} : groups.at(0).at(0).value<Groups>();
    }

private slots:
    void initTestCase()
    {
        cloud = Nubilo::instance();
        dataDir = TestEnvironment::dataFolder() + "/";
        cloud->initialization(dataDir);
        server.install();
        CloudFetchWorker::setTimings({3000, 10, 2});
        QDir().mkpath(dataDir + "account");
        QFile token(dataDir + "account/one@b.c_7");
        QVERIFY(token.open(QIODevice::WriteOnly));
        token.write(QJsonDocument(QJsonObject{{"cloud_id", 7},
                                              {"access_token", "AT"},
                                              {"refresh_token", "RT"},
                                              {"expiration", 3600},
                                              {"created_at",
                                               QDateTime::currentDateTime().toString(Qt::ISODate)},
                                              {"account", "one@b.c"}})
                        .toJson());
        token.close();
        QVERIFY(cloud->start_authorization("one@b.c", 7, 1));
    }

    void init()
    {
        cloud->set_common_config({});
        cloud->set_similar_config(similarConfig(false));
    }

    // A similar picture joins the duplicate group of its original; every copy carries the
    // picture's similarity, and a file with no similar picture stays out.
    void similarPicturesJoinTheDuplicateGroup()
    {
        listScan(64);
        QList<double> progress;
        bool aborted = true;
        const Groups groups = runStage({dl("A"), dl("C"), dl("A2"), dl("B")}, &progress, &aborted);
        QVERIFY(!aborted);
        QCOMPARE(groups.keys(), QStringList{"h1"});
        QCOMPARE(groups.value("h1"), (QStringList{dl("A"), dl("A2"), dl("B")}));
        QCOMPARE(cloud->getCFP("A2", "similarValue").toInt(), 100);
        QVERIFY(!cloud->getCFP("A2", "similar").toBool());
        QVERIFY(cloud->getCFP("B", "similar").toBool());
        QVERIFY(cloud->getCFP("B", "similarValue").toInt() < 100);
        QCOMPARE(progress.last(), 80.0);
    }

    // With the feature-point re-check the worker's progress fills 0-80 and the check 80-100.
    void recheckWithFeaturePoints()
    {
        cloud->set_similar_config(similarConfig(true));
        listScan(320);
        QList<double> progress;
        const Groups groups = runStage({dl("A"), dl("B"), dl("C")}, &progress);
        QCOMPARE(groups.keys(), QStringList{"h1"});
        QCOMPARE(groups.value("h1"), (QStringList{dl("A"), dl("A2"), dl("B")}));
        QVERIFY(progress.contains(80.0));
        QCOMPARE(progress.last(), 100.0);
        for (double value : std::as_const(progress))
            QVERIFY(value >= 0 && value <= 100);
    }

    // A stop while pictures are grouped ends the scan as stopped with the duplicate groups.
    void stopWhileGrouping()
    {
        listScan(64);
        QStringList many;
        for (int i = 0; i < 500; ++i)
            many << dl("A") << dl("B");
        bool aborted = false;
        const Groups groups = runStage(many, nullptr, &aborted, true);
        QVERIFY(aborted);
        QCOMPARE(groups.keys(), QStringList{"h1"});
        QCOMPARE(groups.value("h1"), (QStringList{dl("A"), dl("A2")}));
    }
};

TESSARO_TEST_MAIN(TestNubiloSimilar)
#include "tst_NubiloSimilar.moc"
