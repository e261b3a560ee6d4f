/*
 * Tests GroupItemAutoSelector, which takes a group's file paths and returns the entries to select
 * under a numbered rule, that is, those not kept. It also covers the folder-priority, stored-hint,
 * name-score and whole-store forms. Rules weigh dates and sizes recorded in TFileData or handed in
 * as Facts, pixel counts of the images, a file-name score and, for cloud scans, records held by
 * Nubilo. initTestCase creates the fixture images once under short aliases, and paths() and
 * aliases() translate between aliases and paths in both directions. Slots that replace the store's
 * contents call recordFixture at the end, and slots that change the time zone or preferences put
 * them back.
 */
#include "GroupItemAutoSelector.h"
#include "LKPreferences.h"
#include "Nubilo.h"
#include "TFileData.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QFile>
#include <QImage>
#include <QScopeGuard>

#include <ctime>

// Selections are written as blank-separated aliases of the fixture files.
class TestAutoSelector : public QObject
{
    Q_OBJECT
private:
    // Lives for the whole test case, so the fixture images stay on disk for every slot.
    TempTree tree;
    QHash<QString, QString> pathOf;     // alias -> path handed to the selector
    QHash<QString, QString> aliasOf;    // plain path -> alias
    Nubilo* cloud = Nubilo::instance(); // the records of the cloud cases

    // Writes a side-by-side PNG and pads the file to `bytes`, so file size and pixel count vary
    // independently. The size check first ensures resize only ever grows the file. Then it sets
    // the modified time in seconds and records the alias in both directions.
    void image(const QString& alias, const QString& relative, int side, qint64 bytes,
               qint64 modified)
    {
        const QString path = tree.path(relative);
        tree.folder(QFileInfo(relative).path());
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(path, "PNG"));
        QVERIFY(QFileInfo(path).size() < bytes);
        QVERIFY(QFile::resize(path, bytes)); // readers stop at the image's end
        tree.setModified(relative, modified);
        pathOf.insert(alias, path);
        aliasOf.insert(path, alias);
    }

    // An unknown alias passes through as a path, and empty parts are skipped, so an empty string
    // gives an empty list.
    QStringList paths(const QString& aliases) const
    {
        QStringList result;
        for (const QString& alias : aliases.split(' ', Qt::SkipEmptyParts))
            result.append(pathOf.value(alias, alias));
        return result;
    }

    QString aliases(const QStringList& selected) const
    {
        QStringList result;
        for (const QString& path : selected)
            result.append(aliasOf.value(path, path));
        return result.join(' ');
    }

    static void cloudFile(const QString& id, const QVariantMap& fields)
    {
        QVariantMap record = fields;
        record.insert("id", id);
        Nubilo::instance()->putFileRecord(record);
    }

    static LKGenernalPreferences* general() { return LKPreferences::instance()->general; }

    // Dates and sizes are weighed as the scan recorded them.
    void recordFixture()
    {
        // Clears the store and puts every aliased path into one group, including the pipe and the
        // two paths that are never created.
        TFileData::instance()->clear();
        TFileData::instance()->addGroup("fixture", pathOf.values());
    }

private slots:
    void initTestCase()
    {
        // Distinct keys: a is oldest, b newest and largest, c has the most pixels.
        image("a", "distinct/a copy.png", 20, 2000, 946684800);
        image("b", "distinct/b.png", 10, 3000, 1262304000);
        image("c", "distinct/c (2).png", 30, 1000, 1104537600);
        // Equal keys and equal name scores.
        image("A", "equal/a.png", 10, 1000, 1262304000);
        image("B", "equal/b.png", 10, 1000, 1262304000);
        image("C", "equal/c.png", 10, 1000, 1262304000);
        // A pipe under a picture's name: reading its size must not wait for a writer.
        const QString pipe = tree.fifo("distinct/f.png");
        pathOf.insert("f", pipe);
        aliasOf.insert(pipe, "f");
        // g and h name files that are never created.
        for (const char* gone : {"g", "h"}) {
            const QString path = tree.path(QStringLiteral("distinct/%1.png").arg(gone));
            pathOf.insert(gone, path);
            aliasOf.insert(path, gone);
        }
        recordFixture();
    }

    void localRules_data()
    {
        QTest::addColumn<QString>("files");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("selected");
        const auto row = [](const char* files, int rule, const char* selected) {
            QTest::addRow("%s / rule %d", files, rule) << files << rule << selected;
        };

        // A lone file is kept by every rule except rule 8, which selects it.
        for (int rule = 0; rule <= 9; ++rule)
            row("a", rule, rule == 8 ? "a" : "");

        // All keys equal: the earliest/smallest rules keep the last file, the others the first.
        for (int rule : {0, 4, 6})
            row("A B C", rule, "A B");
        for (int rule : {1, 2, 5, 7})
            row("A B C", rule, "B C");
        row("A B C", 8, "A B C");
        row("A B C", 3, "");
        row("A B C", 9, "");

        row("a b c", 0, "b c"); // keeps the oldest
        row("a b c", 1, "a c"); // keeps the newest
        // b.png carries no marker, while "a copy" and "c (2)" lose points, so b scores best and is
        // kept.
        row("a b c", 2, "a c"); // keeps the best name
        row("a b c", 4, "a c"); // keeps the fewest pixels
        row("a b c", 5, "a b"); // keeps the most pixels
        row("a b c", 6, "a b"); // keeps the smallest file
        row("a b c", 7, "a c"); // keeps the largest file
        row("a b c", 8, "a b c");
        // Rules 3 and 9, and values outside 0 to 9, select nothing here.
        for (int rule : {3, 9, -1, 10, 100})
            row("a b c", rule, "");

        // A vanished file has no date, size or pixel count: it is never the one kept.
        row("a g b", 0, "g b");
        row("a g b", 1, "a g");
        row("a g b", 4, "a g");
        row("a g b", 5, "g b");
        row("a g b", 6, "g b");
        row("a g b", 7, "a g");
        row("a g b", 8, "a g b");
        // The pipe yields no pixel count either: rule 4 keeps b with 100 pixels, and rule 5 keeps
        // a with 400.
        row("a f b", 4, "a f");
        row("a f b", 5, "f b");
        // With no facts at all, rules 0 and 6 keep the last file and select g, just as with equal
        // keys.
        row("g h", 0, "g");
        row("g h", 6, "g");

        // A path listed twice is one file: keeping it means keeping every entry of it.
        for (int rule : {0, 1, 2, 4, 5, 6, 7})
            row("A B A", rule, "B");
        // Rule 0 keeps a, the oldest, so both of its entries stay unselected. Rule 7 keeps b, the
        // largest, and selects a twice.
        row("a b a", 0, "b");
        row("a b a", 7, "a a");
    }

    void localRules()
    {
        QFETCH(QString, files);
        QFETCH(int, rule);
        const QStringList selected =
            GroupItemAutoSelector::autoSelect(paths(files), rule, nullptr, false);
        QTEST(aliases(selected), "selected");
    }

    // The date and the size a rule weighs are those the scan recorded (what the window shows),
    // or those the caller found for files the store does not hold yet; never a later look, by
    // which a copy changed since would be kept or chosen against what the user saw.
    void recordedDatesAndSizes_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("selected");
        for (bool given : {false, true}) {
            const char* source = given ? "found by the caller" : "recorded";
            QTest::addRow("%s: newest", source) << given << 0 << "y";
            QTest::addRow("%s: oldest", source) << given << 1 << "x";
            QTest::addRow("%s: high quality", source) << given << 6 << "y";
            QTest::addRow("%s: low quality", source) << given << 7 << "x";
        }
    }
    // At the look, x is older and 100 bytes, while y is newer and 200. Afterwards x is rewritten
    // to 300 bytes with the newest date. Rows that expect y show the rules still see x as the
    // oldest and the smallest.
    void recordedDatesAndSizes()
    {
        QFETCH(bool, given);
        QFETCH(int, rule);
        QFETCH(QString, selected);
        TempTree files;
        const QString x = files.fileOfSize("x.dat", 100);
        const QString y = files.fileOfSize("y.dat", 200);
        files.setModified("x.dat", 946684800);
        files.setModified("y.dat", 1262304000);
        TFileData* store = TFileData::instance();
        // Given rows must leave the store empty, so the facts are the only source.
        store->clear();
        GroupItemAutoSelector::Facts facts;
        // factsOnDisk reads both files before the change below.
        if (given)
            facts = TFileData::factsOnDisk({x, y});
        else
            store->addGroup("K", {x, y});
        // Changed after the look: x is now the newest and the largest.
        files.fileOfSize("x.dat", 300);
        files.setModified("x.dat", 1577836800);
        const QStringList chosen = GroupItemAutoSelector::autoSelect({x, y}, rule, nullptr, false,
                                                                     given ? &facts : nullptr);
        QCOMPARE(chosen, QStringList{selected == "x" ? x : y});
        recordFixture();
    }

    // Newest and Oldest go by the instants the files last changed: the same in any zone, also
    // when the zone changes between the scan and the rule, and on either side of 1970 and 2038.
    void datesAcrossZones_data()
    {
        QTest::addColumn<QByteArray>("scanZone");
        QTest::addColumn<QByteArray>("ruleZone");
        QTest::addColumn<bool>("given"); // found by the caller (a scan), not recorded
        QTest::addColumn<QString>("files");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("selected");
        // In POSIX zone strings EAST-14 is fourteen hours ahead of UTC and WEST+11 eleven hours
        // behind, 25 hours apart. The third zone, with daylight-saving rules, is set against plain
        // UTC.
        const QList<std::pair<const char*, const char*>> zones{
            {"EAST-14", "WEST+11"}, {"WEST+11", "EAST-14"}, {"CET-1CEST,M3.5.0,M10.5.0/3", "UTC0"}};
        for (const auto& [scanZone, ruleZone] : zones) {
            for (bool given : {false, true}) {
                const auto row = [&](const char* files, int rule, const char* selected) {
                    QTest::addRow("%s to %s%s: %s / rule %d", scanZone, ruleZone,
                                  given ? ", given" : "", files, rule)
                        << QByteArray(scanZone) << QByteArray(ruleZone) << given << files << rule
                        << selected;
                };
                // d60 is the earliest instant and d2041 the latest, so rule 0 keeps d60 and rule 1
                // keeps d2041.
                row("d60 d2041 d2000 dm250 dp250", 0, "d2041 d2000 dm250 dp250");
                row("d60 d2041 d2000 dm250 dp250", 1, "d60 d2000 dm250 dp250");
                row("dp250 dm250", 0, "dp250");
                row("dp250 dm250", 1, "dm250");
                row("d2000 d2041", 0, "d2041");
                // Less than a second apart, after and before 1970: listed in date order, so that
                // a tie (the sub-second part lost) keeps the other file.
                row("d2000 d2000b", 0, "d2000b");
                row("d2000 d2000b", 1, "d2000");
                // -1900 ms and -1100 ms fall in the same whole second, whether rounded down or
                // toward zero, so they too tie unless milliseconds are kept.
                row("dm1900 dm1100", 0, "dm1100");
                row("dm1900 dm1100", 1, "dm1900");
            }
        }
    }
    void datesAcrossZones()
    {
        QFETCH(QByteArray, scanZone);
        QFETCH(QByteArray, ruleZone);
        QFETCH(bool, given);
        QFETCH(QString, files);
        QFETCH(int, rule);
        // tzset makes the C library reread TZ at once, so local-time conversions use the new zone.
        const auto useZone = [](const QByteArray& zone) {
            qputenv("TZ", zone);
            tzset();
        };
        // Runs on every return, including a failed QTEST, so the zone never leaks into later rows.
        const auto restore = qScopeGuard([] {
            qunsetenv("TZ");
            tzset();
        });
        TempTree dated;
        const QList<std::pair<const char*, qint64>> dates{
            {"d60", -315619199877},   {"dm250", -250},         {"dp250", 250},
            {"dm1900", -1900},        {"dm1100", -1100},       {"d2000", 946684800000},
            {"d2000b", 946684800600}, {"d2041", 2240611200500}};
        QStringList group;
        for (const auto& [alias, ms] : dates) {
            const QString path = dated.fileOfSize(QStringLiteral("%1.dat").arg(alias), 10);
            dated.setModifiedMs(QStringLiteral("%1.dat").arg(alias), ms);
            pathOf.insert(alias, path);
            aliasOf.insert(path, alias);
        }
        TFileData* store = TFileData::instance();
        store->clear();
        // Facts or records are taken under the scan zone, and the rule then runs under the other
        // zone.
        useZone(scanZone);
        GroupItemAutoSelector::Facts facts;
        if (given)
            facts = TFileData::factsOnDisk(paths(files));
        else
            store->addGroup("K", paths(files));
        useZone(ruleZone);
        const QStringList chosen = GroupItemAutoSelector::autoSelect(
            paths(files), rule, nullptr, false, given ? &facts : nullptr);
        QTEST(aliases(chosen), "selected");
        // Drops both mappings of the dated aliases, so recordFixture leaves these files out.
        for (const auto& [alias, ms] : dates)
            aliasOf.remove(pathOf.take(alias));
        recordFixture();
    }

    void fileNameScore_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("isCloud");
        QTest::addColumn<int>("score");

        // Scores start at 100. In these rows a number or a marker word costs 50, a marker folder
        // costs 30 ("Downloads") or 20 ("New"), and "new" inside a word costs 20.
        QTest::newRow("clean") << "/data/pics/sunset.jpg" << false << 100;
        QTest::newRow("underscore digits") << "/data/pics/IMG_0001.JPG" << false << 50;
        QTest::newRow("bracketed copy") << "/data/pics/IMG_0001 (1).JPG" << false << 0;
        QTest::newRow("copy of, bracket") << "/data/pics/copy of photo (2).jpg" << false << -50;
        QTest::newRow("new inside a word") << "/data/pics/news.jpg" << false << 80;
        QTest::newRow("word counted once") << "/data/pics/copy copy.jpg" << false << 50;
        QTest::newRow("two numbers") << "/data/pics/a-1-2.jpg" << false << 0;
        QTest::newRow("four digits") << "/data/pics/a-2024.jpg" << false << 50;
        QTest::newRow("upper-case word") << "/data/pics/BACKUP.jpg" << false << 50;
        QTest::newRow("non-latin word") << "/data/pics/写真 副本.jpg" << false << 50;
        QTest::newRow("folder word") << "/data/Downloads/a.jpg" << false << 70;
        QTest::newRow("folder new") << "/data/New/a.jpg" << false << 80;
        // 100 − 50 for the bracketed number − 30 for the folder word gives 20.
        QTest::newRow("folder and name") << "/data/Backup/a (3).jpg" << false << 20;
        // Cloud files are scored by name alone, so the same path scores 100, while "ID-12" still
        // costs 50.
        QTest::newRow("cloud ignores folders") << "/data/Downloads/a.jpg" << true << 100;
        QTest::newRow("cloud name") << "/data/downloads/ID-12.jpg" << true << 50;
    }

    void fileNameScore()
    {
        QFETCH(QString, path);
        QFETCH(bool, isCloud);
        QTEST(GroupItemAutoSelector::fileNameScore(isCloud ? cloud : nullptr, path), "score");
    }

    void priority_data()
    {
        QTest::addColumn<QVariantMap>("map"); // null map when it holds "null"
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("selected");

        // x takes priority 5 from the longer "/d/A/B", y takes 1, and z takes none; only z, the
        // lowest, is kept.
        const QVariantMap nested{{"/d/A", 1}, {"/d/A/B", 5}};
        QTest::newRow("longest folder wins")
            << nested << QStringList{"/d/A/B/x.jpg", "/d/A/y.jpg", "/e/z.jpg"}
            << QStringList{"/d/A/B/x.jpg", "/d/A/y.jpg"};
        QTest::newRow("nested only")
            << nested << QStringList{"/d/A/y.jpg", "/d/A/B/x.jpg"} << QStringList{"/d/A/B/x.jpg"};
        // "/d/Photos2" does not fall under "/d/Photo", because folders match whole path
        // components.
        QTest::newRow("whole components")
            << QVariantMap{{"/d/Photo", 5}} << QStringList{"/d/Photo/a.jpg", "/d/Photos2/a.jpg"}
            << QStringList{"/d/Photo/a.jpg"};
        QTest::newRow("folder with slash")
            << QVariantMap{{"/d/A/", 3}} << QStringList{"/d/A/x.jpg", "/e/y.jpg"}
            << QStringList{"/d/A/x.jpg"};
        // A negative folder keeps its files, so the unlisted b and the priority-4 c are selected.
        QTest::newRow("negative keeps its files")
            << QVariantMap{{"/keep", -1}, {"/more", 4}}
            << QStringList{"/keep/a.jpg", "/x/b.jpg", "/more/c.jpg"}
            << QStringList{"/x/b.jpg", "/more/c.jpg"};
        // Every file lies in a negative folder, so nothing is selected.
        QTest::newRow("all negative")
            << QVariantMap{{"/d", -1}} << QStringList{"/d/a", "/d/b"} << QStringList{};
        // Equal priorities fall back to the name score, and the worse name, "copy.jpg", is
        // selected.
        QTest::newRow("equal priorities by name")
            << QVariantMap{{"/d", 2}} << QStringList{"/d/copy.jpg", "/d/b.jpg"}
            << QStringList{"/d/copy.jpg"};
        QTest::newRow("empty map by name")
            << QVariantMap{} << QStringList{"/d/b.jpg", "/d/b (1).jpg"}
            << QStringList{"/d/b (1).jpg"};
        QTest::newRow("no map by name")
            << QVariantMap{{"null", 0}} << QStringList{"/d/b_1.jpg", "/d/b.jpg"}
            << QStringList{"/d/b_1.jpg"};
        // The repeated path appears only once in the result.
        QTest::newRow("path listed twice")
            << QVariantMap{{"/d/A", 1}} << QStringList{"/d/A/x", "/e/y", "/d/A/x"}
            << QStringList{"/d/A/x"};
        QTest::newRow("kept path listed twice")
            << QVariantMap{{"/d", 2}} << QStringList{"/d/a.jpg", "/d/a copy.jpg", "/d/a.jpg"}
            << QStringList{"/d/a copy.jpg"};
        // Callers hand in files; a name that looks like a similar-image entry is a file's own.
        QTest::newRow("names like entries")
            << QVariantMap{{"/d/A", 1}}
            << QStringList{"/d/A/x.jpg_simlar_100", "/e/y.jpg_simlar_90"}
            << QStringList{"/d/A/x.jpg_simlar_100"};
        QTest::newRow("no files") << nested << QStringList{} << QStringList{};
    }

    void priority()
    {
        QFETCH(QVariantMap, map);
        QFETCH(QStringList, files);
        QMap<QString, int> priorities;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            priorities.insert(it.key(), it->toInt());
        // A "null" key stands for passing no map at all.
        const bool noMap = map.contains("null");
        QTEST(
            GroupItemAutoSelector::selectByPriority(files, noMap ? nullptr : &priorities, nullptr),
            "selected");
    }

    void storedHints_data()
    {
        QTest::addColumn<int>("hint");
        QTest::addColumn<QString>("selected");
        // Hint 8 selects nothing, and hint 3 selects a, the only file with a priority. Hints 1 and
        // 2 keep b, as rules 1 and 2 do.
        QTest::newRow("no pre-selection") << 8 << "";
        QTest::newRow("by priority") << 3 << "a";
        QTest::newRow("by date") << 1 << "a c";
        QTest::newRow("by name") << 2 << "a c";
    }

    void storedHints()
    {
        QFETCH(int, hint);
        // Only "a copy" gets a priority, 2.
        const QMap<QString, int> priorities{{tree.path("distinct/a copy.png"), 2}};
        const QStringList selected =
            GroupItemAutoSelector::selectByHint(paths("a b c"), hint, &priorities, nullptr);
        QTEST(aliases(selected), "selected");
    }

    void cloudRules_data()
    {
        QTest::addColumn<QString>("ids");
        QTest::addColumn<int>("rule");
        QTest::addColumn<bool>("isCloudScan");
        QTest::addColumn<bool>("selectedSimilar");
        QTest::addColumn<int>("selectionHint");
        QTest::addColumn<QString>("selected");
        const auto row = [](const char* name, const char* ids, int rule, bool scan, bool similar,
                            int hint, const char* selected) {
            QTest::newRow(name) << ids << rule << scan << similar << hint << selected;
        };
        // c3 has no record at all, c4 a record without date, size or dimensions.
        row("oldest kept", "c1 c2 c3 c4", 0, false, false, 2, "c2 c3 c4");
        row("newest kept", "c1 c2 c3 c4", 1, false, false, 2, "c1 c3 c4");
        row("fewest pixels kept", "c1 c2 c4", 4, false, false, 2, "c1 c4");
        row("most pixels kept", "c1 c2 c4", 5, false, false, 2, "c2 c4");
        row("smallest kept", "c1 c2 c3", 6, false, false, 2, "c1 c3");
        row("largest kept", "c1 c2 c3", 7, false, false, 2, "c2 c3");
        // c1 sits under "downloads" yet ties with c2 on name, so the first, c1, is kept.
        row("no folder words", "c1 c2", 2, false, false, 2, "c2");
        // In a cloud scan c2, marked similar, is left out of the selection, even under rule 8.
        row("similar never selected", "c1 c2 c4", 8, true, false, 2, "c1 c4");
        // Without c2 the group holds c4 alone, which is kept.
        row("similar left out of rule", "c2 c4", 1, true, false, 2, "");
        // With selectedSimilar set, the stored hint 7 replaces rule 8: c1, the largest, is kept,
        // and c2 may be selected.
        row("hint replaces rule", "c1 c2 c3", 8, true, true, 7, "c2 c3");
        row("hint 3 selects nothing", "c1 c2 c3", 7, true, true, 3, "");
        row("hint 8 selects nothing", "c1 c2 c3", 7, true, true, 8, "");
        row("not a cloud scan", "c1 c2 c4", 8, false, false, 2, "c1 c2 c4");
    }

    void cloudRules()
    {
        QFETCH(QString, ids);
        QFETCH(int, rule);
        QFETCH(bool, isCloudScan);
        QFETCH(bool, selectedSimilar);
        QFETCH(int, selectionHint);

        cloudFile("c1", {{"createdTime", "2019-05-01T10:00:00Z"},
                         {"size", 300},
                         {"width", 40},
                         {"height", 30},
                         {"similar", false}});
        cloudFile("c2", {{"createdTime", "2021-05-01T10:00:00Z"},
                         {"size", 100},
                         {"width", 10},
                         {"height", 10},
                         {"similar", true}});
        cloudFile("c4", {{"name", "y.jpg"}});
        general()->selectedSimilar = selectedSimilar;
        general()->selectionHint = LKSelectionPreferences::LKSelectionHint(selectionHint);

        // Placeholders: the base name is the cloud id. Only c1 lies in a folder named like a
        // marker word, which must not count for cloud files.
        QStringList placeholders;
        for (const QString& id : ids.split(' '))
            placeholders.append(
                QString(id == "c1" ? "/data/downloads/%1.jpg" : "/data/pics/%1.jpg").arg(id));
        const QStringList selected =
            GroupItemAutoSelector::autoSelect(placeholders, rule, cloud, isCloudScan);
        QStringList names;
        for (const QString& path : selected)
            names.append(QFileInfo(path).baseName());
        QTEST(names.join(' '), "selected");

        general()->selectedSimilar = false;
        general()->selectionHint = LKSelectionPreferences::autoSelect;
    }

    void selectAllGroups()
    {
        TFileData* store = TFileData::instance();
        recordFixture();
        // K2 starts with a selection, which the run must remove, since its single file is kept.
        store->setSelected("K2", {pathOf["a"]});

        QList<std::pair<QString, QStringList>> groups{
            {"K1", paths("a b c")}, {"K2", paths("a")}, {"K3", paths("A B C")}};
        // 200 more groups check that every group is processed, down to M199.
        for (int i = 0; i < 200; ++i)
            groups.append({QStringLiteral("M%1").arg(i), paths("a b")});
        const auto before = groups;

        // SelectOldest picks as rule 1 does in localRules: the newest, b, is kept. That gives "a
        // c" for K1 and "a" for each "a b" group, while the groups list itself stays unchanged.
        GroupItemAutoSelector::autoSelectAllEx(groups, GroupItemAutoSelector::SelectOldest,
                                               nullptr);
        QCOMPARE(groups, before);
        QCOMPARE(aliases(store->selectedFiles("K1")), "a c");
        QVERIFY(!store->selected.contains("K2")); // nothing to select: entry removed
        QCOMPARE(aliases(store->selectedFiles("K3")), "B C");
        QCOMPARE(aliases(store->selectedFiles("M199")), "a");

        // Rule 3 takes the folder priorities of the preferences.
        LKPreferences::instance()->selection->mapPriority = {{tree.path("equal"), 4}};
        QList<std::pair<QString, QStringList>> mixed{{"K4", paths("a A")}, {"K1", paths("a b")}};
        GroupItemAutoSelector::autoSelectAllEx(mixed, GroupItemAutoSelector::SelectByPriority,
                                               nullptr);
        // A lies in the folder with priority 4 while a has no priority, so A is selected.
        QCOMPARE(aliases(store->selectedFiles("K4")), "A");
        QCOMPARE(aliases(store->selectedFiles("K1")), "a"); // equal priorities: by name
        LKPreferences::instance()->selection->mapPriority.clear();
        store->clear();
    }
};

TESSARO_TEST_MAIN(TestAutoSelector)
#include "tst_GroupItemAutoSelector.moc"
