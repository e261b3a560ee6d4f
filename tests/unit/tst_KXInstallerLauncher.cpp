/*
 * Tests of KXInstallerLauncher's two steps: Verify checks a file on disk against an expected size
 * and SHA-256 hex digest, and Launch starts a file through a starter function that tests may swap
 * for a fake. The fake starters record the program path and arguments they receive, so the tests
 * can check what Launch would run without running it. The cleanup slot puts the default starter
 * back after every test, and only the last test starts a real process.
 */
#include "IKXError.h"
#include "KXInstallerLauncher.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

using namespace Kolvex;

namespace {
// A four-byte header followed by 60 filler bytes, 64 in all, which is why the rows below expect a
// size of 64.
const QByteArray nativeProgram = QByteArray("\x7f"
                                            "ELF",
                                            4) +
                                 QByteArray(60, '\1');

// Returns the path it was given, so a test can write a file and name it in one call.
QString write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return path;
}
} // namespace

class TestInstallerLauncher : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { KXInstallerLauncher::SetStarter({}); }

    // A size of -1 skips the size check, and the digest matches in either letter case. An empty
    // digest fails, and so does an empty file, even when given its own correct digest.
    void verify_data()
    {
        const QByteArray sha =
            QCryptographicHash::hash(nativeProgram, QCryptographicHash::Sha256).toHex();
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("sha256");
        QTest::addColumn<bool>("ok");
        QTest::newRow("size and hash match") << nativeProgram << qint64(64) << sha << true;
        QTest::newRow("hash in capitals") << nativeProgram << qint64(64) << sha.toUpper() << true;
        QTest::newRow("no size, hash matches") << nativeProgram << qint64(-1) << sha << true;
        QTest::newRow("no hash") << nativeProgram << qint64(64) << QByteArray() << false;
        // The file has 40 bytes against the 64 expected.
        QTest::newRow("short file") << nativeProgram.left(40) << qint64(64) << sha << false;
        QTest::newRow("hash differs")
            << QByteArray(nativeProgram).replace(10, 1, "x") << qint64(64) << sha << false;
        QTest::newRow("empty file")
            << QByteArray() << qint64(-1)
            << QCryptographicHash::hash({}, QCryptographicHash::Sha256).toHex() << false;
    }
    void verify()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, size);
        QFETCH(QByteArray, sha256);
        QFETCH(bool, ok);
        TempTree tree;
        const QString path = write(tree.path("setup"), content);
        QCOMPARE(
            KXInstallerLauncher::Verify(path.toStdString(), size, sha256.toStdString())->Succeed(),
            ok);
    }

    void verifyRefusesWhatIsNotAFile()
    {
        TempTree tree;
        const QString target = write(tree.path("real"), nativeProgram);
        QVERIFY(QFile::link(target, tree.path("link")));
        // The right hash: only the kind of file refuses them.
        const std::string sha = QCryptographicHash::hash(nativeProgram, QCryptographicHash::Sha256)
                                    .toHex()
                                    .toStdString();
        // The digest is right in each of these calls, so a link, a missing path and a folder can
        // fail only because of what kind of path they are.
        QVERIFY(!KXInstallerLauncher::Verify(tree.path("link").toStdString(), -1, sha)->Succeed());
        QVERIFY(
            !KXInstallerLauncher::Verify(tree.path("missing").toStdString(), -1, sha)->Succeed());
        QVERIFY(!KXInstallerLauncher::Verify(tree.root().toStdString(), -1, sha)->Succeed());
    }

    void launchesNativeFilesOnly_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("started");
        QTest::newRow("native program") << nativeProgram << true;
        QTest::newRow("script") << QByteArray("#!/bin/sh\nexit 0\n") << true;
        QTest::newRow("windows installer") << QByteArray("MZ\x90\0\3\0\0\0", 8) << false;
    }
    void launchesNativeFilesOnly()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, started);
        TempTree tree;
        // A name a shell would take apart: it must reach the start as one program path.
        const QString path = write(tree.path("Tessaro_Setup; touch x.exe"), content);
        QStringList launched;
        // The fake starter records the program and succeeds only when no arguments are passed, so
        // a start that adds arguments counts as a failure.
        KXInstallerLauncher::SetStarter(
            [&](const std::string& program, const std::vector<std::string>& arguments) {
                launched << QString::fromStdString(program);
                return arguments.empty();
            });
        QCOMPARE(KXInstallerLauncher::Launch(path.toStdString())->Succeed(), started);
        // For the refused installer the starter is never called.
        QCOMPARE(launched, started ? QStringList{path} : QStringList{});
        // A started file has been made executable for its owner by Launch.
        if (started)
            QVERIFY(QFileInfo(path).permissions() & QFileDevice::ExeOwner);
    }

    void aStartThatFailsIsReported()
    {
        TempTree tree;
        const QString path = write(tree.path("setup"), nativeProgram);
        KXInstallerLauncher::SetStarter(
            [](const std::string&, const std::vector<std::string>&) { return false; });
        QVERIFY(!KXInstallerLauncher::Launch(path.toStdString())->Succeed());
    }

    // This test uses the default starter, since cleanup has reset it. QTRY_VERIFY keeps polling
    // because the mark file may appear only after Launch has returned.
    void realStartOfAScript()
    {
        TempTree tree;
        const QString mark = tree.path("ran");
        const QString path =
            write(tree.path("setup.sh"), "#!/bin/sh\ntouch '" + mark.toUtf8() + "'\n");
        QVERIFY(KXInstallerLauncher::Launch(path.toStdString())->Succeed());
        QTRY_VERIFY(QFile::exists(mark));
    }
};

TESSARO_TEST_MAIN(TestInstallerLauncher)
#include "tst_KXInstallerLauncher.moc"
