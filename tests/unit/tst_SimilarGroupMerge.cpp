#include "SimilarGroupMerge.h"
#include "TestMain.h"

namespace {

// A scan's tables built from "id:contentKey" entries; keys name the duplicate groups.
struct Scan
{
    QList<CloudFileInfo> files;
    QHash<QString, qsizetype> byId;
    QHash<QString, QList<qsizetype>> byKey;

    explicit Scan(const QStringList& entries)
    {
        for (const QString& entry : entries) {
            CloudFileInfo file;
            file.id = entry.section(':', 0, 0);
            file.md5 = entry.section(':', 1, 1);
            file.name = file.id + ".jpg";
            byId.insert(file.id, files.size());
            byKey[file.groupKey()].append(files.size());
            files.append(file);
        }
    }

    // "id=value" for every member of the group stored under key, in order.
    QStringList group(const QString& key) const
    {
        QStringList members;
        for (const qsizetype position : byKey.value(key))
            members
                << QString("%1=%2").arg(files.at(position).id).arg(files.at(position).similarValue);
        return members;
    }
    const CloudFileInfo& file(const QString& id) const { return files.at(byId.value(id)); }
};

// A similar group from "id=value" entries, the leader first.
SimilarGroup similar(const QStringList& members)
{
    SimilarGroup group;
    for (const QString& member : members) {
        WebImageData item;
        item.path = "/downloads/" + member.section('=', 0, 0) + ".jpg";
        item.value = member.section('=', 1, 1).toInt();
        group.items << item;
    }
    static_cast<WebImageData&>(group) = group.items.first();
    return group;
}

} // namespace

class TestSimilarGroupMerge : public QObject
{
    Q_OBJECT
private slots:
    // A similar group takes in the duplicate groups of its members.
    void absorbsTheDuplicateGroupsOfItsMembers()
    {
        Scan scan({"x:h1", "x2:h1", "y:h2", "z:h3", "z2:h3"});
        SimilarGroupMerge::merge(scan.files, scan.byId, scan.byKey, {similar({"x=100", "y=85"})});
        QCOMPARE(scan.group("h1"), (QStringList{"x=100", "x2=100", "y=85"}));
        QVERIFY(!scan.byKey.contains("h2"));
        QCOMPARE(scan.group("h3"), (QStringList{"z=100", "z2=100"})); // untouched
        QVERIFY(!scan.file("x").similar);
        QVERIFY(!scan.file("x2").similar);
        QVERIFY(scan.file("y").similar);
    }

    // Sorted by similarity, the group is kept under its most similar file's key.
    void keyedByTheMostSimilarFile()
    {
        Scan scan({"a:h1", "b:h2", "b2:h2", "c:h3"});
        SimilarGroupMerge::merge(scan.files, scan.byId, scan.byKey,
                                 {similar({"a=70", "b=100", "c=99"})});
        QCOMPARE(scan.byKey.keys(), QStringList{"h2"});
        QCOMPARE(scan.group("h2"), (QStringList{"b=100", "b2=100", "c=99", "a=70"}));
    }

    void skipsThumbnailsOfNoListedFile()
    {
        Scan scan({"a:h1", "b:h2"});
        SimilarGroupMerge::merge(scan.files, scan.byId, scan.byKey,
                                 {similar({"a=100", "a-1a2b3c4d=100", "b=90"})});
        QCOMPARE(scan.group("h1"), (QStringList{"a=100", "b=90"}));
    }

    // Copies of one picture whose thumbnails land in two similar groups: the second group must
    // not list a file the first one already holds.
    void aFileEndsInOneGroupOnly()
    {
        Scan scan({"x:h1", "x2:h1", "y:h2", "w:h4"});
        SimilarGroupMerge::merge(scan.files, scan.byId, scan.byKey,
                                 {similar({"y=100", "x=80"}), similar({"w=100", "x2=75"})});
        QSet<QString> seen;
        for (auto it = scan.byKey.cbegin(); it != scan.byKey.cend(); ++it) {
            for (const qsizetype position : it.value()) {
                const QString id = scan.files.at(position).id;
                QVERIFY2(!seen.contains(id), qPrintable(id + " is in two groups"));
                seen.insert(id);
            }
        }
        QCOMPARE(scan.group("h2"), (QStringList{"y=100", "x=80", "x2=80"}));
        QCOMPARE(scan.group("h4"), (QStringList{"w=100"}));
    }

    // A group whose leader an earlier group already holds has nothing left to compare with: its
    // members keep their own duplicate groups, unmarked, so a pair of copies keeps its selection.
    void aGroupWithoutItsLeaderLeavesItsMembersAlone()
    {
        Scan scan({"y:h2", "y2:h2", "w:h4", "v:h5", "v2:h5"});
        SimilarGroupMerge::merge(scan.files, scan.byId, scan.byKey,
                                 {similar({"w=100", "y2=80"}), similar({"y=100", "v=99"})});
        QCOMPARE(scan.group("h4"), (QStringList{"w=100", "y=80", "y2=80"}));
        QCOMPARE(scan.group("h5"), (QStringList{"v=100", "v2=100"}));
        QVERIFY(!scan.file("v").similar);
        QVERIFY(!scan.file("v2").similar);
    }

    // Files without a content hash never form a duplicate group, yet still join similar ones.
    void filesWithoutContentHashJoinByPicture()
    {
        Scan scan({"a:", "b:", "c:h3"});
        SimilarGroupMerge::merge(scan.files, scan.byId, scan.byKey, {similar({"a=100", "b=91"})});
        const QString key = scan.file("a").groupKey();
        QCOMPARE(scan.group(key), (QStringList{"a=100", "b=91"}));
        QCOMPARE(scan.byKey.size(), 2);
    }
};

TESSARO_TEST_MAIN(TestSimilarGroupMerge)
#include "tst_SimilarGroupMerge.moc"
