/*
 * Exercises TImageModel in its two modes, the group list (ListView) and the file cards (IconView),
 * together with the thumbnail loaders it relies on. Most tests build a model through makeModel,
 * fill it from the TFileData singleton via loadAllGroups or directly with appendGroups and
 * setImageItems, then read rows back by role and watch its signals with QSignalSpy. Filters, sorts
 * and removals are checked against both the visible rows and the full list that a cleared filter
 * shows again. Thumbnail tests start real loads and wait with the QTRY_ macros, and they also call
 * onImageLoadTaskFinash by hand in place of late, cancelled or stale answers. init empties the
 * store before each test function, so store contents never carry from one test to the next.
 */
#include "BusyQtPool.h"
#include "FastParallelFilter.h"
#include "ImageFile.h"
#include "ImageLoadTask.h"
#include "Nubilo.h"
#include "PreviewPicture.h"
#include "ProcessReads.h"
#include "StallingDisk.h"
#include "TConstants.h"
#include "TFileData.h"
#include "TImageModel.h"
#include "TUtils.h"
#include "TaskPools.h"
#include "TempTree.h"
#include "TestImages.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThreadPool>

#include <chrono>
#include <future>
#include <memory>
#include <numeric>

using Role = TImageModel::ItemRole;

// Every model of these tests runs under the item model tester, which fails the test on any
// broken promise of the model (bad indexes in signals, rows counted wrong, unbalanced signals).
class TestImageModel : public QObject
{
    Q_OBJECT
private:
    // Shared by all test functions of the one test object, so files written here persist across
    // tests; png simply rewrites a path each time it is called with it, as the data-driven tests
    // do.
    TempTree tree;

    // Owns a model and the tester watching it. Members are destroyed in reverse order of
    // declaration, so the tester goes before the model it points at.
    struct Checked
    {
        std::unique_ptr<TImageModel> model;
        std::unique_ptr<QAbstractItemModelTester> tester;
        // Lets tests call model methods as through a pointer; QSignalSpy and QItemSelectionModel
        // still take the raw pointer via model.get().
        TImageModel* operator->() const { return model.get(); }
        TImageModel& operator*() const { return *model; }
    };

    // `bytes` bounds the thumbnail cache; 0 for the window's own bound of that mode.
    static Checked makeModel(TImageModel::DataModel mode, qint64 bytes = 0)
    {
        Checked checked;
        // A bound of zero or less falls back to the class's own constant for the mode:
        // groupCacheBytes for ListView, imageCacheBytes for any other mode.
        if (bytes <= 0)
            bytes = mode == TImageModel::ListView ? TImageModel::groupCacheBytes
                                                  : TImageModel::imageCacheBytes;
        checked.model = std::make_unique<TImageModel>(mode, bytes);
        // In QtTest reporting mode the tester reports each broken model rule as a failure of the
        // running test function.
        checked.tester = std::make_unique<QAbstractItemModelTester>(
            checked.model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        return checked;
    }

    // The visible rows as text: the given role of each row, blank-separated.
    static QString rows(const TImageModel& model, int role = Role::NameRole)
    {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row, 0).data(role).toString();
        // A row whose role is empty still adds its separator, so an empty last value leaves a
        // trailing blank, as in "Holiday.JPG ".
        return out.join(' ');
    }

    // The files are count made-up paths /nowhere/<i>/<name>, so files.size() equals count; count 3
    // and name "a" give /nowhere/0/a, /nowhere/1/a and /nowhere/2/a. None exist on disk, and path
    // is not one of them.
    static GroupItem group(const QString& key, const QString& name, qint64 size, int count,
                           int selected, int type)
    {
        GroupItem item;
        item.key = key;
        item.name = name;
        item.path = "/nowhere/" + name;
        item.size = size;
        item.count = count;
        item.selectedCount = selected;
        item.type = type;
        for (int i = 0; i < count; ++i)
            item.files << QString("/nowhere/%1/%2").arg(i).arg(name);
        return item;
    }

    // A file row of type 1 whose shown name is the last part of path, "/p/e.jpg" giving "e.jpg",
    // which rows() prints by default.
    static ImageItem image(const QString& key, const QString& path, bool similar = false,
                           int similarity = 100, bool checked = false)
    {
        ImageItem item;
        item.key = key;
        item.path = path;
        item.name = QFileInfo(path).fileName();
        item.similar = similar;
        item.similarity = similarity;
        item.checked = checked;
        item.type = 1;
        return item;
    }

    // Writes a solid-colour PNG under the temporary tree, creating its folder first, and returns
    // the absolute path. A file that cannot be written aborts the run, since every later check
    // would read a missing picture.
    QString png(const QString& relative, int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = tree.path(relative);
        tree.folder(QFileInfo(relative).path());
        if (!picture.save(path, "PNG"))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static void resetStore() { TFileData::instance()->clear(); }

    // Five groups whose sort keys tell every role apart.
    static QList<GroupItem> sortFixture()
    {
        // In order: names b, a, C, IMG_0001.JPG, d; sizes 300, 100, 200, 50, 400; counts 3, 3, 2,
        // 4, 2; selected 1, 2, 2, 0, 0; types 1, 2, 1, 5, 2. Counts tie for b and a and for C and
        // d, and the selected counts break those ties.
        return {group("K1", "b", 300, 3, 1, 1), group("K2", "a", 100, 3, 2, 2),
                group("K3", "C", 200, 2, 2, 1), group("K4", "IMG_0001.JPG", 50, 4, 0, 5),
                group("K5", "d", 400, 2, 0, 2)};
    }

private slots:
    // Qt Test calls init before every test function, so each starts with an empty store.
    void init() { resetStore(); }

    void loadBuildsGroupRowsFromTheStore()
    {
        const QString a1 = tree.fileOfSize("load/a1.txt", 10);
        const QString a2 = tree.fileOfSize("load/a2.txt", 10);
        const QString p1 = png("load/p1.png", 4, 3);
        const QString p2 = png("load/p2.png", 4, 3);
        const QString d1 = tree.folder("load/d1");
        const QString d2 = tree.folder("load/d2");
        TFileData* store = TFileData::instance();
        // Five groups of different kinds: two 10-byte text files, two PNGs stored with the
        // similar-entry suffix and listed again as the group's similar entries, two paths that do
        // not exist, a group with no entries and a folder group.
        store->addGroup("TXT", {a1, a2});
        store->addGroup("SIM", {p1 + "_simlar_87", p2 + "_simlar_100"},
                        {p1 + "_simlar_87", p2 + "_simlar_100"});
        store->addGroup("GONE", {"/missing/x.jpg", "/missing/y.jpg"});
        store->addGroup("EMPTY", {});
        // The folder entries carry their own sizes, 700 and 800; the test expects the group to
        // weigh their sum, 1500.
        store->addDirGroup("DIR", {{d1, 2, 700}, {d2, 2, 800}});
        // Selection is recorded in the store per group key; TXT and DIR each get one selected
        // member, which SelectedCountRole reports as 1.
        store->setSelected("TXT", {a2});
        store->setSelected("DIR", {d2});

        auto model = makeModel(TImageModel::ListView);
        QSignalSpy loaded(model.model.get(), &TImageModel::onLoadComplated);
        model->loadAllGroups(TImageModel::SortBySize, false, nullptr);
        // loadAllGroups reports once when done. Its second argument is the summed size: 10 + 10
        // bytes of text, 1500 for the folder group and the two PNGs, while the missing and empty
        // groups add nothing.
        QCOMPARE(loaded.size(), 1);
        const qlonglong pngSize = QFileInfo(p1).size() * 2;
        QCOMPARE(loaded.at(0).at(0).toInt(), 2);
        QCOMPARE(loaded.at(0).at(1).toLongLong(), 20 + 1500 + pngSize);
        QCOMPARE(model->rowCount(), 5);

        // Descending by size; the missing and the empty group weigh nothing.
        QVERIFY(pngSize > 20 && pngSize < 1500);
        // Keeping the PNG pair strictly between 20 and 1500 fixes the order DIR, SIM, TXT; GONE
        // and EMPTY both weigh 0, so only that prefix is compared.
        QVERIFY(rows(*model, Role::KeyRole).startsWith("DIR SIM TXT"));
        // Finds a row by its group key, since the sort decides positions; returns an invalid index
        // when no row has the key.
        const auto row = [&](const QString& key) {
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->index(r, 0).data(Role::KeyRole).toString() == key)
                    return model->index(r, 0);
            return QModelIndex();
        };
        const QModelIndex sim = row("SIM");
        // A similar group's path and name come from its first entry with the suffix removed, while
        // FilesRole keeps the entries as stored.
        QCOMPARE(sim.data(Role::PathRole).toString(), p1);
        QCOMPARE(sim.data(Role::FilesRole).toStringList(),
                 QStringList({p1 + "_simlar_87", p2 + "_simlar_100"}));
        QCOMPARE(sim.data(Role::NameRole).toString(), QString("p1.png"));
        QCOMPARE(sim.data(Role::TypeRole).toInt(), 1);
        QCOMPARE(sim.data(Role::CountRole).toInt(), 2);
        QCOMPARE(sim.data(Role::CheckedRole).toBool(), false);
        QVERIFY(!sim.data(Role::DateRole).isValid());

        const QModelIndex dir = row("DIR");
        // Type numbers as the model assigns them here: 6 for the folder group, 1 for the PNG
        // group, 2 for the text group and 7 for the group of missing paths.
        QCOMPARE(dir.data(Role::TypeRole).toInt(), 6);
        QCOMPARE(dir.data(Role::SizeTextRole).toString(), formatSize(1500));
        QCOMPARE(dir.data(Role::SelectedCountRole).toInt(), 1);
        QCOMPARE(row("TXT").data(Role::TypeRole).toInt(), 2);
        QCOMPARE(row("TXT").data(Role::SelectedCountRole).toInt(), 1);
        QCOMPARE(row("GONE").data(Role::TypeRole).toInt(), 7);
        QCOMPARE(row("GONE").data(Role::SizeTextRole).toString(), formatSize(0));

        // A group without entries has no path and answers no role at all.
        QModelIndex empty;
        // The empty group is the only row without a key, which is how it is found.
        for (int r = 0; r < model->rowCount(); ++r)
            if (!model->index(r, 0).data(Role::KeyRole).isValid())
                empty = model->index(r, 0);
        QVERIFY(empty.isValid());
        for (int role : {int(Role::PathRole), int(Role::NameRole), int(Role::CountRole)})
            QVERIFY(!empty.data(role).isValid());
    }

    // With nothing to load the completion signal still fires once, carrying zero for both values.
    void loadOfAnEmptyStore()
    {
        auto model = makeModel(TImageModel::ListView);
        QSignalSpy loaded(model.model.get(), &TImageModel::onLoadComplated);
        model->loadAllGroups(TImageModel::SortByCount, false, nullptr);
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.at(0).at(0).toInt(), 0);
        QCOMPARE(loaded.at(0).at(1).toLongLong(), 0);
    }

    void loadOfCloudGroups()
    {
        // The facade holds one record, id-1. C1's entries are named by id under /dl and only its
        // first matches; C2's ids are unknown to it.
        Nubilo::instance()->putFileRecord(
            {{"id", "id-1"}, {"name", "Holiday.JPG"}, {"size", 1000}, {"mimeType", "jpg"}});
        TFileData::instance()->addGroup("C1", {"/dl/id-1.jpg", "/dl/id-2.jpg", "/dl/id-3.jpg"});
        TFileData::instance()->addGroup("C2", {"/dl/unknown.jpg", "/dl/other.jpg"});
        auto model = makeModel(TImageModel::ListView);
        // Set before the load, which is told to read cloud groups through the facade it is given.
        model->cloudType = 7;
        model->loadAllGroups(TImageModel::SortBySize, true, Nubilo::instance());
        // C1 shows the record's name; C2 has no name, hence the trailing blank. C1 sorts first by
        // size.
        QCOMPARE(rows(*model), QString("Holiday.JPG "));
        const QModelIndex first = model->index(0, 0);
        // The expected 3000 is three times the known record's 1000 bytes, for C1's three entries.
        QCOMPARE(first.data(Role::SizeTextRole).toString(), formatSize(3000));
        QCOMPARE(first.data(Role::TypeRole).toInt(), 1);
        // An id the facade does not know: no name, no size, the category of no suffix.
        QCOMPARE(model->index(1, 0).data(Role::TypeRole).toInt(), 7);
        QCOMPARE(model->index(1, 0).data(Role::SizeTextRole).toString(), formatSize(0));
    }

    void sortGroups_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QString>("expected");
        // Ordinal, case-sensitive: upper-case letters sort before lower-case ones.
        QTest::newRow("name ascending")
            << int(TImageModel::SortByName) << false << "C IMG_0001.JPG a b d";
        // Sizes 400, 300, 200, 100, 50 in that order.
        QTest::newRow("size descending")
            << int(TImageModel::SortBySize) << true << "d b C a IMG_0001.JPG";
        // Equal counts: more selected files first, also in the tie-break.
        QTest::newRow("count descending")
            << int(TImageModel::SortByCount) << true << "IMG_0001.JPG a b C d";
        // Ascending reverses the tie-break as well: among count 2, d (0 selected) now precedes C
        // (2 selected), and among count 3, b (1) precedes a (2).
        QTest::newRow("count ascending")
            << int(TImageModel::SortByCount) << false << "d C b a IMG_0001.JPG";
        // Type 1 holds b (count 3) and C (count 2), type 2 holds a (3) and d (2); within a type
        // the smaller count comes first in this ascending sort, and IMG_0001.JPG, type 5, ends the
        // list.
        QTest::newRow("type ascending, ties by count")
            << int(TImageModel::SortByType) << false << "C b d a IMG_0001.JPG";
        // a and C both have 2 selected, a winning on count 3 against 2; then b with 1; then
        // IMG_0001.JPG and d with 0, IMG_0001.JPG winning on count 4.
        QTest::newRow("selected descending, ties by count")
            << int(TImageModel::SortBySelected) << true << "a C b IMG_0001.JPG d";
    }

    // The role travels as int in the data table and is cast back to SortRole here.
    void sortGroups()
    {
        QFETCH(int, role);
        QFETCH(bool, descending);
        QFETCH(QString, expected);
        auto model = makeModel(TImageModel::ListView);
        model->appendGroups(sortFixture());
        model->sortGroups(TImageModel::SortRole(role),
                          descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        QCOMPARE(rows(*model), expected);
    }

    void sortMovesSelectionAndCurrentWithTheirRows()
    {
        auto model = makeModel(TImageModel::ListView);
        model->appendGroups(sortFixture());
        QItemSelectionModel selection(model.model.get());
        // Row 1 is "a" and row 4 is "d" in fixture order.
        selection.select(model->index(1, 0), QItemSelectionModel::Select);            // "a"
        selection.setCurrentIndex(model->index(4, 0), QItemSelectionModel::NoUpdate); // "d"
        // QItemSelectionModel keeps persistent indexes, so they follow their rows only if the sort
        // moves them; no dataChanged is expected since no row's content changes. Sorted by name
        // the order is C IMG_0001.JPG a b d, putting "a" at row 2 and "d" still at row 4.
        QSignalSpy changed(model.model.get(), &QAbstractItemModel::dataChanged);
        model->sortGroups(TImageModel::SortByName, Qt::AscendingOrder);
        QCOMPARE(changed.size(), 0);
        const QModelIndexList selected = selection.selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data(Role::NameRole).toString(), QString("a"));
        QCOMPARE(selected.first().row(), 2);
        QCOMPARE(selection.currentIndex().data(Role::NameRole).toString(), QString("d"));
    }

    void groupFilters_data()
    {
        QTest::addColumn<QString>("steps"); // name:<text> or type:<n>, comma-separated
        QTest::addColumn<QString>("expected");
        QTest::newRow("name ignores case") << "name:img"
                                           << "IMG_0001.JPG";
        QTest::newRow("no match") << "name:zz"
                                  << "";
        // The second step clears the first; rows come back in fixture order, since nothing was
        // sorted.
        QTest::newRow("empty name shows all") << "name:img,name:"
                                              << "b a C IMG_0001.JPG d";
        // a and d are the fixture's two type-2 groups.
        QTest::newRow("type") << "type:2"
                              << "a d";
        QTest::newRow("type nobody has") << "type:8"
                                         << "";
        // In these rows type 9 lifts the type filter instead of matching a type.
        QTest::newRow("type 9 shows all") << "type:1,type:9"
                                          << "b a C IMG_0001.JPG d";
        QTest::newRow("empty name after type") << "type:1,name:"
                                               << "b a C IMG_0001.JPG d";
        // Only the last filter counts: b is type 1, yet the name filter shows it after the type-2
        // filter.
        QTest::newRow("a filter replaces the last") << "type:2,name:b"
                                                    << "b";
    }

    void groupFilters()
    {
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        auto model = makeModel(TImageModel::ListView);
        model->appendGroups(sortFixture());
        // Each filter call resets the model once, whatever it changes, so the resets must equal
        // the number of steps.
        QSignalSpy resets(model.model.get(), &QAbstractItemModel::modelReset);
        const QStringList list = steps.split(',');
        for (const QString& step : list) {
            // section(':', 1) is the text after the colon, empty for "name:".
            const QString arg = step.section(':', 1);
            if (step.startsWith("name"))
                model->filterByName(arg);
            else
                model->filterByType(arg.toInt());
        }
        QCOMPARE(rows(*model), expected);
        QCOMPARE(resets.size(), list.size());
    }

    void showFilter_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QString>("expected");
        // Items: e plain; s similar at 95 and checked; c plain and checked; l similar at 60. Mode
        // 0 keeps the two rows whose similar flag is false, mode 1 the two checked ones, and mode
        // 2 at 90 drops only l, while at 0 it keeps all four.
        QTest::newRow("duplicates only, 90") << 0 << 90 << "e.jpg c.jpg";
        QTest::newRow("selected only") << 1 << 0 << "s.jpg c.jpg";
        QTest::newRow("all, 90") << 2 << 90 << "e.jpg s.jpg c.jpg";
        QTest::newRow("all, 0") << 2 << 0 << "e.jpg s.jpg c.jpg l.jpg";
        QTest::newRow("unknown mode keeps the rows") << 7 << 95 << "e.jpg s.jpg c.jpg";
    }

    void showFilter()
    {
        QFETCH(int, mode);
        QFETCH(int, minimum);
        QFETCH(QString, expected);
        auto model = makeModel(TImageModel::IconView);
        model->setImageItems({image("K", "/p/e.jpg"), image("K", "/p/s.jpg", true, 95, true),
                              image("K", "/p/c.jpg", false, 100, true),
                              image("K", "/p/l.jpg", true, 60)});
        model->filterByShow(0, 95); // an earlier filter that the next one replaces
        QSignalSpy resets(model.model.get(), &QAbstractItemModel::modelReset);
        model->filterByShow(mode, minimum);
        // Even a mode the model does not know resets it once.
        QCOMPARE(resets.size(), 1);
        // For mode 7 the data table's text is replaced by what the mode-0 filter at 95 produced.
        if (mode == 7)
            expected = "e.jpg c.jpg"; // as the earlier filter left them
        QCOMPARE(rows(*model), expected);
    }

    void parallelFilterKeepsOrderAcrossChunks()
    {
        // 2500 numbers with 1000 as the last argument span chunks of 1000, 1000 and 500; the
        // results must come back concatenated in input order, which is_sorted checks.
        QList<int> numbers(2500);
        std::iota(numbers.begin(), numbers.end(), 0);
        const QList<int> odd = fastParallelFilter(
            numbers, [](int n) { return n % 2 == 1; }, 1000);
        QCOMPARE(odd.size(), 1250);
        QVERIFY(std::is_sorted(odd.begin(), odd.end()));
        QCOMPARE(odd.first(), 1);
        QCOMPARE(odd.last(), 2499);
        // An empty input must not call the predicate at all, so calls stays 0.
        int calls = 0;
        QVERIFY(fastParallelFilter(
                    QList<int>(), [&](int) { return ++calls > 0; }, 1000)
                    .isEmpty());
        QCOMPARE(calls, 0);
    }

    void fileRowRoles()
    {
        const QString photo = png("roles/photo.png", 4, 3);
        // setModified stamps the file with 1700000000 seconds since the epoch and modifiedMs below
        // holds the same moment in milliseconds, so the date column's expected text matches either
        // source.
        tree.setModified("roles/photo.png", 1700000000);
        auto model = makeModel(TImageModel::IconView);
        // Rows: the real PNG, checked and 87 similar; a missing file; a cloud row with a cloud
        // path and an ISO date; a row whose date text is not a date.
        ImageItem cloudRow = image("K", "/dl/id-9.jpg");
        cloudRow.cloudPath = "/Photos/id-9.jpg";
        cloudRow.date = "2024-01-02T03:04:05Z";
        ImageItem oddDate = image("K", "/dl/id-10.jpg");
        oddDate.date = "gestern";
        ImageItem photoRow = image("K", photo, true, 87, true);
        photoRow.modifiedMs = 1700000000000;
        model->setImageItems({photoRow, image("K", "/gone/x.png"), cloudRow, oddDate});
        const auto at = [&](int row, int column = 0) { return model->index(row, column); };

        // Column 0's display value is the check state as an int, Qt::Checked being 2 and
        // Qt::Unchecked 0, the same as CheckStateRole.
        QCOMPARE(at(0, 0).data(Qt::DisplayRole).toInt(), 2);
        QCOMPARE(at(1, 0).data(Qt::DisplayRole).toInt(), 0);
        QCOMPARE(at(0, 0).data(Qt::CheckStateRole).toInt(), 2);
        QCOMPARE(at(0, 1).data().toString(), photo);
        // Column 2 expects formatSize(0) for the PNG, though the file on disk is not empty.
        QCOMPARE(at(0, 2).data().toString(), formatSize(0));
        // Dates in the chosen language's form, the cloud's as well; text it does not read stays.
        // A local file's is its last change as recorded, which its tip in the table names.
        QCOMPARE(at(0, 3).data().toString(),
                 formatDateTime(QDateTime::fromSecsSinceEpoch(1700000000)));
        QCOMPARE(at(0).data(Role::DateCreatedRole).toBool(), false);
        QCOMPARE(at(0, 3).data(Qt::ToolTipRole).toString(),
                 "Date Modified: " + formatDateTime(QDateTime::fromSecsSinceEpoch(1700000000)));
        // The missing file has no date and so no tooltip.
        QVERIFY(!at(1, 3).data(Qt::ToolTipRole).isValid());
        // Of the columns checked, column 4 carries an icon and the path column none.
        QVERIFY(at(0, 4).data(Qt::DecorationRole).canConvert<QIcon>());
        QVERIFY(!at(0, 1).data(Qt::DecorationRole).isValid());
        // A picture's size comes with its thumbnail, from the loading pool.
        QCOMPARE(at(0).data(Role::ResolutionRole).toString(), QString("-x-"));
        QSignalSpy arrived(model.model.get(), &QAbstractItemModel::dataChanged);
        // Reading ThumbnailRole starts the load; its answer arrives as dataChanged, waited for up
        // to ten seconds, after which the resolution is the picture's 4x3.
        at(0).data(Role::ThumbnailRole);
        QTRY_VERIFY_WITH_TIMEOUT(!arrived.isEmpty(), 10000);
        QCOMPARE(at(0).data(Role::ResolutionRole).toString(), QString("4x3"));
        QCOMPARE(at(1).data(Role::ResolutionRole).toString(), QString("-x-"));
        QCOMPARE(at(1).data(Role::DateRole).toString(), QString());
        // The cloud row's ISO text, ending in Z, is read as UTC and shown in the local format;
        // text that does not parse comes back as it is.
        QCOMPARE(at(2).data(Role::DateRole).toString(),
                 formatDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC)));
        QCOMPARE(at(3).data(Role::DateRole).toString(), QString("gestern"));
        QCOMPARE(at(0).data(Role::SimilarRole).toBool(), true);
        QCOMPARE(at(0).data(Role::SimilarityRole).toInt(), 87);
        QCOMPARE(at(0).data(Role::CheckedRole).toBool(), true);
        // Group roles have no value on file rows.
        QVERIFY(!at(0).data(Role::FilesRole).isValid());
        QVERIFY(!at(0).data(Role::CountRole).isValid());
        // Only column 0 is user-checkable.
        QVERIFY(at(0, 0).flags() & Qt::ItemIsUserCheckable);
        QVERIFY(!(at(0, 1).flags() & Qt::ItemIsUserCheckable));

        // Cloud results show the file's path in the cloud drive.
        QCOMPARE(at(2, 1).data().toString(), QString("/dl/id-9.jpg"));
        // With cloudType 2, column 1 switches to the item's cloudPath.
        model->cloudType = 2;
        QCOMPARE(at(2, 1).data().toString(), QString("/Photos/id-9.jpg"));
    }

    void checkingFileRows()
    {
        auto model = makeModel(TImageModel::IconView);
        ImageItem first = image("K", "/p/a.jpg", true, 90);
        first.groupIndex = 3;
        model->setImageItems({first, image("K", "/p/b.jpg")});
        QSignalSpy selected(model.model.get(), &TImageModel::onItemSelectedChange);
        QSignalSpy changed(model.model.get(), &QAbstractItemModel::dataChanged);

        // Unchanged: false, and a signal only when the caller wants the update completed.
        QVERIFY(!model->setItemChecked(model->index(0, 0), false, Role::CheckedRole, false));
        QCOMPARE(selected.size(), 0);
        QVERIFY(!model->setItemChecked(model->index(0, 0), false, Role::CheckedRole, true));
        QCOMPARE(selected.size(), 1);
        // Neither call emits dataChanged, since the value was already false.
        QCOMPARE(changed.size(), 0);
        // The check-state role only counts in the check-box column.
        QVERIFY(!model->setItemChecked(model->index(0, 1), 2, Qt::CheckStateRole, true));
        QVERIFY(!model->setItemChecked(model->index(0, 0), 2, Qt::DisplayRole, true));
        // An invalid index changes nothing and returns false too.
        QVERIFY(!model->setItemChecked(QModelIndex(), 2, Role::CheckedRole, true));

        // With a show filter active the full list follows, so clearing the filter keeps it.
        model->filterByShow(0, 0);
        // Mode 0 at minimum 0 hides a, the similar row, so b is now row 0.
        QCOMPARE(rows(*model), QString("b.jpg"));
        selected.clear();
        // PartiallyChecked counts as checked: the call returns true and the signal carries b's
        // path and true, even with the last argument false, since the value did change.
        QVERIFY(model->setItemChecked(model->index(0, 0), int(Qt::PartiallyChecked),
                                      Qt::CheckStateRole, false));
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.at(0).at(1).toString(), QString("/p/b.jpg"));
        QCOMPARE(selected.at(0).at(2).toBool(), true);
        // Mode 2 at 0 shows both rows again and b keeps its check, so the change reached the full
        // list.
        model->filterByShow(2, 0);
        QCOMPARE(rows(*model, Role::CheckedRole), QString("false true"));
    }

    void refreshingFromTheStore()
    {
        TFileData* store = TFileData::instance();
        // K1 has b selected; K2 has nothing selected.
        store->addGroup("K1", {"/p/a.jpg", "/p/b.jpg"});
        store->addGroup("K2", {"/p/c.jpg", "/p/d.jpg"});
        store->setSelected("K1", {"/p/b.jpg"});

        auto files = makeModel(TImageModel::IconView);
        // Rows start unchecked, unchecked, checked. The refresh checks b and unchecks c, so rows 1
        // and 2 change.
        files->setImageItems({image("K1", "/p/a.jpg"), image("K1", "/p/b.jpg"),
                              image("K2", "/p/c.jpg", false, 100, true)});
        QSignalSpy changed(files.model.get(), &QAbstractItemModel::dataChanged);
        files->refreshCheckedStates();
        QCOMPARE(rows(*files, Role::CheckedRole), QString("false true false"));
        // One change over the span of changed rows, whatever their number.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 2);
        // A second refresh with nothing to change emits no further signal.
        files->refreshCheckedStates();
        QCOMPARE(changed.size(), 1);

        // Pairs gather rows by group key in row order; K1's pair lists a and b as given.
        const auto pairs = files->imageGroupPairs();
        QCOMPARE(pairs.size(), 2);
        QCOMPARE(pairs.at(0).first, QString("K1"));
        QCOMPARE(pairs.at(0).second, QStringList({"/p/a.jpg", "/p/b.jpg"}));

        auto groupsModel = makeModel(TImageModel::ListView);
        // The rows start at selected counts 0 and 5; the store holds one selected file for K1 and
        // none for K2.
        groupsModel->appendGroups({group("K1", "x", 1, 2, 0, 1), group("K2", "y", 1, 2, 5, 1)});
        QSignalSpy groupChanged(groupsModel.model.get(), &QAbstractItemModel::dataChanged);
        groupsModel->refreshSelectedCounts({groupsModel->index(0, 0), groupsModel->index(1, 0)});
        QCOMPARE(rows(*groupsModel, Role::SelectedCountRole), QString("1 0"));
        // Each refreshed group row emits its own dataChanged, two here, where the file rows above
        // shared one.
        QCOMPARE(groupChanged.size(), 2);
    }

    void countsFollowTheGroupKeyNotAnEarlierRow()
    {
        auto model = makeModel(TImageModel::ListView);
        model->appendGroups(sortFixture());
        // A file row built when "a" was row 1; the list is sorted and filtered since.
        model->sortGroups(TImageModel::SortByName, Qt::AscendingOrder);
        // After the sort "a" (K2) sits at row 2, not row 1; setting by key finds it wherever it
        // is.
        model->setGroupSelectedCount(QString("K2"), 7);
        model->filterByName(QString());
        // Clearing the filter shows the fixture order b a C IMG_0001.JPG d, so the text reads b 1,
        // a 7, C 2, IMG_0001.JPG 0, d 0.
        QCOMPARE(rows(*model, Role::SelectedCountRole), QString("1 7 2 0 0"));

        // Filtered out: the full list still learns the count.
        model->filterByType(5);
        // Only IMG_0001.JPG (type 5) is visible; K1 is hidden yet gets 9.
        model->setGroupSelectedCount(QString("K1"), 9);
        model->filterByType(9);
        QCOMPARE(rows(*model, Role::SelectedCountRole), QString("9 7 2 0 0"));

        // The row form: the visible row, and its group in the full list.
        model->filterByType(2);
        // Type 2 shows a and d, so visible row 1 is d; row 5 lies past the two visible rows and is
        // ignored.
        model->setGroupSelectedCount(1, 4); // "d"
        model->setGroupSelectedCount(5, 4); // out of range: nothing
        model->filterByType(9);
        QCOMPARE(rows(*model, Role::SelectedCountRole), QString("9 7 2 0 4"));
    }

    void removeRowsOutOfRange()
    {
        auto model = makeModel(TImageModel::ListView);
        QList<GroupItem> seven;
        for (int i = 0; i < 7; ++i)
            seven << group(QString("K%1").arg(i), QString("g%1").arg(i), 1, 2, 0, 1);
        model->appendGroups(seven);
        QSignalSpy removing(model.model.get(), &QAbstractItemModel::rowsAboutToBeRemoved);
        // Five plus three passes the seven rows and -1 lies before the first, so both fail without
        // announcing a removal.
        QVERIFY(!model->removeRows(5, 3));
        QVERIFY(!model->removeRows(-1, 1));
        QCOMPARE(removing.size(), 0);
        // g1 and g2 go.
        QVERIFY(model->removeRows(1, 2));
        QCOMPARE(rows(*model), QString("g0 g3 g4 g5 g6"));
        // The key index follows the shifted rows.
        model->setGroupSelectedCount(QString("K4"), 3);
        // K4 (g4) has moved from row 4 to row 2, where its count shows.
        QCOMPARE(rows(*model, Role::SelectedCountRole), QString("0 0 3 0 0"));

        auto files = makeModel(TImageModel::IconView);
        files->setImageItems(
            {image("K", "/p/a.jpg"), image("K", "/p/b.jpg"), image("K", "/p/c.jpg")});
        // Removal while a show filter is active; reapplying the filter shows that a and b left the
        // full list too.
        files->filterByShow(2, 0);
        QVERIFY(files->removeRows(0, 2));
        files->filterByShow(2, 0);
        QCOMPARE(rows(*files), QString("c.jpg"));
    }

    void removingFilesFromGroups()
    {
        const QString big = tree.fileOfSize("rm/big.bin", 300);
        const QString small = tree.fileOfSize("rm/small.bin", 100);
        // A name with +, [ and ], characters that have meaning in a regular expression.
        const QString odd = tree.fileOfSize("rm/a+b[1].jpg", 50);
        auto model = makeModel(TImageModel::ListView);
        GroupItem three = group("G3", "big.bin", 900, 3, 1, 7);
        three.path = big;
        three.files = {big, small + "_simlar_90", odd};
        // G2 keeps the two made-up /nowhere paths from group().
        GroupItem pair = group("G2", "pair", 2, 2, 0, 7);
        GroupItem regex = group("GR", "a+b[1].jpg", 150, 3, 0, 1);
        regex.path = odd;
        regex.files = {odd, odd + "_simlar_80", "/p/a+b[1].jpg.bak", odd + "x_simlar_5"};
        // GR: the exact path, its own similar entry, a longer name sharing its start, and a
        // similar entry of a different name.
        regex.count = 4;
        model->appendGroups({three, pair, regex});
        // The store's record says which members are similar-image entries.
        TFileData* store = TFileData::instance();
        // The store is refilled with only G3 and GR, marking their similar entries.
        store->clear();
        store->addGroup("G3", three.files, {small + "_simlar_90"});
        store->addGroup("GR", regex.files, {odd + "_simlar_80", odd + "x_simlar_5"});

        // The first file goes: the group is named, sized and typed by its new first entry.
        model->removeFileFromGroup("G3", big);
        const QModelIndex g3 = model->index(0, 0);
        QCOMPARE(g3.data(Role::FilesRole).toStringList(), QStringList({small + "_simlar_90", odd}));
        QCOMPARE(g3.data(Role::PathRole).toString(), small);
        QCOMPARE(g3.data(Role::NameRole).toString(), QString("small.bin"));
        // The expected 200 equals the new first file's 100 bytes times the two entries left; the
        // selected count stays 1.
        QCOMPARE(g3.data(Role::SizeTextRole).toString(), formatSize(200));
        QCOMPARE(g3.data(Role::SelectedCountRole).toInt(), 1);

        // Only the path itself and its own similar entries go.
        model->removeFileFromGroup("GR", odd);
        // "/p/a+b[1].jpg.bak" and odd + "x_simlar_5" stay, so neither a prefix match nor a pattern
        // reading of the path removes them.
        QCOMPARE(model->index(2, 0).data(Role::FilesRole).toStringList(),
                 QStringList({"/p/a+b[1].jpg.bak", odd + "x_simlar_5"}));

        // The second-to-last file ends the group; later rows still meet their own groups.
        QSignalSpy removed(model.model.get(), &QAbstractItemModel::rowsRemoved);
        // One of G2's two entries going leaves a single entry, and the row is removed with one
        // rowsRemoved.
        model->removeFileFromGroup("G2", "/nowhere/0/pair");
        QCOMPARE(removed.size(), 1);
        QCOMPARE(rows(*model, Role::KeyRole), QString("G3 GR"));
        // GR moved from row 2 to row 1; its count must land on GR.
        model->setGroupSelectedCount(1, 2);
        model->filterByName(QString());
        QCOMPARE(rows(*model, Role::SelectedCountRole), QString("1 2"));
        // Emptied again, so the removals below meet no store record.
        store->clear();

        // A group the filter hides is changed all the same: clearing the filter shows it so.
        model->filterByName("small");
        // This leaves GR with one entry, so it ends as well, though hidden.
        model->removeFileFromGroup("GR", "/p/a+b[1].jpg.bak");
        // G3 is the visible row; removing it leaves none, and clearing the filter shows the full
        // list is empty as well.
        QVERIFY(model->removeGroup("G3"));
        QCOMPARE(model->rowCount(), 0);
        model->filterByName(QString());
        QCOMPARE(model->rowCount(), 0);
        // A second removal of the same key finds nothing and returns false.
        QVERIFY(!model->removeGroup("G3"));
    }

    void thumbnailsLoadOncePerRow()
    {
        const QString photo = png("thumbs/one.png", 1200, 600);
        auto model = makeModel(TImageModel::IconView);
        model->setImageItems({image("K", photo)});
        QSignalSpy changed(model.model.get(), &QAbstractItemModel::dataChanged);
        // The first read returns a null pixmap and files one task.
        QVERIFY(model->index(0, 0).data(Role::ThumbnailRole).value<QPixmap>().isNull());
        QCOMPARE(model->runningTaskCount(), 1);
        model->requestThumbnail(0); // still loading
        // The request made while the task runs started no second one, so exactly one dataChanged
        // comes.
        QTRY_COMPARE(changed.size(), 1);
        // The picture's own size comes with it, not the thumbnail's.
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(),
                 (QList<int>{Role::ThumbnailRole, Role::ResolutionRole}));
        QCOMPARE(model->index(0, 0).data(Role::ResolutionRole).toString(), QString("1200x600"));
        QCOMPARE(model->runningTaskCount(), 0);
        const QPixmap thumb = model->index(0, 0).data(Role::ThumbnailRole).value<QPixmap>();
        QVERIFY(!thumb.isNull());
        QCOMPARE(thumb.width(), ImageLoadTask::largeEdge); // no more than a card ever shows
        // The cache is keyed by file path.
        QVERIFY(model->hasCachedPixmap(photo));
        // Cached: neither the view's requests nor its paints load it again.
        model->requestThumbnail(0);
        model->index(0, 0).data(Role::ThumbnailRole);
        // Rows -1 and 1 lie outside the single row and start nothing; startedTaskCount counts
        // every task begun and stays at one.
        model->requestThumbnail(-1);
        model->requestThumbnail(1);
        QCOMPARE(model->runningTaskCount(), 0);
        QCOMPARE(model->startedTaskCount(), 1);
    }

    // The result window loads on the program's own pool: a thumbnail comes while every thread
    // of Qt's global pool, which the window needs to paint, is taken.
    void thumbnailsLoadBesideABusyQtPool()
    {
        // busy holds Qt's global pool for the whole test.
        const BusyQtPool busy;
        const QString photo = png("thumbs/busy.png", 300, 200);
        auto model = makeModel(TImageModel::IconView);
        QSignalSpy changed(model.model.get(), &QAbstractItemModel::dataChanged);
        model->setImageItems({image("K", photo)});
        model->requestThumbnail(0);
        QTRY_COMPARE(changed.size(), 1);
        QVERIFY(model->hasCachedPixmap(photo));
    }

    void thumbnailsFollowTheCardSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("longer"); // longer side of the thumbnail in the end
        // Growing cards from 100 to 300 loads again, two tasks; shrinking keeps the 300-pixel
        // thumbnail with no new task; 900 is capped at 500; a 40x30 picture is whole after the
        // first load, so nothing reloads.
        QTest::newRow("cards grow: loaded again") << QSize(1200, 600) << 100 << 300 << 2 << 300;
        QTest::newRow("cards shrink: the larger one serves")
            << QSize(1200, 600) << 300 << 100 << 1 << 300;
        QTest::newRow("beyond the largest edge") << QSize(1200, 600) << 100 << 900 << 2 << 500;
        QTest::newRow("a small picture is whole at any size")
            << QSize(40, 30) << 100 << 300 << 1 << 40;
    }

    void thumbnailsFollowTheCardSize()
    {
        QFETCH(QSize, picture);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(int, tasks);
        QFETCH(int, longer);
        const QString photo =
            png(QString("edges/%1x%2.png").arg(picture.width()).arg(picture.height()),
                picture.width(), picture.height());
        auto model = makeModel(TImageModel::IconView);
        model->setImageItems({image("K", photo)});
        const auto thumbnail = [&] {
            return model->index(0, 0).data(Role::ThumbnailRole).value<QPixmap>();
        };
        // The second argument is the number of rows on screen, kept small here.
        model->setThumbnailDemand(before, 10);
        thumbnail();
        QTRY_VERIFY(!thumbnail().isNull());
        // The first thumbnail's longer side: 1200x600 at 100 gives 100, 40x30 at 100 gives 40.
        QCOMPARE(std::max(thumbnail().width(), thumbnail().height()),
                 std::min(before, std::max(picture.width(), picture.height())));
        model->setThumbnailDemand(after, 10);
        // The smaller picture stands in while the new one loads.
        QVERIFY(!thumbnail().isNull());
        // Waiting for every task first makes startedTaskCount final when it is compared.
        QTRY_COMPARE(model->runningTaskCount(), 0);
        QTRY_COMPARE(std::max(thumbnail().width(), thumbnail().height()), longer);
        QCOMPARE(model->startedTaskCount(), tasks);
    }

    // A task cancelled when its row scrolled away answers late; by then the row, scrolled back,
    // waits for a new task, which that answer must not pass for.
    void lateCancelledAnswerLeavesTheNewTask()
    {
        const QString photo = png("stale/a.png", 8, 8);
        auto model = makeModel(TImageModel::IconView);
        model->setImageItems({image("K", photo)});
        model->requestThumbnail(0);
        // The range 1 to 1 excludes row 0, so its task is cancelled and no longer counted as
        // running.
        model->cancelTasksOutside(1, 1);
        QCOMPARE(model->runningTaskCount(), 0);
        // A fresh task for the same row: two started in all.
        model->requestThumbnail(0);
        QCOMPARE(model->startedTaskCount(), 2);
        // The cancelled task's answer, true in the second argument, must leave the new task filed,
        // so one still runs.
        model->onImageLoadTaskFinash(0, true, photo, QImage());
        QCOMPARE(model->runningTaskCount(), 1);
        // Row 0 still waits, so a third request starts nothing.
        model->requestThumbnail(0);
        QCOMPARE(model->startedTaskCount(), 2);
        QTRY_COMPARE(model->runningTaskCount(), 0);
    }

    void cancelledTasksCacheNothing()
    {
        std::atomic_bool cancelled{true};
        const QString photo = png("thumbs/cancel.png", 40, 40);
        // A flag already set makes the loader return a null image.
        QVERIFY(ImageLoadTask::loadThumbnail(photo, 1, true, cancelled).isNull());

        auto model = makeModel(TImageModel::IconView);
        QList<ImageItem> items;
        for (int i = 0; i < 8; ++i)
            items << image("K", png(QString("thumbs/c%1.png").arg(i), 40, 40));
        model->setImageItems(items);
        for (int row = 0; row < 8; ++row)
            model->requestThumbnail(row);
        // Only rows 2 and 3 lie in the range, so at most two tasks stay running.
        model->cancelTasksOutside(2, 3);
        QVERIFY(model->runningTaskCount() <= 2);
        QTRY_COMPARE(model->runningTaskCount(), 0);
        // Lets answers still in flight be handled before the cache is counted.
        QTest::qWait(20);
        // Rows cancelled before their task could answer have nothing cached (most of them: a
        // task may already have finished when the cancel came).
        int cached = 0;
        for (const ImageItem& item : items)
            cached += model->hasCachedPixmap(item.path) ? 1 : 0;
        // Rows 2 and 3 at least, whose tasks were never cancelled.
        QVERIFY(cached >= 2);
        // A cancelled answer, even for a path never requested, caches nothing.
        model->onImageLoadTaskFinash(0, true, "/p/nothing.png", QImage());
        QTest::qWait(10);
        QVERIFY(!model->hasCachedPixmap("/p/nothing.png"));
    }

    void lateAnswersForChangedRowsAreDropped()
    {
        auto model = makeModel(TImageModel::IconView);
        const QString a = png("late/a.png", 8, 8);
        const QString b = png("late/b.png", 8, 8);
        // /late/c.png does not exist; its task is filed all the same.
        model->setImageItems({image("K", a), image("K", b), image("K", "/late/c.png")});
        model->requestThumbnail(2);
        QCOMPARE(model->runningTaskCount(), 1);
        // The rows change before the answers come: the filed task is cancelled and forgotten.
        model->setImageItems({image("K", b)});
        QCOMPARE(model->runningTaskCount(), 0);
        // Row 0 now shows b, and its task loads b.
        model->requestThumbnail(0);
        QCOMPARE(model->runningTaskCount(), 1);

        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QSignalSpy changed(model.model.get(), &QAbstractItemModel::dataChanged);
        // An answer for a row that is gone, and one for a row that shows another file now.
        model->onImageLoadTaskFinash(2, false, "/late/c.png", picture);
        model->onImageLoadTaskFinash(0, false, a, picture);
        QTRY_COMPARE(model->runningTaskCount(), 0); // row 0 waited for its own file
        QTest::qWait(20);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    }

    void pixmapCacheIsBoundedInBytes()
    {
        // Room for three 100 x 100 pictures at four bytes a pixel, not for four.
        auto model = makeModel(TImageModel::IconView, 3 * 100 * 100 * 4 + 1000);
        // The bound is 121000 bytes; each 100x100 RGB32 picture takes 40000, so three take 120000
        // and a fourth would need 160000.
        QImage picture(100, 100, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The model has no rows; the answers are cached by path all the same.
        for (int i = 0; i < 3; ++i)
            model->onImageLoadTaskFinash(0, false, QString("/p/%1.png").arg(i), picture);
        QTRY_VERIFY(model->hasCachedPixmap("/p/2.png"));
        QVERIFY(!model->cachedPixmap("/p/0.png").isNull()); // now the most recently used
        model->onImageLoadTaskFinash(0, false, "/p/3.png", picture);
        QTRY_VERIFY(model->hasCachedPixmap("/p/3.png"));
        QVERIFY(!model->hasCachedPixmap("/p/1.png")); // the least recently used goes
        QVERIFY(model->hasCachedPixmap("/p/0.png"));
        QVERIFY(model->cachedBytes() <= model->cacheLimit());

        // Rows on screen are kept whatever the bound: 600 of them, loaded at 100 pixels.
        model->setThumbnailDemand(100, 600);
        for (int i = 0; i < 600; ++i)
            model->onImageLoadTaskFinash(0, false, QString("/v/%1.png").arg(i), picture);
        // 600 pictures of 40000 bytes are 24,000,000 bytes, far above the bound, yet all of them
        // stay.
        QTRY_VERIFY(model->hasCachedPixmap("/v/599.png"));
        for (int i = 0; i < 600; ++i)
            QVERIFY(model->hasCachedPixmap(QString("/v/%1.png").arg(i)));
        // And the bound returns when they are fewer.
        model->setThumbnailDemand(100, 1);
        // Back to one row on screen, the limit returns to the figure given at construction and the
        // cache shrinks under it.
        QCOMPARE(model->cacheLimit(), 3 * 100 * 100 * 4 + 1000);
        QVERIFY(model->cachedBytes() <= model->cacheLimit());
    }

    void thumbnailOfEveryKind_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("small");
        QTest::addColumn<int>("edge");
        // Small thumbnails are 64 pixels, a picture on a file row 500 and a document 256; the
        // unreadable picture, the missing file and the folder still yield a 64-pixel image.
        QTest::newRow("image, group row") << "kinds/p.png" << 1 << true << 64;
        QTest::newRow("image, file row") << "kinds/p.png" << 1 << false << 500;
        QTest::newRow("document") << "kinds/d.pdf" << 2 << false << 256;
        QTest::newRow("unreadable image") << "kinds/broken.jpg" << 1 << true << 64;
        QTest::newRow("missing file") << "kinds/none.mp3" << 3 << true << 64;
        QTest::newRow("folder") << "kinds" << 6 << true << 64;
    }

    void thumbnailOfEveryKind()
    {
        QFETCH(QString, relative);
        QFETCH(int, type);
        QFETCH(bool, small);
        QFETCH(int, edge);
        png("kinds/p.png", 1000, 800);
        tree.file("kinds/d.pdf", "%PDF-1.4\n");
        tree.file("kinds/broken.jpg", "not a picture");
        // The cancel flag, left unset.
        std::atomic_bool running{false};
        const QImage thumb =
            ImageLoadTask::loadThumbnail(tree.path(relative), type, small, running);
        QVERIFY(!thumb.isNull());
        QCOMPARE(std::max(thumb.width(), thumb.height()), edge);
    }

    void thumbnailGivesThePicturesOwnSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("qtRefuses");
        // A TIFF within Qt's allocation limit, read by Qt itself.
        QTest::newRow("Qt's reader") << "own/wide.tif" << false;
        // The fuller reader takes these over, and caps its picture.
        QTest::newRow("TIFF past Qt's allocation limit") << "own/large.tif" << true;
        QTest::newRow("a format Qt cannot read") << "own/wide.hdr" << false;
    }

    // The detail view's resolution is the picture's, whichever reader made the thumbnail.
    void thumbnailGivesThePicturesOwnSize()
    {
        QFETCH(QString, name);
        QFETCH(bool, qtRefuses);
        // A 3000x2400 photo encoded in the format named by the file's suffix.
        const QString photo =
            tree.file(name, TestImages::encode(TestImages::photo(3000, 2400, 4),
                                               qPrintable("." + QFileInfo(name).suffix())));
        // The allocation limit is process-wide; the guard restores it even when a QCOMPARE returns
        // early. 8 megabytes, Qt's unit for it, is below the 28.8 million bytes a 3000x2400
        // picture at four bytes a pixel needs, so Qt refuses it.
        const int limit = QImageReader::allocationLimit();
        const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
        if (qtRefuses)
            QImageReader::setAllocationLimit(8);
        std::atomic_bool running{false};
        QSize full;
        const QImage thumb = ImageLoadTask::loadThumbnailAt(photo, 1, 500, running, &full);
        // At edge 500 the wider side, 3000, becomes 500, and full reports the original size
        // whichever reader ran.
        QCOMPARE(thumb.width(), 500);
        QCOMPARE(full, QSize(3000, 2400));
    }

    // A RAW file's thumbnail and preview come from the preview it embeds, as on the scan: Qt's
    // TIFF decoder would read the whole file for them.
    void rawPicturesComeFromTheirPreview()
    {
        const QByteArray preview = TestImages::encode(TestImages::photo(640, 480, 9), ".jpg");
        // A DNG header carrying a 640x480 JPEG preview and giving 6000x4000; the file is then
        // grown to the size dngBytes gives for that picture.
        const QByteArray head = TestImages::dngHead(preview, 640, 480, 6000, 4000);
        const QString raw = tree.file("raw/a.dng", head);
        QVERIFY(QFile(raw).resize(TestImages::dngBytes(head, 6000, 4000)));
        const std::atomic_bool running{false};
        // The counter's difference afterwards is what both loads read together.
        const qint64 before = ProcessReads::bytesSoFar();
        QSize full;
        const QImage thumb = ImageLoadTask::loadThumbnailAt(raw, 1, 500, running, &full);
        const PreviewPicture::Decoded shown =
            PreviewPicture::decode(raw, CategoryImage, QSize(800, 600), running);
        const qint64 read = ProcessReads::bytesSoFar() - before;
        // 640x480 scaled to edge 500 gives 500x375; full and the decoded preview both report
        // 640x480, the embedded picture rather than 6000x4000, and the 800x600 request does not
        // enlarge it.
        QCOMPARE(thumb.size(), QSize(500, 375));
        QCOMPARE(full, QSize(640, 480));
        QCOMPARE(shown.image.size(), QSize(640, 480));
        // Under 2 MiB, 2 << 20 being 2,097,152 bytes.
        QVERIFY2(read < (qint64(2) << 20), qPrintable(QString::number(read)));
    }

    // A thumbnail cancelled while its file is read from a slow share reads no further than the
    // piece under way, and its task ends soon after, whatever road reads the picture.
    void cancelReachesTheReads()
    {
        const QStringList files = TestImages::largeOfEachKind(tree.folder("slow"));
        // largeOfEachKind can return nothing, and then the test is skipped.
        if (files.isEmpty())
            QSKIP("No HEVC encoder on this machine");
        // Reads under the folder are slowed until the guard puts the disk back to answering for
        // every path.
        StallingDisk::stall(tree.path("slow"), StallingDisk::Mode::Slow, 100);
        const auto answer =
            qScopeGuard([] { StallingDisk::stall({}, StallingDisk::Mode::Answering); });
        for (const QString& path : files) {
            std::atomic_bool cancelled{false};
            const qint64 start = ProcessReads::bytesSoFar();
            // Each load runs on its own thread; the lambda takes path and cancelled by reference,
            // and the future is collected before the iteration ends and they go.
            auto loading = std::async(std::launch::async, [&] {
                return ImageLoadTask::loadThumbnailAt(path, 1, 500, cancelled);
            });
            // Part of the file has come: a piece of it, or half of a small one.
            const qint64 part = std::min(ImageFile::readPieceBytes, QFileInfo(path).size() / 2);
            QElapsedTimer clock;
            clock.start();
            // Wait until that much has been read, up to 30 seconds.
            while (ProcessReads::bytesSoFar() - start < part && clock.elapsed() < 30000)
                QThread::msleep(5);
            const qint64 atCancel = ProcessReads::bytesSoFar();
            cancelled = true;
            clock.restart();
            // The load must end within ten seconds of the cancel and give a null image.
            QCOMPARE(loading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
            const qint64 waited = clock.elapsed();
            const QImage got = loading.get();
            QVERIFY(got.isNull());
            const qint64 after = ProcessReads::bytesSoFar() - atCancel;
            // Reads after the cancel must stay under one piece plus 1 MiB; the message names the
            // file, the bytes and the wait.
            QVERIFY2(after < ImageFile::readPieceBytes + (qint64(1) << 20),
                     qPrintable(QStringLiteral("%1: %2 bytes read after the cancel, in %3 ms")
                                    .arg(path)
                                    .arg(after)
                                    .arg(waited)));
        }
    }

    // Many tasks cancelled and dropped while they run, the model gone before they answer: the
    // cancel flags must outlive both sides (run under the sanitizers).
    void cancellingWhileTasksRun()
    {
        QList<ImageItem> items;
        for (int i = 0; i < 4; ++i)
            items << image("K", png(QString("race/%1.png").arg(i), 300, 300));
        for (int round = 0; round < 20; ++round) {
            // A bare model without tester, so only crashes and sanitizer reports fail this test.
            auto model =
                std::make_unique<TImageModel>(TImageModel::IconView, TImageModel::imageCacheBytes);
            QList<ImageItem> many;
            for (int i = 0; i < 40; ++i)
                many << items.at(i % items.size());
            model->setImageItems(many);
            // 40 rows over four files, all requested; the window from round to round + 3 then
            // cancels the rest.
            for (int row = 0; row < many.size(); ++row)
                model->requestThumbnail(row);
            model->cancelTasksOutside(round, round + 3);
            // Odd rounds also replace the rows with the first five, cancelling more.
            if (round % 2)
                model->setImageItems(many.mid(0, 5));
        }
        // Each model is destroyed at the end of its round while tasks may still run; waiting on
        // the loading pool and handling pending events lets the late answers arrive after their
        // models are gone.
        TaskPools::loading()->waitForDone();
        QCoreApplication::processEvents();
    }
};

TESSARO_TEST_MAIN(TestImageModel)
#include "tst_TImageModel.moc"
