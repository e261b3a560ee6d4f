/*
 * Tests for zipping a folder into an archive and unzipping it again, through ZipArchive and
 * UnzipArchive, whose progress and completion callbacks a ZipOutcome collects. init gives each
 * slot a fresh temporary folder. In it the slots build files, symbolic links or hand-made archives
 * with ZipBuilder, then check the entry names, the extracted tree as listed by treeOf, the file
 * contents and the reported text. The cases cover links met while zipping, targets that cannot be
 * written, entries whose paths or links would lead out of the target folder, and damaged entries.
 */
#include "IKXError.h"
#include "IKXZipCompression.h"
#include "TestMain.h"
#include "ZipBuilder.h"
#include "ZipOutcome.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <thread>
#include <unistd.h>

using namespace Kolvex;

namespace {

// Makes the parent folders first, so nested paths such as "src/a/b/deep.txt" can be written; true
// only when every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing file yields "<missing>" rather than empty bytes, so it can never equal an expected
    // content, not even an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Everything under a folder, relative, links shown as such and not followed.
QStringList treeOf(const QString& root)
{
    QStringList result;
    const QDir dir(root);
    for (const QFileInfo& info : dir.entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name)) {
        // Checked before isDir, which follows links; a link to a folder is shown with "@" and its
        // content is not listed, so a looping link cannot recurse.
        if (info.isSymLink()) {
            result << info.fileName() + "@";
        } else if (info.isDir()) {
            result << info.fileName() + "/";
            // Names from the inner folder are prefixed with this folder's name, giving paths such
            // as "a/b/deep.txt" in name order at each level.
            for (const QString& inner : treeOf(info.filePath()))
                result << info.fileName() + "/" + inner;
        } else {
            result << info.fileName();
        }
    }
    return result;
}

} // namespace

class TestKXZipArchive : public QObject
{
    Q_OBJECT
private:
    // Replaced in init before each slot, so every slot starts in an empty folder; the previous
    // folder goes away when the pointer replaces it.
    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString& name) const { return dir->filePath(name); }

    void zip(const QString& folder, const QString& zipPath, ZipOutcome& outcome)
    {
        IKXZipCompression::ZipArchive(folder.toStdString(), zipPath.toStdString(),
                                      outcome.onProgress(), outcome.onCompletion(), nullptr);
        // Zipping completes later, so QTRY_VERIFY keeps the event loop running until the
        // completion callback has fired or the wait times out.
        QTRY_VERIFY(outcome.finished());
    }

    void unzip(const QString& zipPath, const QString& folder, ZipOutcome& outcome)
    {
        IKXZipCompression::UnzipArchive(zipPath.toStdString(), folder.toStdString(),
                                        outcome.onProgress(), outcome.onCompletion(), nullptr);
        // A plain check: the slots expect the completion to have been reported by the time
        // UnzipArchive returns.
        QVERIFY(outcome.finished());
    }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    // Folders come before what is in them; a linked folder, even one that loops back up, is
    // not followed, while a linked file is taken as its content.
    void zipsATreeAndBack()
    {
        const QString src = path("src");
        QVERIFY(writeFile(src + "/top.txt", "top"));
        QVERIFY(writeFile(src + "/a/b/deep.txt", "deep"));
        QVERIFY(writeFile(path("outside/secret.txt"), "secret"));
        // A link from inside src back to src itself: following it would make the tree endless.
        QVERIFY(QFile::link(src, src + "/a/loop"));
        // A link to a folder outside src; secret.txt must not enter the archive.
        QVERIFY(QFile::link(path("outside"), src + "/elsewhere"));
        // A link to a file: it is archived as an ordinary file holding "top".
        QVERIFY(QFile::link(src + "/top.txt", src + "/alias.txt"));

        ZipOutcome zipped;
        zip(src + "/", path("tree.zip"), zipped);
        QVERIFY2(zipped.succeeded(), qPrintable(zipped.text()));
        QVERIFY(!zipped.progress().isEmpty());
        QCOMPARE(zipped.progress().last(), 100.0f);
        const QStringList names = ZipBuilder::names(path("tree.zip"));
        QCOMPARE(QSet<QString>(names.begin(), names.end()),
                 QSet<QString>({"top.txt", "alias.txt", "a/", "a/b/", "a/b/deep.txt"}));
        // An index comparison for each pair checks that a folder entry comes before the entries
        // inside it.
        QVERIFY(names.indexOf("a/") < names.indexOf("a/b/"));
        QVERIFY(names.indexOf("a/b/") < names.indexOf("a/b/deep.txt"));

        ZipOutcome unzipped;
        unzip(path("tree.zip"), path("out/new"), unzipped);
        QVERIFY2(unzipped.succeeded(), qPrintable(unzipped.text()));
        // No "@" and no loop or elsewhere entries, so the extracted tree holds only ordinary files
        // and folders.
        QCOMPARE(treeOf(path("out/new")),
                 QStringList({"a/", "a/b/", "a/b/deep.txt", "alias.txt", "top.txt"}));
        QCOMPARE(readFile(path("out/new/alias.txt")), QByteArray("top"));
        QCOMPARE(readFile(path("out/new/a/b/deep.txt")), QByteArray("deep"));
    }

    void zipFailuresAreReported()
    {
        QVERIFY(writeFile(path("src/f.txt"), "f"));
        QVERIFY(writeFile(path("exists.zip"), "already here"));
        ZipOutcome onExisting;
        // The archive path already exists: an error is reported and the existing bytes are left as
        // they were.
        zip(path("src"), path("exists.zip"), onExisting);
        QVERIFY(onExisting.text().startsWith("Zip Archive error "));
        QCOMPARE(readFile(path("exists.zip")), QByteArray("already here"));

        // The archive is only written when closed: a folder that is not there fails then.
        ZipOutcome nowhere;
        // The failure only appears when the archive is closed, and the missing parent folders are
        // not created along the way.
        zip(path("src"), path("missing/folder/x.zip"), nowhere);
        QVERIFY2(nowhere.text().startsWith("Zip Archive error "), qPrintable(nowhere.text()));
        QVERIFY(!QFile::exists(path("missing")));
    }

    // Nothing lands outside the target folder or goes through a link; what can be extracted
    // is, and the refused entry is reported.
    void hostileArchive()
    {
        const QString outside = path("outside");
        QVERIFY(QDir().mkpath(outside));
        const QString target = path("target");
        QVERIFY(QDir().mkpath(target));
        // evil is a link from the target to outside, so an entry written through it would land
        // outside.
        QVERIFY(QFile::link(outside, target + "/evil"));
        // A link to a file that does not exist in outside; writing the planted.txt entry through
        // it would create that file.
        QVERIFY(QFile::link(outside + "/planted.txt", target + "/planted.txt"));

        ZipBuilder builder;
        builder.add("../climb.txt", "up");
        builder.add(QFile::encodeName(outside) + "/absolute.txt", "abs");
        builder.add("a/../../sneaky.txt", "sneak");
        // 0120777 is the Unix symbolic-link mode, so this entry asks to create a link whose text
        // is the outside path.
        builder.add("link", QFile::encodeName(outside), 0120777);
        builder.add("evil/through.txt", "through a link");
        builder.add("planted.txt", "over a link");
        // The archive has no folder entries for deep/er, so unzipping must create those folders
        // itself.
        builder.add("deep/er/file.txt", "no folder entries");
        builder.add("good.txt", "good");
        QVERIFY(builder.save(path("hostile.zip")));

        ZipOutcome outcome;
        unzip(path("hostile.zip"), target, outcome);
        QVERIFY(!outcome.succeeded());
        QVERIFY2(outcome.text().startsWith("Can't create file "), qPrintable(outcome.text()));
        // outside is still empty, so no entry reached it by a parent path, an absolute path or a
        // link.
        QCOMPARE(treeOf(outside), QStringList());
        // Only good.txt and deep/er/file.txt were extracted; the two links that were already in
        // the target remain untouched.
        QCOMPARE(treeOf(path("")),
                 QStringList({"hostile.zip", "outside/", "target/", "target/deep/",
                              "target/deep/er/", "target/deep/er/file.txt", "target/evil@",
                              "target/good.txt", "target/planted.txt@"}));
        QCOMPARE(readFile(target + "/good.txt"), QByteArray("good"));
        // Eight entries give steps of 100 / 8 = 12.5, and one value is reported before each entry;
        // the list stops at 87.5 because a failed run reports no final 100.
        QCOMPARE(outcome.progress(),
                 QList<float>({0.0f, 12.5f, 25.0f, 37.5f, 50.0f, 62.5f, 75.0f, 87.5f}));
    }

    // A damaged entry ends its copy with an error instead of looping or passing; the entries
    // after it are still extracted.
    void damagedEntries_data()
    {
        QTest::addColumn<bool>("deflated");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<quint32>("crc");
        // A stored entry of ten bytes with a wrong check sum.
        QTest::newRow("wrong check sum") << false << QByteArray("0123456789") << 0x1234u;
        // Flagged as deflated, but the 64 bytes are not valid deflate data.
        QTest::newRow("not deflate data") << true << QByteArray(64, '\xff') << 0u;
    }

    void damagedEntries()
    {
        QFETCH(bool, deflated);
        QFETCH(QByteArray, bytes);
        QFETCH(quint32, crc);
        ZipBuilder builder;
        // 10 is the size the entry claims once extracted.
        builder.addRaw("broken.bin", bytes, crc, 10, deflated);
        builder.add("after.txt", "after");
        QVERIFY(builder.save(path("damaged.zip")));
        ZipOutcome outcome;
        unzip(path("damaged.zip"), path("out"), outcome);
        QVERIFY2(outcome.text().startsWith("Zip Archive error "), qPrintable(outcome.text()));
        // The damaged entry comes first, so reading after.txt shows that extraction went on past
        // it.
        QCOMPARE(readFile(path("out/after.txt")), QByteArray("after"));
    }

    void unzipFailures()
    {
        ZipOutcome missing;
        unzip(path("none.zip"), path("out"), missing);
        QVERIFY(missing.text().startsWith("Zip Archive error "));

        QVERIFY(writeFile(path("file"), "x"));
        ZipOutcome badFolder;
        // The output path lies under an ordinary file and cannot be created; that error is
        // reported even though the archive is also missing, so the output folder is dealt with
        // before the archive is opened.
        unzip(path("none.zip"), path("file/sub"), badFolder);
        QCOMPARE(badFolder.text(),
                 QString("Failed to create output path %1.").arg(path("file/sub")));
    }
};

TESSARO_TEST_MAIN(TestKXZipArchive)
#include "tst_KXZipArchive.moc"
