#include "GroupItemAutoSelector.h"
#include "ImageItem.h"
#include "ResultForm.h"
#include "StallingDisk.h"
#include "TConstants.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TImageModel.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QPixmapCache>
#include <QScopeGuard>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// A share that stops answering while pictures of it are read on the pools. Qt reads every
// picture, the window's own icons too, through a lock of the whole process, and looks up file
// types through another; a reader of ours held on the share must hold neither, or the window
// waits with it the next time it draws an icon.
class TestDeadShareReaders : public QObject
{
    Q_OBJECT
private:
    TempTree tree;
    QString share;

    // What the GUI thread does that reads pictures and types through Qt: the icon of a folder
    // added to the list, the type lookup a desktop's icon provider makes for it, and a new
    // result window with its icons, shown while the event loop turns.
    void guiWork()
    {
        // As a window opened later would find it, once the cache let go of the icons.
        QPixmapCache::clear();
        const QFileInfo folder(tree.root());
        QVERIFY(!QFileIconProvider().icon(folder).pixmap(32, 32).isNull());
        QVERIFY(QMimeDatabase().mimeTypeForFile(folder).isValid());
        ResultForm form(QString(), 20);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(50);
    }

    // Runs the GUI work; when it has not returned within the bound, the share answers again so
    // that it can, and the test fails.
    void guiWorkReturnsWhileDead()
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        bool revived = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!ended.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
                revived = true;
                StallingDisk::revive();
            }
        });
        guiWork();
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_all();
        watchdog.join();
        QVERIFY2(!revived, "the GUI thread waited for a reader held on the dead share");
    }

private slots:
    void initTestCase()
    {
        TControlUI::instance()->isCloud = false;
        TFileData::instance()->clear();
        share = tree.folder("share");
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(tree.path("share/photo.jpg"), "JPG"));
        QVERIFY(picture.save(tree.path("share/photo.png"), "PNG"));
        tree.file("share/notes", QByteArray(20000, 'n'));
    }

    void cleanup()
    {
        StallingDisk::revive();
        StallingDisk::stall(QString(), StallingDisk::Mode::Answering);
        StallingDisk::clearGuiThreadCalls();
    }

    void windowDrawsBesideAHeldReader_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("file");
        QTest::newRow("thumbnail of a photo") << "thumbnail"
                                              << "photo.jpg";
        QTest::newRow("icon of a document") << "thumbnail"
                                            << "notes";
        QTest::newRow("resolution rule of a photo") << "resolution"
                                                    << "photo.png";
    }

    // The readers wait in our own reads on the dead share; meanwhile the GUI thread draws.
    void windowDrawsBesideAHeldReader()
    {
        QFETCH(QString, reader);
        QFETCH(QString, file);
        const QString path = tree.path("share/" + file);
        // The files open as from a cache; their bytes never come.
        StallingDisk::stall(share, StallingDisk::Mode::ReadsDead);

        std::unique_ptr<TImageModel> model;
        std::unique_ptr<QThread> selector;
        auto end = qScopeGuard([&] {
            StallingDisk::revive();
            if (model)
                QTRY_COMPARE_WITH_TIMEOUT(model->runningTaskCount(), 0, 20000);
            if (selector)
                QVERIFY(selector->wait(20000));
        });
        if (reader == "thumbnail") {
            model =
                std::make_unique<TImageModel>(TImageModel::IconView, TImageModel::imageCacheBytes);
            ImageItem item;
            item.key = "K";
            item.path = path;
            item.name = file;
            item.type = file.endsWith(".jpg") ? CategoryImage : CategoryDocument;
            model->setImageItems({item});
            model->requestThumbnail(0);
        } else {
            selector.reset(QThread::create([path] {
                GroupItemAutoSelector::selectByResolution({path, path + "-gone"}, nullptr, true);
            }));
            selector->start();
        }
        QVERIFY(StallingDisk::waitForWaitingCalls(1, 20000));

        guiWorkReturnsWhileDead();
        QVERIFY2(StallingDisk::guiThreadCalls().isEmpty(),
                 qPrintable(StallingDisk::guiThreadCalls().join('\n')));
    }
};

TESSARO_TEST_MAIN(TestDeadShareReaders)
#include "tst_DeadShareReaders.moc"
