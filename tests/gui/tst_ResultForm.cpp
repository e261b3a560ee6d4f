/*
 * Tests the result window: initTestCase writes photos, documents and a similar pair into a
 * temporary tree, and init refills the shared TFileData store with groups of them before every
 * test, so a test that clears or replaces the store leaves the next one unaffected. Each test
 * builds a ResultForm, waits through ResultWindowProbe::waitLoaded, then drives its buttons, menus
 * and models and checks labels, rows and store selections. ChunkGate holds the group loader at a
 * chosen chunk, DeadShare makes a folder stop answering through StallingDisk, and ReviveAfter
 * revives that folder if a test outlasts its bound. The share tests pass only if the GUI thread
 * never touched the stalled files and the watchdog never fired.
 */
#include "AppGlobals.h"
#include "BusyQtPool.h"
#include "DialogScript.h"
#include "FindWidget.h"
#include "GroupLoader.h"
#include "ImageCacheManager.h"
#include "ImageItem.h"
#include "LKPreferences.h"
#include "MountGuard.h"
#include "Nubilo.h"
#include "PreviewPicture.h"
#include "ResultForm.h"
#include "ResultWindowProbe.h"
#include "SplitButton.h"
#include "StallingDisk.h"
#include "TConstants.h"
#include "TControlUI.h"
#include "TFileData.h"
#include "TImageListView.h"
#include "TImageModel.h"
#include "TRoundCornerButton.h"
#include "TUtils.h"
#include "TaskPools.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// Holds the group loader when it reaches one chunk, until released; every wait is bounded.
class ChunkGate
{
public:
    // Installs a loader hook that blocks the thread that reaches chunk `chunk` until release() or
    // 20 seconds. The hook takes no captures, so all the state it reads is static. A new gate
    // resets that state and replaces the hook, which is how the second gate in the closing test is
    // reused while the first is still alive.
    explicit ChunkGate(int chunk)
    {
        // Chunks are numbered from 0: a gate at 0 holds the loader before anything is appended,
        // and a gate at 1 holds it after the first chunk.
        target = chunk;
        held = false;
        open = false;
        GroupLoader::setChunkHook([](int reached) {
            std::unique_lock lock(mutex);
            // Other chunks, and every chunk after release(), pass straight through.
            if (reached != target || open)
                return;
            // Marks the loader as held and wakes waiters before blocking, so waitHeld() sees it
            // while the loader is still stopped.
            held = true;
            changed.notify_all();
            // wait_for gives up the mutex while it waits, so release() can take it. The 20-second
            // bound keeps a test that fails before releasing from stopping the loader forever.
            changed.wait_for(lock, std::chrono::seconds(20), [] { return open; });
        });
    }
    // Releases before it removes the hook, so a loader still blocked inside the hook goes on
    // instead of waiting out its bound.
    ~ChunkGate()
    {
        release();
        GroupLoader::setChunkHook(nullptr);
    }
    // The GUI thread's events go on meanwhile: they start the chunks.
    bool waitHeld()
    {
        // qWaitFor runs the event loop between checks and returns false after 10 seconds without
        // the loader being held.
        return QTest::qWaitFor(
            [] {
                const std::lock_guard lock(mutex);
                return held;
            },
            10000);
    }
    // Calling it twice is harmless; the destructor calls it again after a test has already
    // released.
    void release()
    {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }

private:
    // Static so that the captureless hook can reach it; each gate shares this state.
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline int target = 0;
    static inline bool held = false;
    static inline bool open = false;
};

// Brings a dead share back if a test is still running after `seconds`: a window that waits
// for the share then goes on instead of hanging the run, and the test sees that it waited.
class ReviveAfter
{
public:
    // The watchdog thread starts in the initializer list. It may read mutex, changed and done at
    // once, so those members are declared before `dog` and are constructed before the thread
    // starts.
    explicit ReviveAfter(int seconds)
        : dog([this, seconds] {
              std::unique_lock lock(mutex);
              // The predicate guards against spurious wakeups. wait_for returns false only when
              // the full time passed without `done`, and only then does the share come back.
              if (!changed.wait_for(lock, std::chrono::seconds(seconds), [this] { return done; })) {
                  fired = true;
                  StallingDisk::revive();
              }
          })
    {
    }
    // Setting done under the lock before notifying means the thread either sees it in its
    // predicate or is woken, so join() returns at once when the test ends in time.
    ~ReviveAfter()
    {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        changed.notify_all();
        dog.join();
    }
    // Atomic because the watchdog thread writes it while the test thread reads it.
    std::atomic<bool> fired{false};

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::thread dog;
};

// A share that stops answering for the life of the object; then it answers again and what
// waited on it ends.
class DeadShare
{
public:
    // The folder stops answering from construction on; the mode picks whether everything or only
    // reads stall.
    explicit DeadShare(const QString& folder, StallingDisk::Mode mode = StallingDisk::Mode::Dead)
    {
        StallingDisk::stall(folder, mode);
    }
    ~DeadShare()
    {
        // Reviving first lets calls already waiting on the share return. The pools are then
        // drained, each for at most 10 seconds, so tasks still touching the share do not run on
        // into the next test.
        StallingDisk::revive();
        StallingDisk::stall(QString(), StallingDisk::Mode::Answering);
        TaskPools::loading()->waitForDone(10000);
        TaskPools::reading()->waitForDone(10000);
        TaskPools::work()->waitForDone(10000);
    }
};

// Qt Test runs the private slots in declaration order: initTestCase once, then init before each
// test function, and each _data function feeds rows to the test of the same name.
class TestResultForm : public QObject
{
    Q_OBJECT
private:
    // Owns the files made in initTestCase; it lives as long as the test object, so their paths
    // stay valid in every test.
    TempTree tree;
    QString photoA, photoB, photoC, docA, docB, simX, simY;

    // Shorthand for findWidget on the child of `parent` with object name `name`; several tests
    // call it only for the lookup.
    template <class T> static T* w(const QWidget& parent, const char* name)
    {
        return findWidget<T>(&parent, name);
    }
    // Reads NameRole of column 0 row by row, so comparing the list checks the order of the groups
    // as well as their names.
    static QStringList groupNames(const ResultForm& form)
    {
        QStringList names;
        TImageModel* model = groups(form);
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data(TImageModel::NameRole).toString();
        return names;
    }
    // Both models are reached through ResultWindowProbe: groups is the list of groups, images the
    // rows of the chosen groups.
    static TImageModel* groups(const ResultForm& form) { return ResultWindowProbe::groups(form); }
    static TImageModel* images(const ResultForm& form) { return ResultWindowProbe::images(form); }

    // Three photo copies (two selected), two document copies (one selected), a similar pair.
    void fillStore()
    {
        // The store is one instance shared with every form; clear() drops whatever the last test
        // left.
        TFileData* store = TFileData::instance();
        store->clear();
        // Groups are keyed by md5HexUpper of their first path, the key the tests look up later.
        store->addGroup(md5HexUpper(photoA), {photoA, photoB, photoC});
        // Two of the three photos selected, which with docB makes the figure of 3 that several
        // tests expect.
        store->setSelected(md5HexUpper(photoA), {photoB, photoC});
        store->addGroup(md5HexUpper(docA), {docA, docB});
        store->setSelected(md5HexUpper(docA), {docB});
        // The suffix carries the entry's score: similarEntryBecomesARowWithItsScore reads
        // similarity 87 and SimilarRole for simY. The third argument repeats the similar entry,
        // and nothing in the group is selected.
        store->addGroup(md5HexUpper(simX), {simX, simY + "_simlar_87"}, {simY + "_simlar_87"});
    }

private slots:
    // Runs once before every test, so the files here are shared by all of them.
    void initTestCase()
    {
        // English as the program loads it, so that counted words agree with their figure.
        loadTranslations(1);
        // The translator must be installed once, after loading; later loadTranslations calls in
        // countedWordsFollowTheLanguage swap languages under it.
        QApplication::installTranslator(&appTranslator);
        // Solid red, so that previews can be checked by their centre pixel.
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        photoA = tree.path("p1/sunset.png");
        tree.folder("p1");
        tree.folder("p2");
        tree.folder("p3");
        // Saving only succeeds once p1 exists; tree.path() only builds the name.
        QVERIFY(red.save(photoA));
        photoB = tree.path("p2/sunset.png");
        photoC = tree.path("p3/sunset.png");
        // Byte-for-byte copies of photoA, so the three photos form one duplicate group.
        QFile::copy(photoA, photoB);
        QFile::copy(photoA, photoC);
        // 1000 bytes each; the size sums later (2 * photo + 1000, 2000 for the documents) rely on
        // this.
        docA = tree.fileOfSize("d1/report.pdf", 1000);
        docB = tree.fileOfSize("d2/report.pdf", 1000);
        QImage green(32, 32, QImage::Format_RGB32);
        green.fill(Qt::green);
        simX = tree.path("s/beach.png");
        simY = tree.path("s/beach2.png");
        tree.folder("s");
        QVERIFY(green.save(simX));
        // Scaled to 30×30, so simY differs from simX in bytes and size and can only be a similar
        // entry.
        QVERIFY(green.scaled(30, 30).save(simY));
        // The window starts in local mode; opensOnCloudResults switches it and sets it back.
        TControlUI::instance()->isCloud = false;
    }

    // Each test starts from the same seven files and three selections, whatever the one before it
    // changed.
    void init() { fillStore(); }

    void formHasItsWidgetsAndTexts()
    {
        ResultForm form(QString(), 20);
        QCOMPARE(form.windowTitle(), QStringLiteral("Tessaro"));
        QVERIFY(form.minimumSize() == QSize(880, 380));
        for (const char* name : {"btn_over", "btn_all", "btn_document", "btn_image", "btn_music",
                                 "btn_videos", "btn_archives", "btn_others"})
            w<TRoundCornerButton>(form, name);
        // The three corner modes differ between the first, middle and last category buttons.
        QCOMPARE(w<TRoundCornerButton>(form, "btn_over")->cornerMode(), 3);
        QCOMPARE(w<TRoundCornerButton>(form, "btn_all")->cornerMode(), 1);
        QCOMPARE(w<TRoundCornerButton>(form, "btn_others")->cornerMode(), 2);
        // The packages button is a plain QPushButton, not a round-cornered one, and starts hidden.
        QVERIFY(!qobject_cast<TRoundCornerButton*>(w<QPushButton>(form, "btn_packages")));
        QVERIFY(w<QPushButton>(form, "btn_packages")->isHidden());
        QCOMPARE(w<QPushButton>(form, "btn_archives")->text(), QStringLiteral("Folder"));
        // SplitButton is reached as a QPushButton for its text.
        QCOMPARE(static_cast<QPushButton*>(w<SplitButton>(form, "btn_delete"))->text(),
                 QStringLiteral("Delete"));
        w<QChartView>(form, "chartView");
        QCOMPARE(w<QLabel>(form, "cneterAllLabel")->text(), QStringLiteral("All"));
        w<QFrame>(form, "chatinfo");
        QCOMPARE(w<QLabel>(form, "label_4")->text(),
                 QStringLiteral("of storage space will be freed up."));

        QComboBox* combo = w<QComboBox>(form, "comboBox");
        QCOMPARE(combo->count(), 5);
        QCOMPARE(combo->itemText(0), QStringLiteral("Name"));
        // The sort box offers five keys and starts on Selected, with Name as its first entry.
        QCOMPARE(combo->currentText(), QStringLiteral("Selected"));
        QVERIFY(!combo->isEditable());
        QVERIFY(w<QPushButton>(form, "btn_all")->isChecked());
        QVERIFY(w<QPushButton>(form, "btn_duplicate")->isChecked());
        QVERIFY(w<QPushButton>(form, "btn_right_grid")->isChecked());
        QCOMPARE(w<QSlider>(form, "horizontalSlider")->value(), 160);
        QCOMPARE(w<QStackedWidget>(form, "stackview_main")->currentIndex(), 0);

        // One category, one view button at a time.
        w<QPushButton>(form, "btn_over")->click();
        QVERIFY(!w<QPushButton>(form, "btn_all")->isChecked());
        w<QPushButton>(form, "btn_right_list")->click();
        QVERIFY(!w<QPushButton>(form, "btn_right_grid")->isChecked());
        w<QPushButton>(form, "pushButton_4")->click();
        QVERIFY(!w<QPushButton>(form, "btn_duplicate")->isChecked());
    }

    void emptyResults()
    {
        // Clears what init just filled, so the window loads no group at all.
        TFileData::instance()->clear();
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        QCOMPARE(groups(form)->rowCount(), 0);
        QCOMPARE(images(form)->rowCount(), 0);
        // With nothing to delete the Delete button is off, while search stays usable.
        QVERIFY(!w<QPushButton>(form, "btn_delete")->isEnabled());
        QVERIFY(w<QLineEdit>(form, "lineEdit")->isEnabled());
        // The count is set after loading, so it is polled rather than read once.
        QTRY_COMPARE(w<QLabel>(form, "lab_select")->text(), QStringLiteral("0"));
    }

    void loadsInChunksWithTheBarAboveFiveHundredGroups()
    {
        TFileData* store = TFileData::instance();
        store->clear();
        // 501 groups, one more than the five hundred at which the bar and chunked loading appear.
        // The paths do not exist: building rows needs only the store.
        for (int i = 0; i < 501; ++i)
            store->addGroup(md5HexUpper(QString::number(i)),
                            {QStringLiteral("/gone/%1.jpg").arg(i), "/gone/x.jpg"});
        ResultForm form(QString(), 20);
        QProgressBar* bar = w<QProgressBar>(form, "progressBar");
        // Visible straight after construction, while the loader has not finished yet.
        QVERIFY(!bar->isHidden());
        // Created after the constructor, so only the values set while events run are recorded.
        QSignalSpy values(bar, &QProgressBar::valueChanged);
        // Sorting is blocked until every chunk is in.
        QVERIFY(!w<QComboBox>(form, "comboBox")->isEnabled());
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        QCOMPARE(groups(form)->rowCount(), 501);
        QVERIFY(bar->isHidden());
        QList<int> shown;
        for (const auto& args : std::as_const(values))
            shown << args.at(0).toInt();
        // The six values are 100 * k / 6 rounded down for k = 1..6 (100 / 6 = 16, 200 / 6 = 33,
        // ...), so the load ran in six steps and ended at 100.
        QCOMPARE(shown, (QList<int>{16, 33, 50, 66, 83, 100}));
    }

    // Names, sizes and types of cloud files come from the facade's records.
    void opensOnCloudResults()
    {
        Nubilo* cloud = Nubilo::instance();
        // Records are looked up by id; the store's paths /dl/CA1.jpg and /dl/CA2.jpg carry those
        // ids as their base names.
        cloud->putFileRecord(
            {{"id", "CA1"}, {"name", "trip.jpg"}, {"size", 3000}, {"mimeType", "jpg"}});
        cloud->putFileRecord(
            {{"id", "CA2"}, {"name", "trip copy.jpg"}, {"size", 3000}, {"mimeType", "jpg"}});
        TFileData* store = TFileData::instance();
        store->clear();
        store->addGroup(md5HexUpper("/dl/CA1.jpg"), {"/dl/CA1.jpg", "/dl/CA2.jpg"});
        store->setSelected(md5HexUpper("/dl/CA1.jpg"), {"/dl/CA2.jpg"});
        // Cloud mode for this window only; the inner block destroys the form before the flag is
        // set back.
        TControlUI::instance()->isCloud = true;
        {
            ResultForm form("someone@example.com", 7);
            QVERIFY(ResultWindowProbe::waitLoaded(form));
            // The group takes the record's name, not the base name of the stored path.
            QCOMPARE(groupNames(form), QStringList{"trip.jpg"});
            QCOMPARE(groups(form)->index(0, 0).data(TImageModel::TypeRole).toInt(), 1);
            // One selected copy of 3000 bytes, the size taken from the record.
            QTRY_COMPARE(w<QLabel>(form, "lab_size")->text(), formatSize(3000));
            QCOMPARE(images(form)->rowCount(), 2);
            QCOMPARE(images(form)->index(1, 0).data(TImageModel::NameRole).toString(),
                     QStringLiteral("trip copy.jpg"));
        }
        TControlUI::instance()->isCloud = false;
    }

    // The loader is held after its first chunk: the window closes while the second is being
    // built, which then arrives and is dropped. A window gone before its first chunk arrives
    // takes none either.
    void closingWhileLoadingAppendsNothingMore()
    {
        TFileData* store = TFileData::instance();
        store->clear();
        // 3000 groups give several chunks, so a second chunk is still to come when the window
        // closes.
        for (int i = 0; i < 3000; ++i)
            store->addGroup(md5HexUpper(QString::number(i)),
                            {QStringLiteral("/gone/%1.jpg").arg(i), "/gone/x.jpg"});
        // Holds the loader on reaching chunk 1, after the first chunk has been handed to the
        // window.
        ChunkGate gate(1);
        auto* form = new ResultForm(QString(), 20);
        QVERIFY(gate.waitHeld());
        // Exactly one chunk of rows has arrived while the loader waits.
        QTRY_COMPARE_WITH_TIMEOUT(groups(*form)->rowCount(), GroupLoader::chunkSize, 10000);
        QSignalSpy closing(form, &ResultForm::updateWindows);
        // btnBack closes the window; updateWindows must be emitted synchronously with false.
        w<QPushButton>(*form, "btnBack")->click();
        QVERIFY(!closing.isEmpty());
        QCOMPARE(closing.first().at(0).toBool(), false);
        // Releasing lets the loader build the second chunk for a window that has closed.
        gate.release();
        QVERIFY(TaskPools::loading()->waitForDone(10000));
        // Delivers the queued answer of the second chunk; the row count must not grow.
        QCoreApplication::processEvents();
        QCOMPARE(groups(*form)->rowCount(), GroupLoader::chunkSize);
        delete form;

        // A gate at chunk 0 holds the loader before the first chunk, and the window is deleted
        // while it waits.
        ChunkGate second(0);
        auto* early = new ResultForm(QString(), 20);
        QVERIFY(second.waitHeld());
        delete early;
        second.release();
        QVERIFY(TaskPools::loading()->waitForDone(10000));
        QCoreApplication::processEvents(); // the chunk's answer finds no window
    }

    // The share stops answering after the scan. Choosing groups, a rule, the detail view, the
    // table, a check and the statistics all run on what the store recorded or on the pools,
    // and the window closes; the GUI thread never touched the share.
    void deadShareNeverHoldsTheWindow()
    {
        TempTree share;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString older = share.path("a/photo.png");
        const QString newer = share.path("b/photo.png");
        share.folder("a");
        share.folder("b");
        QVERIFY(picture.save(older));
        QVERIFY(QFile::copy(older, newer));
        // The older copy gets the earlier modification time, so Select Newest must keep
        // b/photo.png.
        share.setModified("a/photo.png", 946684800);
        share.setModified("b/photo.png", 1262304000);
        // Two 700-byte copies in separate folders make a second group, with the copy in d
        // selected.
        const QString notes = share.fileOfSize("c/notes.txt", 700);
        const QString notesCopy = share.fileOfSize("d/notes.txt", 700);
        TFileData* store = TFileData::instance();
        store->clear();
        store->addGroup(md5HexUpper(older), {older, newer});
        store->addGroup(md5HexUpper(notes), {notes, notesCopy});
        store->setSelected(md5HexUpper(notes), {notesCopy});

        // Made after the store holds the groups, so every fact the window needs was recorded
        // before the share stopped.
        const DeadShare dead(share.root());
        // From here on any GUI-thread access to the share is logged and fails the last check.
        StallingDisk::clearGuiThreadCalls();
        ReviveAfter dog(20);

        auto* form = new ResultForm(QString(), 20);
        form->resize(1000, 700);
        form->show();
        QVERIFY(ResultWindowProbe::waitLoaded(*form));
        TImageModel* list = groups(*form);
        // Choosing all groups fills the rows with both groups' files: two photos and two notes.
        w<TImageListView>(*form, "listView")
            ->selectionModel()
            ->select(QItemSelection(list->index(0, 0), list->index(list->rowCount() - 1, 0)),
                     QItemSelectionModel::ClearAndSelect);
        TImageModel* rows = images(*form);
        QCOMPARE(rows->rowCount(), 4);
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QModelIndex index = rows->index(row, 0);
            // Each row's size and date must come from the store's recorded facts; reading the
            // share would stall.
            const FileFacts recorded =
                store->fileFacts(index.data(TImageModel::PathRole).toString());
            QCOMPARE(index.data(TImageModel::SizeTextRole).toString(), formatSize(recorded.size));
            QCOMPARE(index.data(TImageModel::DateRole).toString(),
                     formatDateTime(QDateTime::fromMSecsSinceEpoch(recorded.modifiedMs, Qt::UTC)));
        }

        // A mark that no rule chooses: the rule's answer is in once the mark is gone.
        store->setSelected(md5HexUpper(older), {QStringLiteral("mark")});
        menuEntry(w<QPushButton>(*form, "btnMenu")->menu(), "Select Newest")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!store->isSelected(md5HexUpper(older), "mark"), 10000);
        QCOMPARE(store->selectedFiles(md5HexUpper(older)), QStringList{newer});

        // grab() paints the window in the list and flow views; a paint that read the share would
        // hang here.
        w<QPushButton>(*form, "btn_right_list")->click();
        QVERIFY(!form->grab().isNull());
        w<QPushButton>(*form, "btn_right_flow")->click();
        QVERIFY(!form->grab().isNull());
        // Checking the older photo gives 3 selected: newer, older and notesCopy.
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->index(row, 0).data(TImageModel::PathRole).toString() == older)
                rows->setItemChecked(rows->index(row, 0), Qt::Checked, Qt::CheckStateRole, true);
        QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>(*form, "lab_select")->text(), QStringLiteral("3"),
                                  10000);
        w<TRoundCornerButton>(*form, "btn_over")->click();
        QVERIFY(!form->grab().isNull());
        // This rule reads the pictures: its answer waits for the share, the window does not.
        menuEntry(w<QPushButton>(*form, "btnMenu")->menu(), "Select high-resolution")->trigger();
        QVERIFY(!form->grab().isNull());
        delete form;

        // A watchdog that fired would mean something waited 20 seconds for the share.
        QVERIFY(!dog.fired);
        QCOMPARE(StallingDisk::guiThreadCalls(), QStringList());
    }

    // A count held by a share that stopped answering is left to end on its own: neither a new
    // check nor closing the window after the statistics waits for it.
    void noWaitForACountHeldByTheShare()
    {
        TempTree share;
        const QString first = share.path("one");
        const QString second = share.path("two");
        // Each folder holds one 300-byte file; the folder pair becomes one group with `second`
        // selected.
        share.fileOfSize("one/x.dat", 300);
        share.fileOfSize("two/x.dat", 300);
        const QString plain = share.fileOfSize("p/y.dat", 50);
        const QString plainCopy = share.fileOfSize("q/y.dat", 50);
        TFileData* store = TFileData::instance();
        store->clear();
        store->addDirGroup(md5HexUpper(first), {{first, 1, 300}, {second, 1, 300}});
        store->setSelected(md5HexUpper(first), {second});
        store->addGroup(md5HexUpper(plain), {plain, plainCopy});

        // Stalls everything under the share, the plain files included, once the store is filled.
        const DeadShare dead(share.root());
        ReviveAfter dog(20);

        auto* form = new ResultForm(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(*form));
        // The count of the chosen folder waits on the share; the window starts that read once
        // the store's figures are in.
        QTRY_VERIFY_WITH_TIMEOUT(StallingDisk::waitingCalls() >= 1, 10000);
        TImageModel* list = groups(*form);
        // Chooses the plain group by key, so its two rows replace whatever was shown.
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->index(row, 0).data(TImageModel::KeyRole).toString() == md5HexUpper(plain))
                w<TImageListView>(*form, "listView")
                    ->selectionModel()
                    ->setCurrentIndex(list->index(row, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(images(*form)->rowCount(), 2);
        // A check while the count still waits must go through at once, raising the group's
        // selection to 1.
        images(*form)->setItemChecked(images(*form)->index(0, 0), Qt::Checked, Qt::CheckStateRole,
                                      true);
        QVERIFY2(!dog.fired, "a check waited for the count before it");
        QCOMPARE(store->selectedCount(md5HexUpper(plain)), 1);

        // Opening the statistics and deleting the window must not wait for the count either.
        w<TRoundCornerButton>(*form, "btn_over")->click();
        delete form;
        QVERIFY2(!dog.fired, "closing the window waited for the statistics");
        // The blocked read is left running; it ends when DeadShare revives the share.
        QVERIFY(StallingDisk::waitingCalls() >= 1);
    }

    // Thumbnails of a share whose reads stopped answering hold every thread that loads from the
    // files that one disk may hold; a result window opened then still loads its rows, which need
    // the store alone.
    void rowsLoadWhileThumbnailsHoldTheLoaders()
    {
        TempTree share;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // One picture per loading thread, so each loader can be held by one thumbnail.
        const int readers = TaskPools::loading()->maxThreadCount();
        QList<ImageItem> items;
        for (int i = 0; i < readers; ++i) {
            ImageItem item;
            item.key = QStringLiteral("S");
            item.name = QStringLiteral("p%1.png").arg(i);
            item.path = share.path(item.name);
            item.type = CategoryImage;
            QVERIFY(picture.save(item.path));
            items << item;
        }
        // A standalone icon model outside any window; its thumbnail requests use the loading pool.
        TImageModel thumbnails(TImageModel::IconView, TImageModel::imageCacheBytes);
        thumbnails.setImageItems(items);

        // Only reads stall, so files can still be listed but their contents never arrive.
        const DeadShare dead(share.root(), StallingDisk::Mode::ReadsDead);
        ReviveAfter dog(40);
        for (int row = 0; row < readers; ++row)
            thumbnails.requestThumbnail(row);
        // At least half the loaders (and at least one) are blocked before the window opens.
        QVERIFY(StallingDisk::waitForWaitingCalls(std::max(1, readers / 2), 10000));

        // The store still holds init's groups: three groups and three selected files.
        ResultForm form(QString(), 20);
        QVERIFY2(ResultWindowProbe::waitLoaded(form), "the rows waited behind the thumbnails");
        QCOMPARE(groups(form)->rowCount(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>(form, "lab_select")->text(), QStringLiteral("3"),
                                  10000);
        QVERIFY(!dog.fired);
    }

    // A share stops answering while the thumbnails of its pictures load, and they are more than
    // the threads that load: a result window opened then still gets the thumbnails of its
    // pictures on another disk.
    void localThumbnailsComeWhileAShareHoldsItsOwn()
    {
        TempTree share;
        // A tmpfs mount puts the share on another disk than the local files; without it the test
        // has nothing to show and is skipped.
        const MountGuard disk = MountGuard::tmpfs(share.root());
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.error()));
        QThreadPool* loading = TaskPools::loading();
        const int usualThreads = loading->maxThreadCount();
        // Two loaders only, so the eight share pictures are more than the threads; the guard
        // restores the usual count on every exit.
        loading->setMaxThreadCount(2);
        const auto threads =
            qScopeGuard([loading, usualThreads] { loading->setMaxThreadCount(usualThreads); });
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        TFileData* store = TFileData::instance();
        store->clear();
        for (int i = 0; i < 4; ++i) {
            const QString a = share.path(QStringLiteral("s%1/a.png").arg(i));
            const QString b = share.path(QStringLiteral("s%1/b.png").arg(i));
            share.folder(QStringLiteral("s%1").arg(i));
            QVERIFY(picture.save(a));
            QVERIFY(picture.save(b));
            store->addGroup(md5HexUpper(a), {a, b});
        }

        const DeadShare dead(share.root(), StallingDisk::Mode::ReadsDead);
        StallingDisk::clearGuiThreadCalls();
        ReviveAfter dog(40);
        // This window's thumbnails read the share and get stuck; it stays open while the second
        // window loads.
        ResultForm held(QString(), 20);
        held.show();
        QVERIFY(ResultWindowProbe::waitLoaded(held));
        QVERIFY(StallingDisk::waitForWaitingCalls(1, 10000));

        // The second window gets init's local files.
        fillStore();
        ResultForm form(QString(), 20);
        form.show();
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        const QString shown = groups(form)->index(0, 0).data(TImageModel::PathRole).toString();
        QCOMPARE(shown, photoA);
        // The first group's thumbnail of photoA must arrive although the share holds the loaders
        // of its own disk.
        QTRY_VERIFY_WITH_TIMEOUT(groups(form)->hasCachedPixmap(shown), 10000);
        QVERIFY(!dog.fired);
        QCOMPARE(StallingDisk::guiThreadCalls(), QStringList());
    }

    // The statistics counted a share that stopped answering until every thread that reads the
    // disk for them waits on it, and a folder of the share is selected. A check, the figures,
    // the Delete button and a rule by recorded dates still answer; the bytes of the folder read
    // "unknown" until the share answers again.
    void figuresAnswerWhileTheShareHoldsTheReaders()
    {
        TempTree share;
        TempTree local;
        TFileData* store = TFileData::instance();
        store->clear();
        // The larger of the two pools, so that 2 * held groups on the share are more than every
        // reading thread.
        const int held =
            std::max(TaskPools::reading()->maxThreadCount(), TaskPools::work()->maxThreadCount());
        for (int i = 0; i < 2 * held; ++i) {
            const QString a = share.fileOfSize(QStringLiteral("a%1/x.dat").arg(i), 10);
            const QString b = share.fileOfSize(QStringLiteral("b%1/x.dat").arg(i), 10);
            store->addGroup(QStringLiteral("S%1").arg(i), {a, b});
        }
        share.fileOfSize("f1/y.dat", 300);
        share.fileOfSize("f2/y.dat", 300);
        const QString folder = share.path("f2");
        // A folder group whose selected folder f2 sits on the share; its bytes can only be read
        // from there.
        store->addDirGroup("DIR", {{share.path("f1"), 1, 300}, {folder, 1, 300}});
        store->setSelected("DIR", {folder});
        // The local pair is not stalled: a rule by recorded dates can still answer.
        const QString older = local.fileOfSize("n/notes.txt", 100);
        const QString newer = local.fileOfSize("m/notes.txt", 100);
        local.setModified("n/notes.txt", 946684800);
        local.setModified("m/notes.txt", 1262304000);
        store->addGroup("LOCAL", {older, newer});

        const int usualBound = TaskPools::readBoundMs();

        // Reads give up after 300 ms in this test.
        TaskPools::setReadBoundMs(300);
        const auto bound = qScopeGuard([usualBound] { TaskPools::setReadBoundMs(usualBound); });
        const DeadShare dead(share.root());
        ReviveAfter dog(40);

        auto* form = new ResultForm(QString(), 20);
        // Guards are destroyed in reverse order: the form goes first, then the watchdog, then
        // DeadShare revives and drains the pools, and the read bound comes back last.
        const auto end = qScopeGuard([form] { delete form; });
        form->resize(1000, 700);
        QVERIFY(ResultWindowProbe::waitLoaded(*form));
        w<TRoundCornerButton>(*form, "btn_over")->click();
        // The statistics could not count the share within the bound, so the centre reads
        // "unknown".
        QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>(*form, "centerSizeLabel")->text(),
                                  QStringLiteral("unknown"), 10000);
        // Every thread that reads for the statistics is now blocked on the share.
        QTRY_VERIFY_WITH_TIMEOUT(StallingDisk::waitingCalls() >= held, 10000);
        w<QPushButton>(*form, "btn_all")->click();

        TImageModel* list = groups(*form);
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->index(row, 0).data(TImageModel::KeyRole).toString() == "LOCAL")
                w<TImageListView>(*form, "listView")
                    ->selectionModel()
                    ->setCurrentIndex(list->index(row, 0), QItemSelectionModel::ClearAndSelect);
        TImageModel* rows = images(*form);
        QCOMPARE(rows->rowCount(), 2);
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->index(row, 0).data(TImageModel::PathRole).toString() == older)
                rows->setItemChecked(rows->index(row, 0), Qt::Checked, Qt::CheckStateRole, true);
        // The selected folder plus the checked older file make 2.
        QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>(*form, "lab_select")->text(), QStringLiteral("2"),
                                  10000);
        QVERIFY(w<QPushButton>(*form, "btn_delete")->isEnabled());
        // A size not known is said in a sentence of its own, not put where the figure stands.
        QTRY_COMPARE_WITH_TIMEOUT(
            w<QLabel>(*form, "label_4")->text(),
            QStringLiteral("How much storage space will be freed up is not known yet."), 10000);
        // The size label is hidden while the sentence in label_4 says that the size is not known.
        QVERIFY(w<QLabel>(*form, "lab_size")->isHidden());

        // The rule swaps older for newer in LOCAL, so the count stays at 2.
        menuEntry(w<QPushButton>(*form, "btnMenu")->menu(), "Select Newest")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(store->selectedFiles("LOCAL"), QStringList{newer}, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>(*form, "lab_select")->text(), QStringLiteral("2"),
                                  10000);

        // The share answers again: the folder's bytes come in.
        StallingDisk::revive();
        // The folder's 300 bytes plus newer's 100, now that the share answers.
        QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>(*form, "lab_size")->text(), formatSize(300 + 100),
                                  10000);
        QVERIFY(!w<QLabel>(*form, "lab_size")->isHidden());
        QCOMPARE(w<QLabel>(*form, "label_4")->text(),
                 QStringLiteral("of storage space will be freed up."));
        QVERIFY(!dog.fired);
    }

    // A count of the statistics started before the results changed is not taken for a count of
    // what they are now: the next look at the statistics counts again.
    void statisticsCountedBeforeAChangeAreCountedAgain()
    {
        TempTree share;
        const QString a = share.fileOfSize("a/x.dat", 10);
        const QString b = share.fileOfSize("b/x.dat", 10);
        // Adds a share group to init's seven files before the window opens.
        TFileData::instance()->addGroup("SHARE", {a, b});
        auto* form = new ResultForm(QString(), 20);
        const auto end = qScopeGuard([form] { delete form; });
        QVERIFY(ResultWindowProbe::waitLoaded(*form));
        QLabel* total = w<QLabel>(*form, "lab_all_num");
        {
            const DeadShare dead(share.root());
            ReviveAfter dog(20);
            // The statistics start counting and block on the share.
            w<TRoundCornerButton>(*form, "btn_over")->click();
            QTRY_VERIFY_WITH_TIMEOUT(StallingDisk::waitingCalls() >= 1, 10000);
            // Ignoring the document group changes the results while that count still waits.
            emit w<TImageListView>(*form, "iconView")->groupIgnore(md5HexUpper(docA), 0, 2);
            QVERIFY(!TFileData::instance()->groups.contains(md5HexUpper(docA)));
        }
        // The count from before the change ends: 7 found files and the two on the share.
        QTRY_COMPARE_WITH_TIMEOUT(total->text(), QStringLiteral("9"), 10000);
        w<QPushButton>(*form, "btn_all")->click();
        w<TRoundCornerButton>(*form, "btn_over")->click();
        // A new look at the statistics counts again: three photos, two similar files and the two
        // share files make 7 once the documents are gone.
        QTRY_COMPARE_WITH_TIMEOUT(total->text(), QStringLiteral("7"), 10000);
    }

    void selectedCountAndSizeFollowTheChecks()
    {
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        const qint64 photo = QFileInfo(photoA).size();
        // Photos B and C plus docB.
        QTRY_COMPARE(w<QLabel>(form, "lab_select")->text(), QStringLiteral("3"));
        // Two photos and one 1000-byte document.
        QTRY_COMPARE(w<QLabel>(form, "lab_size")->text(), formatSize(2 * photo + 1000));
        QVERIFY(w<QPushButton>(form, "btn_delete")->isEnabled());

        // The first group after loading is the one with most selected files: the photos.
        QCOMPARE(images(form)->rowCount(), 3);
        QModelIndex checked;
        for (int row = 0; row < 3; ++row)
            if (images(form)->index(row, 0).data(TImageModel::PathRole).toString() == photoB)
                checked = images(form)->index(row, 0);
        QVERIFY(checked.isValid());
        // Unchecking photoB drops both figures by one photo and writes the change through to the
        // store and the group's count.
        images(form)->setItemChecked(checked, Qt::Unchecked, Qt::CheckStateRole, true);
        QTRY_COMPARE(w<QLabel>(form, "lab_select")->text(), QStringLiteral("2"));
        QTRY_COMPARE(w<QLabel>(form, "lab_size")->text(), formatSize(photo + 1000));
        QCOMPARE(TFileData::instance()->selectedCount(md5HexUpper(photoA)), 1);
        QCOMPARE(groups(form)->index(0, 0).data(TImageModel::SelectedCountRole).toInt(), 1);
    }

    void categorySearchAndSort()
    {
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        w<QPushButton>(form, "btn_document")->click();
        QCOMPARE(groupNames(form), QStringList{"report.pdf"});
        QCOMPARE(images(form)->rowCount(), 2);

        // The search looks through every group, whatever category is chosen.
        w<QPushButton>(form, "btn_image")->click();
        QCOMPARE(groups(form)->rowCount(), 2);
        QLineEdit* search = w<QLineEdit>(form, "lineEdit");
        // "REPORT" finds report.pdf although the image category is chosen, so the search ignores
        // both category and case.
        QTest::keyClicks(search, "REPORT");
        QCOMPARE(groupNames(form), QStringList{"report.pdf"});
        search->clear();
        QCOMPARE(groups(form)->rowCount(), 3);

        // The same entry twice: ascending, then descending.
        QComboBox* combo = w<QComboBox>(form, "comboBox");
        // Activating the Name entry twice reverses the order.
        emit combo->activated(0);
        QCOMPARE(groupNames(form), (QStringList{"beach.png", "report.pdf", "sunset.png"}));
        emit combo->activated(0);
        QCOMPARE(groupNames(form), (QStringList{"sunset.png", "report.pdf", "beach.png"}));
    }

    void similarEntryBecomesARowWithItsScore()
    {
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        QLineEdit* search = w<QLineEdit>(form, "lineEdit");
        // Leaves only the similar group in the list, which is then made current.
        QTest::keyClicks(search, "beach");
        auto* list = w<TImageListView>(form, "listView");
        list->selectionModel()->setCurrentIndex(groups(form)->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect);
        QCOMPARE(images(form)->rowCount(), 2);
        const QModelIndex second = images(form)->index(1, 0);
        QCOMPARE(second.data(TImageModel::PathRole).toString(), simY);
        QCOMPARE(second.data(TImageModel::SimilarityRole).toInt(), 87);
        QVERIFY(second.data(TImageModel::SimilarRole).toBool());
        // The group's first file gets 100 and no suffix is needed.
        QCOMPARE(images(form)->index(0, 0).data(TImageModel::SimilarityRole).toInt(), 100);

        // Nothing selected: no rows and no headers.
        list->selectionModel()->clearSelection();
        QCOMPARE(images(form)->rowCount(), 0);
    }

    void viewSwitchesAndPreview()
    {
        ResultForm form(QString(), 20);
        form.resize(1000, 700);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        QStackedWidget* pages = w<QStackedWidget>(form, "stackedWidget");
        QSlider* slider = w<QSlider>(form, "horizontalSlider");
        QLabel* preview = w<QLabel>(form, "labImage");
        QTableView* table = w<QTableView>(form, "tableView");

        // The list view stays on page 0 but hides the size slider, which only the grid uses.
        w<QPushButton>(form, "btn_right_list")->click();
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(slider->isHidden());

        // The table takes the first file when the grid has no current one; its picture shows.
        w<QPushButton>(form, "btn_right_flow")->click();
        QCOMPARE(pages->currentIndex(), 1);
        QCOMPARE(table->currentIndex().row(), 0);
        QTRY_VERIFY(!preview->pixmap().isNull());
        const QImage shown = preview->pixmap().toImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));

        // A document shows its icon.
        w<QPushButton>(form, "btn_document")->click();
        QCOMPARE(table->currentIndex().row(), 0);
        QTRY_VERIFY(preview->pixmap().toImage().pixelColor(preview->pixmap().width() / 2,
                                                           preview->pixmap().height() / 2) !=
                    QColor(Qt::red));

        w<QPushButton>(form, "btn_right_grid")->click();
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(!slider->isHidden());
    }

    // A wide photo in the table: decoded once, reduced to the preview's size. The window
    // shrinking rescales that picture; only growing past it decodes again, once it settles.
    void previewDecodesOncePerFile()
    {
        // The folder stays in the tree after the test, but init's store no longer names it.
        tree.folder("wide");
        const QString a = tree.path("wide/panorama.jpg");
        const QString b = tree.path("wide/panorama copy.jpg");
        // 4000 pixels wide, far wider than any preview, so a decode reduced to the box is plainly
        // narrower.
        QImage picture(4000, 400, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(a, "JPG"));
        QVERIFY(QFile::copy(a, b));
        TFileData* store = TFileData::instance();
        store->clear();
        store->addGroup(md5HexUpper(a), {a, b});

        ResultForm form(QString(), 20);
        std::atomic_int decodes{0};
        std::atomic_int widest{0};
        // The decoder may run on another thread, so the count and the widest width are atomics.
        form.previewDecoder = [&](const QString& path, int type, const QSize& box,
                                  const std::atomic_bool& cancelled) {
            ++decodes;
            const PreviewPicture::Decoded decoded =
                PreviewPicture::decode(path, type, box, cancelled);
            widest = std::max(widest.load(), decoded.image.width());
            return decoded;
        };
        form.resize(1000, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        QLabel* preview = w<QLabel>(form, "labImage");
        w<QPushButton>(form, "btn_right_flow")->click();
        // Opening the flow view decodes the current file once.
        QTRY_COMPARE(decodes.load(), 1);
        QTRY_VERIFY(!preview->pixmap().isNull() && preview->pixmap().width() <= preview->width());
        // Gives any late decode time to run before the width is checked.
        QTest::qWait(300);
        // The decoded width is capped by the preview's width, or by 64 when the label is still
        // narrower.
        QVERIFY2(widest > 0 && widest <= std::max(preview->width(), 64),
                 qPrintable(QString::number(widest)));

        // Three shrinking steps: each rescales the picture already decoded.
        for (const QSize size : {QSize(980, 690), QSize(950, 650), QSize(900, 600)}) {
            form.resize(size);
            QCoreApplication::processEvents();
        }
        QTest::qWait(300);
        QCOMPARE(decodes.load(), 1);
        QVERIFY(preview->pixmap().width() <= preview->width());

        const int narrow = preview->width();
        form.resize(1500, 800);
        QTRY_VERIFY(preview->width() > narrow);
        // Growing past the decoded width brings one more decode, and only one after it settles.
        QTRY_COMPARE(decodes.load(), 2);
        QTest::qWait(300);
        QCOMPARE(decodes.load(), 2);
        // The new decode is wider than the old box but still reduced from the 4000-pixel source.
        QVERIFY(widest > narrow && widest < 4000);
    }

    void previewNoLongerWantedIsCancelled_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("another file chosen") << false;
        QTest::newRow("window closed") << true;
    }

    // A decode whose picture is no longer wanted is told to stop reading the file.
    void previewNoLongerWantedIsCancelled()
    {
        QFETCH(bool, closed);
        // Outlives the window: its decode may still run when the window is gone.
        struct Decodes
        {
            // Shared with the decoder lambda, so the decoder can still write here after the form
            // is reset.
            std::atomic_int count{0};
            std::atomic_bool firstHeld{false};
            std::atomic_bool firstCancelled{false};
        };
        const auto decodes = std::make_shared<Decodes>();
        auto form = std::make_unique<ResultForm>(QString(), 20);
        form->previewDecoder = [decodes](const QString& path, int type, const QSize& box,
                                         const std::atomic_bool& cancelled) {
            // Only the first decode spins until it is cancelled or 10 seconds pass, then records
            // what it saw.
            if (++decodes->count == 1) {
                decodes->firstHeld = true;
                QElapsedTimer bound;
                bound.start();
                while (!cancelled && bound.elapsed() < 10000)
                    QThread::msleep(2);
                decodes->firstCancelled = cancelled.load();
            }
            // Every decode then runs normally, so the second file's picture arrives.
            return PreviewPicture::decode(path, type, box, cancelled);
        };
        form->resize(1000, 700);
        QVERIFY(ResultWindowProbe::waitLoaded(*form));
        w<QPushButton>(*form, "btn_right_flow")->click();
        QTRY_VERIFY_WITH_TIMEOUT(decodes->firstHeld, 5000);
        if (closed) {
            // Destroying the window while the first decode spins must cancel it.
            form.reset();
        } else {
            QTableView* table = w<QTableView>(*form, "tableView");
            // Choosing row 1 leaves the first decode unwanted.
            table->setCurrentIndex(table->model()->index(1, 0));
        }
        QTRY_VERIFY_WITH_TIMEOUT(decodes->firstCancelled, 5000);
        if (!closed) {
            // The second file gets its own decode and its picture.
            QTRY_COMPARE_WITH_TIMEOUT(decodes->count.load(), 2, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(!w<QLabel>(*form, "labImage")->pixmap().isNull(), 5000);
        }
    }

    // The preview decodes on the program's own pool: it comes while every thread of Qt's global
    // pool, which the window needs to paint, is taken.
    void previewDecodesBesideABusyQtPool()
    {
        ResultForm form(QString(), 20);
        std::atomic_int decoded{0};
        form.previewDecoder = [&](const QString& path, int type, const QSize& box,
                                  const std::atomic_bool& cancelled) {
            const PreviewPicture::Decoded picture =
                PreviewPicture::decode(path, type, box, cancelled);
            ++decoded;
            return picture;
        };
        // Made last, so that it lets go first: a decode queued on Qt's pool runs before the
        // window goes.
        const BusyQtPool busy;
        form.resize(1000, 700);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        w<QPushButton>(form, "btn_right_flow")->click();
        // The first decode must arrive while Qt's pool is fully taken.
        QTRY_COMPARE_WITH_TIMEOUT(decoded.load(), 1, 20000);
        QLabel* preview = w<QLabel>(form, "labImage");
        QTRY_VERIFY(!preview->pixmap().isNull());
        const QImage shown = preview->pixmap().toImage();
        QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
    }

    void overviewShowsTheCategoryTotals()
    {
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        w<QPushButton>(form, "btn_over")->click();
        QCOMPARE(w<QStackedWidget>(form, "stackview_main")->currentIndex(), 1);
        QLabel* total = w<QLabel>(form, "lab_all_num");
        // Three photos, two documents and the two similar files.
        QTRY_COMPARE(total->text(), QStringLiteral("7"));
        const qint64 photo = QFileInfo(photoA).size();
        // Every found file's bytes: three photo copies, two 1000-byte documents and the similar
        // pair.
        const qint64 all = 3 * photo + 2000 + QFileInfo(simX).size() + QFileInfo(simY).size();
        QCOMPARE(w<QLabel>(form, "centerSizeLabel")->text(), formatSize(all));
        // The images count takes the similar pair as well as the three photos.
        QCOMPARE(w<QLabel>(form, "lab_images_num")->text(), QStringLiteral("5"));
        QCOMPARE(w<QLabel>(form, "lab_documents_size")->text(), formatSize(2000));
        QCOMPARE(w<QLabel>(form, "lab_videos_num")->text(), QStringLiteral("0"));
        QCOMPARE(w<QChartView>(form, "chartView")->chart()->series().size(), 1);

        // A category button leads back to the groups.
        w<QPushButton>(form, "btn_all")->click();
        QCOMPARE(w<QStackedWidget>(form, "stackview_main")->currentIndex(), 0);
    }

    void closingStoresTheSizeAndReportsOnce()
    {
        auto* form = new ResultForm(QString(), 20);
        // The window deletes itself after closing; the QPointer sees when that happens.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->resize(930, 640);
        form->show();
        QVERIFY(ResultWindowProbe::waitLoaded(*form));
        QSignalSpy closing(form, &ResultForm::updateWindows);
        QPointer<ResultForm> alive(form);
        form->close();
        QVERIFY(!closing.isEmpty());
        // The size at closing is stored under ResultForm.size in the user settings.
        QCOMPARE(makeUserSettings()->value("ResultForm.size").toSize(), QSize(930, 640));
        // Deletion comes after close() returns, so it is polled.
        QTRY_VERIFY(alive.isNull());
    }

    void incompleteScanNoteOnlyForItsScan()
    {
        // Collects the message boxes the window opens, so none waits for a click.
        DialogScript script;
        ImageCacheManager& cache = ImageCacheManager::instance();
        // With these limits an image cache entry is written, and then similarComplaged is called
        // with zeros, before any window is built.
        cache.setLimits(0, 0);
        cache.writeToDisk("/images/a.jpg", cv::Mat(4, 4, CV_8UC1, cv::Scalar(1)));
        TControlUI::instance()->similarComplaged(0, 0);
        {
            ResultForm form(QString(), 20);
            QTRY_COMPARE(script.boxes().size(), 1);
            QCOMPARE(script.boxes().first().title, QStringLiteral("Incomplete scan"));
        }
        // A second window for the same scan must not show the note again.
        ResultForm again(QString(), 20);
        QTest::qWait(50);
        QCOMPARE(script.boxes().size(), 1);
    }

    // Searches by exact text. A missing entry ends the whole run through qFatal, so every caller
    // gets a non-null action.
    static QAction* menuEntry(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        qFatal("no menu entry %s", qPrintable(text));
    }

    void selectMenuAppliesRulesToTheShownGroups()
    {
        ResultForm form(QString(), 20);
        QMenu* select = w<QPushButton>(form, "btnMenu")->menu();
        QVERIFY(select);
        QCOMPARE(select->objectName(), QStringLiteral("senMenu"));
        // Eleven actions; the two resolution and quality rules carry ids 4 and 6.
        QCOMPARE(select->actions().size(), 11);
        QCOMPARE(menuEntry(select, "Select high-resolution")->data().toInt(), 4);
        QCOMPARE(menuEntry(select, "Select high-quality")->data().toInt(), 6);
        {
            DialogScript script;
            // Used while the window is still loading, an entry only shows the Loading Data box.
            menuEntry(select, "Deselect")->trigger(); // still loading
            QCOMPARE(script.boxes().size(), 1);
            QCOMPARE(script.boxes().first().title, QStringLiteral("Loading Data"));
        }
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        // The photos are shown; the documents keep their selection.
        menuEntry(select, "Deselect")->trigger();
        QTRY_COMPARE(TFileData::instance()->selectedCount(md5HexUpper(photoA)), 0);
        QCOMPARE(TFileData::instance()->selectedCount(md5HexUpper(docA)), 1);
        QTRY_COMPARE(w<QLabel>(form, "lab_select")->text(), QStringLiteral("1"));
        // One selected file takes the singular words; four take the plural.
        QCOMPARE(w<QLabel>(form, "label")->text(), QStringLiteral("file selected."));
        menuEntry(select, "Select All")->trigger();
        QTRY_COMPARE(TFileData::instance()->selectedCount(md5HexUpper(photoA)), 3);
        QCOMPARE(images(form)->index(0, 0).data(TImageModel::CheckedRole).toBool(), true);
        QTRY_COMPARE(w<QLabel>(form, "lab_select")->text(), QStringLiteral("4"));
        QCOMPARE(w<QLabel>(form, "label")->text(), QStringLiteral("files selected."));
    }

    // The words after the selected figure agree with it as each language counts: French takes
    // none as one, European Portuguese as many.
    void countedWordsFollowTheLanguage_data()
    {
        // The languages are given by number: 1 English, 2 French, 3 Portuguese, as the row names
        // say.
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("words");
        QTest::newRow("English, none") << 1 << 0 << "files selected.";
        QTest::newRow("French, none") << 2 << 0 << "fichier sélectionné.";
        QTest::newRow("French, two") << 2 << 2 << "fichiers sélectionnés.";
        QTest::newRow("Portuguese, none") << 3 << 0 << "ficheiros selecionados.";
        QTest::newRow("Portuguese, one") << 3 << 1 << "ficheiro selecionado.";
    }
    void countedWordsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(int, count);
        QFETCH(QString, words);
        // Whatever row runs, English is loaded again afterwards, as initTestCase left it.
        const auto english = qScopeGuard([] { loadTranslations(1); });
        loadTranslations(language);
        // The count picks the plural form, so zero can take the singular in French and the plural
        // in Portuguese.
        QCOMPARE(QCoreApplication::translate("ResultForm", "file(s) selected.", nullptr, count),
                 words);
    }

    // Each entry of the Select menu applies its own rule. The three photo copies differ only in
    // age (p1 oldest, p3 newest); with equal keys a rule keeps the first or the last copy.
    void selectMenuEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("selected"); // folders of the chosen copies
        QTest::newRow("newest") << "Select Newest" << QStringList{"p2", "p3"};
        QTest::newRow("oldest") << "Select Oldest" << QStringList{"p1", "p2"};
        QTest::newRow("file name") << "Select by Filename" << QStringList{"p2", "p3"};
        QTest::newRow("high resolution") << "Select high-resolution" << QStringList{"p1", "p2"};
        QTest::newRow("low resolution") << "Select low-resolution" << QStringList{"p2", "p3"};
        QTest::newRow("high quality") << "Select high-quality" << QStringList{"p1", "p2"};
        QTest::newRow("low quality") << "Select low-quality" << QStringList{"p2", "p3"};
        QTest::newRow("all") << "Select All" << QStringList{"p1", "p2", "p3"};
        QTest::newRow("none") << "Deselect" << QStringList{};
    }
    void selectMenuEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, selected);
        // p1 oldest, p3 newest.
        tree.setModified("p1/sunset.png", 946684800);
        tree.setModified("p2/sunset.png", 1104537600);
        tree.setModified("p3/sunset.png", 1262304000);
        // Refilled after the dates change, so the store records the new dates; the photos'
        // selection goes back to p2 and p3.
        fillStore(); // the dates as the scan found them
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        // A mark that no rule answers: the answer is in once it is gone.
        TFileData::instance()->setSelected(md5HexUpper(photoA), {QStringLiteral("mark")});
        menuEntry(w<QPushButton>(form, "btnMenu")->menu(), entry)->trigger();
        QTRY_VERIFY(!TFileData::instance()->isSelected(md5HexUpper(photoA), "mark"));
        QStringList folders;
        for (const QString& path : TFileData::instance()->selectedFiles(md5HexUpper(photoA)))
            folders << QFileInfo(path).dir().dirName();
        // Sorted, because the rule's order of files is not compared.
        folders.sort();
        QCOMPARE(folders, selected);
    }

    void filterMenuAndSimilaritySlider()
    {
        // The minimum similarity now is 55, which sets the slider's minimum.
        LKPreferences::instance()->general->setSimilarityPercent(55);
        TFileData* store = TFileData::instance();
        store->clear();
        // A row below today's threshold, as an older scan or a project may hold.
        store->addGroup(md5HexUpper(simX), {simX, simY + "_simlar_40", docA + "_simlar_70"},
                        {simY + "_simlar_40", docA + "_simlar_70"});
        // The selected path has no suffix, and only one row counts as selected.
        store->setSelected(md5HexUpper(simX), {simY});
        ResultForm form(QString(), 20);
        QVERIFY(ResultWindowProbe::waitLoaded(form));
        // All three rows are shown at first, the one below the threshold too.
        QCOMPARE(images(form)->rowCount(), 3);
        QMenu* filter = w<QPushButton>(form, "btnFilterMenu")->menu();
        QVERIFY(filter);
        QSlider* slider = filter->findChild<QSlider*>();
        QVERIFY(slider);
        QCOMPARE(slider->minimum(), 55);
        QCOMPARE(slider->value(), 55);

        menuEntry(filter, "Show Only Selected Files")->trigger();
        // Only the selected row is left.
        QCOMPARE(images(form)->rowCount(), 1);
        QVERIFY(!menuEntry(filter, "Show All Files")->isChecked());
        menuEntry(filter, "Show Only Duplicate Files")->trigger();
        // Only simX counts as a duplicate.
        QCOMPARE(images(form)->rowCount(), 1);
        menuEntry(filter, "Show All Files")->trigger();
        QCOMPARE(images(form)->rowCount(), 3);

        slider->setValue(100);
        // setValue alone filters nothing; the rows change when the slider is released.
        emit slider->sliderReleased();
        // At 100 only the group's own file remains.
        QCOMPARE(images(form)->rowCount(), 1);
        slider->setValue(60);
        emit slider->sliderReleased();
        // At 60 the entry at 70 is shown and the one at 40 is not.
        QCOMPARE(images(form)->rowCount(), 2);
        slider->setValue(slider->minimum());
        emit slider->sliderReleased();
        // At the minimum the threshold is 0, so the entry at 40 shows again.
        QCOMPARE(images(form)->rowCount(), 3);
    }

    void filterThreshold_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("threshold");
        // A value at the minimum filters nothing; above it the value is the threshold.
        QTest::newRow("at the minimum nothing is held back") << 55 << 55 << 0;
        QTest::newRow("above it") << 70 << 55 << 70;
        QTest::newRow("exact copies only") << 100 << 55 << 100;
    }
    void filterThreshold()
    {
        QFETCH(int, value);
        QFETCH(int, minimum);
        QFETCH(int, threshold);
        QCOMPARE(ResultForm::filterThreshold(value, minimum), threshold);
    }

    void groupMenuSelectsByFolderPriority()
    {
        LKPriorityMap& priorities = LKPreferences::instance()->selection->mapPriority;
        priorities.clear();
        // p1 has priority 1, p2 has 2 and p3 has 3.
        priorities.insert(tree.path("p1"), 1);
        priorities.insert(tree.path("p2"), 2);
        priorities.insert(tree.path("p3"), 3);
        // Rule 3 picks two of the three copies and leaves photoA out; nullptr is passed for the
        // last argument.
        const QStringList chosen = ResultForm::groupRuleFiles({photoA, photoB, photoC}, 3, nullptr);
        // Cleared before any comparison, so a failing check does not leave priorities for later
        // tests.
        priorities.clear();
        QCOMPARE(chosen.size(), 2);
        QVERIFY(!chosen.contains(photoA));
        // Rule 9 picks nothing.
        QCOMPARE(ResultForm::groupRuleFiles({photoA, photoB, photoC}, 9, nullptr), QStringList{});
    }

    void headersFromFileRows_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("headers");
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("two groups") << QStringList{"A", "A", "B"} << "A:0+2 B:2+1";
        // A key seen again joins its first header: A counts 2 rows from row 0, and B starts at row
        // 2 after them.
        QTest::newRow("a group split by a filter keeps one header")
            << QStringList{"A", "B", "A"} << "A:0+2 B:2+1";
    }
    void headersFromFileRows()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, headers);
        QList<ImageItem> rows;
        for (const QString& key : keys) {
            ImageItem item;
            item.key = key;
            item.name = key.toLower() + ".jpg";
            rows << item;
        }
        QStringList described;
        // Each header's name must be the name of its key's rows.
        for (const GroupHeader& header : ResultForm::rebuildGroupHeadersFromImageList(rows)) {
            QCOMPARE(header.name, header.key.toLower() + ".jpg");
            described << QStringLiteral("%1:%2+%3")
                             .arg(header.key)
                             .arg(header.firstRow)
                             .arg(header.count);
        }
        QCOMPARE(described.join(' '), headers);
    }
};

TESSARO_TEST_MAIN(TestResultForm)
#include "tst_ResultForm.moc"
