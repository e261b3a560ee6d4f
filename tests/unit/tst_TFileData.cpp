/*
 * Unit tests for the shared TFileData store, built on Qt's data-driven pattern. Each _data method
 * lays out rows of columns; the matching test fetches a row, seeds the store, calls one operation,
 * then checks its return value and also reads the store's hashes directly. All tests share the one
 * process-wide instance, so init() must empty it first. Marker values ("-" for a missing
 * selection, an empty list for a dropped group) let a row tell an absent key from an empty one.
 * Filesystem cases build real trees with TempTree, and the last test drives the store from plain
 * threads, then reads it under its own read lock.
 */
#include "RwLocker.h"
#include "TFileData.h"
#include "TempTree.h"
#include "TestMain.h"

#include <thread>
#include <vector>

class TestFileData : public QObject
{
    Q_OBJECT
private:
    // Points at the process-wide instance and does not own it, so every test and every row writes
    // to the same state.
    TFileData* store = TFileData::instance();

private slots:
    // QTest calls init() before each test function and before each data row, so no row sees keys
    // left by an earlier one.
    void init() { store->clear(); }

    void setItemSelected_data()
    {
        QTest::addColumn<QStringList>("initial"); // empty with "-" = no selection at all
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("select");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("after"); // "-" = key removed

        // The answer column is the selection count after the call; deselecting an absent key
        // leaves no key at all.
        QTest::newRow("absent, deselect")
            << QStringList{"-"} << "/a" << false << 0 << QStringList{"-"};
        QTest::newRow("absent, select")
            << QStringList{"-"} << "/a" << true << 1 << QStringList{"/a"};
        // Selecting a path already present does not add it twice, so the count stays 1.
        QTest::newRow("select twice")
            << QStringList{"/a"} << "/a" << true << 1 << QStringList{"/a"};
        QTest::newRow("select another")
            << QStringList{"/a"} << "/b" << true << 2 << QStringList{"/a", "/b"};
        QTest::newRow("deselect only path")
            << QStringList{"/a"} << "/a" << false << 0 << QStringList{"-"};
        // Deselecting drops every copy of the path: {"/a","/b","/a"} minus "/a" leaves {"/b"},
        // count 1.
        QTest::newRow("deselect repeated")
            << QStringList{"/a", "/b", "/a"} << "/a" << false << 1 << QStringList{"/b"};
        // Paths compare case-sensitively, so "/A" is a second member.
        QTest::newRow("case matters")
            << QStringList{"/a"} << "/A" << true << 2 << QStringList{"/a", "/A"};
    }

    void setItemSelected()
    {
        QFETCH(QStringList, initial);
        QFETCH(QString, path);
        QFETCH(bool, select);
        QFETCH(int, answer);
        QFETCH(QStringList, after);
        // A "-" row leaves the key unseeded instead of seeding an empty list.
        if (initial != QStringList{"-"})
            store->setSelected("K", initial);
        QCOMPARE(store->setItemSelected("K", path, select), answer);
        // An emptied selection must vanish from the selected hash, which is why the hash is
        // checked rather than selectedFiles().
        if (after == QStringList{"-"}) {
            QVERIFY(!store->selected.contains("K"));
        } else {
            QCOMPARE(store->selectedFiles("K"), after);
            QCOMPARE(store->selectedCount("K"), after.size());
        }
    }

    // Many members of a key in one call, as a group's check box changes them.
    void setItemsSelected_data()
    {
        QTest::addColumn<QStringList>("initial"); // "-" = no selection at all
        QTest::addColumn<QStringList>("add");
        QTest::addColumn<QStringList>("remove");
        QTest::addColumn<QStringList>("after"); // "-" = key removed

        // Adds are de-duplicated: {"/a","/b","/a"} becomes {"/a","/b"}.
        QTest::newRow("absent, add") << QStringList{"-"} << QStringList{"/a", "/b", "/a"}
                                     << QStringList{} << QStringList{"/a", "/b"};
        QTest::newRow("absent, remove only")
            << QStringList{"-"} << QStringList{} << QStringList{"/a"} << QStringList{"-"};
        // Existing members keep their place and new ones are appended: "/b" then "/a","/c", with
        // "/b" not repeated.
        QTest::newRow("add keeps order, no twice")
            << QStringList{"/b"} << QStringList{"/a", "/b", "/c"} << QStringList{}
            << QStringList{"/b", "/a", "/c"};
        // Removal strips both copies of "/a"; "/x", never selected, is ignored.
        QTest::newRow("remove every repeat") << QStringList{"/a", "/b", "/a", "/c"} << QStringList{}
                                             << QStringList{"/a", "/x"} << QStringList{"/b", "/c"};
        QTest::newRow("remove all") << QStringList{"/a", "/b"} << QStringList{}
                                    << QStringList{"/b", "/a"} << QStringList{"-"};
        // Removes and adds apply in one call: {"/a","/b"} minus "/a" plus "/c" gives {"/b","/c"}.
        QTest::newRow("both at once") << QStringList{"/a", "/b"} << QStringList{"/c"}
                                      << QStringList{"/a"} << QStringList{"/b", "/c"};
    }

    void setItemsSelected()
    {
        QFETCH(QStringList, initial);
        QFETCH(QStringList, add);
        QFETCH(QStringList, remove);
        QFETCH(QStringList, after);
        if (initial != QStringList{"-"})
            store->setSelected("K", initial);
        // A second key checks that the call touches only "K".
        store->setSelected("Other", {"/a"});
        // The return is the new selection size, or 0 when the key was dropped.
        QCOMPARE(store->setItemsSelected("K", add, remove),
                 after == QStringList{"-"} ? 0 : after.size());
        if (after == QStringList{"-"})
            QVERIFY(!store->selected.contains("K"));
        else
            QCOMPARE(store->selectedFiles("K"), after);
        QCOMPARE(store->selectedFiles("Other"), QStringList{"/a"});
    }

    void removeItem_data()
    {
        QTest::addColumn<QStringList>("group");
        QTest::addColumn<QStringList>("similar"); // members recorded as similar-image entries
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("groupAfter");     // empty = group removed
        QTest::addColumn<QStringList>("selectionAfter"); // empty = selection removed

        const QStringList none;
        // Removing one of two members leaves a single member, so the whole group goes, and its
        // selection goes with it even though "/p/b" was not removed.
        QTest::newRow("two members") << QStringList{"/p/a", "/p/b"} << none << QStringList{"/p/b"}
                                     << "/p/a" << true << QStringList{} << QStringList{};
        // A path outside the group returns false and changes nothing, even when the selection
        // holds that path.
        QTest::newRow("not a member")
            << QStringList{"/p/a", "/p/b"} << none << QStringList{"/p/x", "/p/b"} << "/p/x" << false
            << QStringList{"/p/a", "/p/b"} << QStringList{"/p/b"};
        const QStringList entries{"/p/a.jpg_simlar_87", "/p/a.jpg.bak_simlar_5",
                                  "/p/c.jpg_simlar_9"};
        // Removing "/p/a.jpg" also removes the recorded entry whose path it is ("_simlar_87"), and
        // drops that entry from the selection, but keeps "/p/a.jpg.bak_simlar_5", whose path
        // differs.
        QTest::newRow("similar entries go too")
            << QStringList{"/p/a.jpg", "/p/a.jpg_simlar_87", "/p/a.jpg.bak_simlar_5",
                           "/p/c.jpg_simlar_9"}
            << entries << QStringList{"/p/c.jpg", "/p/a.jpg_simlar_87"} << "/p/a.jpg" << true
            << QStringList{"/p/a.jpg.bak_simlar_5", "/p/c.jpg_simlar_9"} << QStringList{"/p/c.jpg"};
        // The removed path is not itself a member, yet the call returns true because its recorded
        // entry went; the look-alike "aa(1)[x]" entry stays, so names are matched literally.
        QTest::newRow("literal special characters")
            << QStringList{"/p/a+(1)[x].jpg_simlar_3", "/p/aa(1)[x].jpg_simlar_3", "/p/b", "/p/c"}
            << QStringList{"/p/a+(1)[x].jpg_simlar_3", "/p/aa(1)[x].jpg_simlar_3"} << QStringList{}
            << "/p/a+(1)[x].jpg" << true << QStringList{"/p/aa(1)[x].jpg_simlar_3", "/p/b", "/p/c"}
            << QStringList{};
        // Only what the store recorded as an entry stands for another file.
        QTest::newRow("file named like an entry")
            << QStringList{"/p/a", "/p/a_simlar_1", "/p/b"} << none << QStringList{"/p/a_simlar_1"}
            << "/p/a" << true << QStringList{"/p/a_simlar_1", "/p/b"}
            << QStringList{"/p/a_simlar_1"};
        // Three members minus one keeps the group, but the selection held only the removed path
        // and so is dropped.
        QTest::newRow("selection emptied")
            << QStringList{"/p/a", "/p/b", "/p/c"} << none << QStringList{"/p/a"} << "/p/a" << true
            << QStringList{"/p/b", "/p/c"} << QStringList{};
    }

    void removeItem()
    {
        QFETCH(QStringList, group);
        QFETCH(QStringList, similar);
        QFETCH(QStringList, selection);
        QFETCH(QString, path);
        QFETCH(bool, answer);
        QFETCH(QStringList, groupAfter);
        QFETCH(QStringList, selectionAfter);
        // The third argument names which members the store records as similar entries.
        store->addGroup("K", group, similar);
        if (!selection.isEmpty())
            store->setSelected("K", selection);
        QCOMPARE(store->removeItem("K", path), answer);
        // The groups hash is checked directly so a dropped group is told apart from an empty one.
        QCOMPARE(store->groups.contains("K"), !groupAfter.isEmpty());
        QCOMPARE(store->groupFiles("K"), groupAfter);
        QCOMPARE(store->selected.contains("K"), !selectionAfter.isEmpty());
        QCOMPARE(store->selectedFiles("K"), selectionAfter);
    }

    void removeItemFromFolderGroup()
    {
        // Folder groups follow the same removal rules as file groups.
        store->addDirGroup("D", {{"/x/1", 2, 10}, {"/x/2", 2, 10}, {"/x/3", 2, 10}});
        store->setSelected("D", {"/x/2"});
        QVERIFY(store->removeItem("D", "/x/2"));
        QCOMPARE(store->groupFiles("D"), (QStringList{"/x/1", "/x/3"}));
        QVERIFY(!store->selected.contains("D"));
        // Removing "/x/1" leaves only "/x/3", so the folder group is dropped.
        QVERIFY(store->removeItem("D", "/x/1"));
        QVERIFY(!store->dirGroups.contains("D"));
    }

    void groupsAndLookups()
    {
        // A second addGroup on the same key appends, giving 3 members; setGroup then replaces
        // them.
        store->addGroup("A", {"/a/1.jpg", "/a/2.jpg"});
        store->addGroup("A", {"/a/3.jpg"});
        QCOMPARE(store->groupFiles("A").size(), 3);
        store->setGroup("A", {"/a/9.jpg", "/a/8.jpg"});
        QCOMPARE(store->groupFiles("A"), (QStringList{"/a/9.jpg", "/a/8.jpg"}));
        store->addGroup("T", {"/t/1.txt", "/t/2.txt"});
        store->addDirGroup("D", {{"/d/1", 1, 5}, {"/d/2", 1, 5}});

        // Only "A" is returned, not the text group "T" or the folder group "D".
        QCOMPARE(store->imageGroups().keys(), QStringList{"A"});
        // Folder keys and unknown keys are skipped, so only "A" comes back.
        QCOMPARE(store->groupsForKeys({"A", "D", "nope"}).keys(), QStringList{"A"});
        QCOMPARE(store->groupFiles("D"), (QStringList{"/d/1", "/d/2"}));
        QVERIFY(store->groupFiles("nope").isEmpty());

        const QList<GroupRecord> records = store->groupList();
        QCOMPARE(records.size(), 3);
        QCOMPARE(records.last().key, QString("D")); // folder groups come after file groups
        QCOMPARE(records.last().items, (QStringList{"/d/1", "/d/2"}));

        store->setSelected("A", {"/a/8.jpg"});
        // Setting an empty selection still keeps key "Z", reported below with count 0, while "T",
        // never selected, is left out.
        store->setSelected("Z", {});
        QCOMPARE(store->selectedCounts({"A", "Z", "T"}), (QHash<QString, int>{{"A", 1}, {"Z", 0}}));
        // removeSelection reports whether there was a selection, so the second call is false.
        QVERIFY(store->removeSelection("A"));
        QVERIFY(!store->removeSelection("A"));

        // A map without "D" leaves no folder groups.
        store->retainDirGroups({{"Q", {}}});
        QVERIFY(store->dirGroups.isEmpty());
    }

    // A folder's files and links are recorded as found the first time its group comes in,
    // never followed through a link; clear() forgets them.
    void folderContents()
    {
        // The tree mixes plain files, a nested and a hidden folder, an empty folder, links to
        // another folder and a FIFO.
        TempTree tree;
        tree.file("d/a.txt", "aaa");
        tree.file("d/sub/b.txt", "bb");
        tree.folder("d/empty");
        tree.symlink("d/link", tree.path("elsewhere"));
        tree.file("elsewhere/far.txt", "f");
        tree.symlink("d/linked folder", tree.path("elsewhere"));
        tree.fifo("d/pipe");
        tree.file("d/.hidden/c.txt", "c");
        const QString d = tree.path("d");
        // Paths are relative with byte sizes; links are listed with -1 and not followed; the empty
        // folder and the FIFO do not appear.
        const TFileData::FolderContents found{{"a.txt", 3},
                                              {"sub/b.txt", 2},
                                              {".hidden/c.txt", 1},
                                              {"link", -1},
                                              {"linked folder", -1}};
        QCOMPARE(TFileData::contentsOnDisk(d), found);

        // The first group to bring in the folder records its contents; "later.txt" is written
        // afterwards and group "E" names the same folder again, yet the record stays as first
        // found.
        store->addDirGroup("D", {{d, 2, 5}, {tree.path("elsewhere"), 2, 5}});
        tree.file("d/later.txt", "new");
        store->addDirGroup("E", {{d, 2, 5}, {tree.path("other"), 2, 5}});
        TFileData::FolderContents recorded;
        QVERIFY(store->scannedContents(d, &recorded));
        QCOMPARE(recorded, found);
        store->clear();
        QVERIFY(!store->scannedContents(d, &recorded));
    }

    // The store's record, never the name, tells an entry from a file; clear() forgets it.
    void similarEntries()
    {
        // An entry is the file path, "_simlar_" and the similarity number.
        const QString entry = TFileData::makeSimilarEntry("/p/x.jpg", 87);
        QCOMPARE(entry, QString("/p/x.jpg_simlar_87"));
        // "/p/b_simlar_3" is a member but not declared; "/p/not-listed_simlar_1" is declared but
        // not a member. Neither becomes an entry, as the loop below checks.
        store->setGroup("S", {"/p/a.jpg", entry, "/p/b_simlar_3"},
                        {entry, "/p/not-listed_simlar_1"});
        store->addGroup("T", {"/p/c_simlar_5", "/p/d"});
        QVERIFY(store->isSimilarEntry("S", entry));
        QCOMPARE(store->entryPath("S", entry), QString("/p/x.jpg"));
        QCOMPARE(store->entrySimilarity("S", entry), 87);
        for (const auto& [key, member] : {std::pair<QString, QString>{"S", "/p/b_simlar_3"},
                                          {"S", "/p/a.jpg"},
                                          {"S", "/p/not-listed_simlar_1"},
                                          {"T", "/p/c_simlar_5"},
                                          {"T", entry}}) {
            QVERIFY(!store->isSimilarEntry(key, member));
            // For anything that is not a recorded entry, entryPath returns the member unchanged
            // and the similarity is 0.
            QCOMPARE(store->entryPath(key, member), member);
            QCOMPARE(store->entrySimilarity(key, member), 0);
        }
        // A later write keeps what was recorded for members still listed.
        store->setGroup("S", {"/p/a.jpg", entry, "/p/y.jpg_simlar_60"}, {"/p/y.jpg_simlar_60"});
        // Rewriting "S" keeps the record of "entry" and adds the new one.
        QCOMPARE(store->entryPath("S", entry), QString("/p/x.jpg"));
        QCOMPARE(store->entrySimilarity("S", "/p/y.jpg_simlar_60"), 60);
        store->clear();
        // After clear() the entry is just its own path again.
        QCOMPARE(store->entryPath("S", entry), entry);
    }

    // What a deletion holds a member to: its size when a group first brought it in, for a
    // similar entry the size of its file; nothing for what was no regular file then.
    void scannedSizeIsTheFirstLook()
    {
        TempTree tree;
        const QString a = tree.fileOfSize("a", 10), b = tree.fileOfSize("b", 20);
        const QString folder = tree.folder("f");
        const QString entry = TFileData::makeSimilarEntry(b, 80);
        // Sizes are recorded per real file: the entry yields its file "b" (20 bytes), while the
        // entry name, the folder and the missing path get -1.
        store->addGroup("K", {a, entry, folder, tree.path("missing")}, {entry});
        QCOMPARE(store->scannedSize(a), qint64(10));
        QCOMPARE(store->scannedSize(b), qint64(20));
        QCOMPARE(store->scannedSize(entry), qint64(-1));
        QCOMPARE(store->scannedSize(folder), qint64(-1));
        QCOMPARE(store->scannedSize(tree.path("missing")), qint64(-1));
        // The date shown and weighed is the last change the first look saw.
        tree.setModified("a", 946684800);
        const FileFacts first = store->fileFacts(a);
        QCOMPARE(first.kind, FileFacts::Kind::File);
        QVERIFY(first.hasModified());
        QCOMPARE(store->fileFacts(folder).kind, FileFacts::Kind::Folder);
        QCOMPARE(store->fileFacts(tree.path("missing")).kind, FileFacts::Kind::Missing);
        // Growing "a" to 30 bytes and listing it in a new group changes neither its recorded size
        // nor its facts.
        tree.fileOfSize("a", 30);
        store->setGroup("L", {a, b});
        QCOMPARE(store->scannedSize(a), qint64(10));
        QCOMPARE(store->fileFacts(a), first);
        // factsOf returns only paths the store has already looked at.
        QCOMPARE(store->factsOf({a, tree.path("never")}).keys(), QList<QString>{a});
        store->clear();
        QCOMPARE(store->scannedSize(a), qint64(-1));
    }

    void hasResultsIgnoresSelections()
    {
        // A selection alone does not count as a result; a group does.
        store->setSelected("K", {"/a"});
        QVERIFY(!store->hasResults());
        store->addDirGroup("D", {{"/d/1", 1, 5}, {"/d/2", 1, 5}});
        QVERIFY(store->hasResults());
    }

    // Writers and readers from many threads at once; meant to run under ThreadSanitizer too.
    void concurrentAccess()
    {
        // Each thread works only on its own keys, so the final totals are exact: 8 × 300 = 2400
        // groups and selections.
        constexpr int threads = 8;
        constexpr int perThread = 300;
        // Plain threads: their start and join are visible to ThreadSanitizer.
        std::vector<std::thread> workers;
        for (int id = 0; id < threads; ++id)
            workers.emplace_back([this, id] {
                for (int i = 0; i < perThread; ++i) {
                    const QString key = QString("K%1_%2").arg(id).arg(i);
                    const QString a = QString("/t/%1/%2/a").arg(id).arg(i);
                    const QString b = QString("/t/%1/%2/b").arg(id).arg(i);
                    // With three members, removing "a"+"c" later leaves two, so every group
                    // survives with "/b" still selected.
                    store->addGroup(key, {a, b, a + "c"});
                    store->setItemSelected(key, b, true);
                    (void)store->isSelected(key, b);
                    (void)store->groupList();
                    store->removeItem(key, a + "c");
                    (void)store->selectedCounts({key});
                }
            });
        for (std::thread& worker : workers)
            worker.join();
        // The test reads the store's fields directly, so it takes the store's lock for reading
        // first.
        RwLocker locker(store->lock, RwLocker::Read);
        QCOMPARE(store->groups.size(), threads * perThread);
        QCOMPARE(store->selected.size(), threads * perThread);
        for (const QStringList& members : std::as_const(store->groups))
            QCOMPARE(members.size(), 2);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
TESSARO_TEST_MAIN(TestFileData)
#include "tst_TFileData.moc"
