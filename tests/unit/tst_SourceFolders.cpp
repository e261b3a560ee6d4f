#include "SourceFolders.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>

class TestSourceFolders : public QObject
{
    Q_OBJECT
private:
    TempTree tree;

    // "a", "a/b" etc. name folders of the tree; "!x" names a folder that does not exist.
    QStringList paths(const QStringList& names) const
    {
        QStringList result;
        for (const QString& name : names)
            result.append(name.startsWith(QLatin1Char('!')) ? tree.path(name.mid(1))
                                                            : tree.path(name));
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tree.isValid());
        for (const char* folder : {"a/b/c", "A", "c", "d"})
            tree.folder(QLatin1String(folder));
        tree.symlink(QStringLiteral("link-to-a"), tree.path(QStringLiteral("a")));
    }

    void withoutNested_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("chain keeps the top")
            << QStringList{"a", "a/b", "a/b/c"} << QStringList{"a"};
        QTest::newRow("order does not matter") << QStringList{"a/b", "a"} << QStringList{"a"};
        QTest::newRow("siblings kept") << QStringList{"a", "c", "d"} << QStringList{"a", "c", "d"};
        QTest::newRow("other letter case is another folder")
            << QStringList{"a", "A"} << QStringList{"a", "A"};
        QTest::newRow("same folder twice keeps the first")
            << QStringList{"c", "c"} << QStringList{"c"};
        QTest::newRow("same folder through a link")
            << QStringList{"a", "link-to-a"} << QStringList{"a"};
        QTest::newRow("nested through a link")
            << QStringList{"link-to-a/b", "a"} << QStringList{"a"};
        QTest::newRow("missing folder is never nested")
            << QStringList{"a", "!a/gone"} << QStringList{"a", "!a/gone"};
    }

    void withoutNested()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, kept);
        QCOMPARE(SourceFolders::withoutNested(paths(listed)), paths(kept));
    }

    void isCovered_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("covered");
        QTest::newRow("inside a listed folder") << QStringList{"a"} << "a/b" << true;
        QTest::newRow("the listed folder") << QStringList{"a"} << "a" << true;
        QTest::newRow("a parent of a listed folder") << QStringList{"a/b"} << "a" << false;
        QTest::newRow("other letter case") << QStringList{"a"} << "A" << false;
        QTest::newRow("listed folder through a link") << QStringList{"a"} << "link-to-a" << true;
        QTest::newRow("inside, spelt with dots") << QStringList{"a"} << "c/../a/b/./c" << true;
        QTest::newRow("missing folder") << QStringList{"a"} << "!a/gone" << false;
        QTest::newRow("nothing listed") << QStringList{} << "a" << false;
    }

    void isCovered()
    {
        QFETCH(QStringList, listed);
        QFETCH(QString, added);
        QFETCH(bool, covered);
        QCOMPARE(SourceFolders::isCovered(paths({added}).first(), paths(listed)), covered);
    }

    void isSystemFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("system");
        QTest::newRow("root") << "/" << true;
        QTest::newRow("root with dots") << "/usr/.." << true;
        QTest::newRow("system folder") << "/usr" << true;
        QTest::newRow("system folder, trailing slash") << "/etc/" << true;
        QTest::newRow("system folder spelt with dots") << "/tmp/../usr" << true;
        QTest::newRow("inside a system folder") << "/usr/share" << false;
        QTest::newRow("home folder") << QDir::homePath() << false;
        QTest::newRow("temporary folder") << QDir::tempPath() << false;
    }

    void isSystemFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, system);
        QCOMPARE(SourceFolders::isSystemFolder(path), system);
    }

    void systemFolderThroughLink()
    {
        const QString link = tree.symlink(QStringLiteral("link-to-etc"), QStringLiteral("/etc"));
        QVERIFY(SourceFolders::isSystemFolder(link));
    }
};

TESSARO_TEST_MAIN(TestSourceFolders)
#include "tst_SourceFolders.moc"
