/*
 * Tests two SourceFolders decisions. isCovered tells whether an added folder equals or lies inside
 * a folder already listed. Paths are compared after "." and ".." are resolved, with letter case
 * kept, and only on whole name components. isSystemFolder is true for the root and for top-level
 * system folders in any spelling, but not for folders inside them, the home folder or the
 * temporary folder.
 */
#include "SourceFolders.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>

class TestSourceFolders : public QObject
{
    Q_OBJECT
private:
    TempTree tree;

    // "a", "a/b" etc. name folders of the tree; the decisions never look at them.
    QStringList paths(const QStringList& names) const
    {
        QStringList result;
        for (const QString& name : names)
            result.append(tree.path(name));
        return result;
    }

private slots:
    void isCovered_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("covered");
        QTest::newRow("inside a listed folder") << QStringList{"a"} << "a/b" << true;
        QTest::newRow("the listed folder") << QStringList{"a"} << "a" << true;
        // Covering works one way only: a listed child does not cover its parent.
        QTest::newRow("a parent of a listed folder") << QStringList{"a/b"} << "a" << false;
        QTest::newRow("other letter case") << QStringList{"a"} << "A" << false;
        // The path resolves to a/b/c, which lies inside a.
        QTest::newRow("inside, spelt with dots") << QStringList{"a"} << "c/../a/b/./c" << true;
        // "ab" starts with "a" but is another component, so it is not inside it.
        QTest::newRow("shared start of the name only") << QStringList{"a"} << "ab" << false;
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
        // "/usr/.." resolves to the root.
        QTest::newRow("root with dots") << "/usr/.." << true;
        QTest::newRow("system folder") << "/usr" << true;
        QTest::newRow("system folder, trailing slash") << "/etc/" << true;
        QTest::newRow("system folder spelt with dots") << "/tmp/../usr" << true;
        // Only the system folder itself counts, not what lies below it.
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
};

TESSARO_TEST_MAIN(TestSourceFolders)
#include "tst_SourceFolders.moc"
