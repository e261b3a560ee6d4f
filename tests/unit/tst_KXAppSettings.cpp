#include "IKXAppSettings.h"
#include "IKXData.h"
#include "IKXDictionary.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Kolvex;

namespace {
const char* const languageKey = "KXLocalizationCodeMgrKey";
const int rounds = 100;
const std::size_t payloadSize = 256 * 1024;

// What one run of a program does with its settings; each case needs a process of its own,
// since the settings are read once per process and written at its end.
int runChild(const QByteArray& mode)
{
    auto settings = IKXAppSettings::Shared();
    std::printf("int=%d has=%d\n", settings->GetValueInt(languageKey),
                settings->HasKey(languageKey));
    if (mode == "first-run") {
        settings->SetValueInt(1, languageKey);
        settings->Save();
    } else if (mode == "at-exit") {
        settings->SetValueString("4.6.0", "KXSkipVersionKey");
    } else if (mode == "upgrade") {
        // The program file is replaced while the program runs, as a package upgrade does.
        std::error_code error;
        std::filesystem::remove(std::filesystem::read_symlink("/proc/self/exe"), error);
        if (error)
            return 2;
        settings->SetValueInt(5, languageKey);
        settings->Save();
    } else if (mode == "replace" || mode == "full-disk") {
        // A disk that takes no more than a few bytes, for this one save.
        struct rlimit limit;
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const struct rlimit full = {4, limit.rlim_max};
        if (mode == "full-disk" &&
            (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &full) != 0))
            return 2;
        settings->SetValueInt(2, "a");
        settings->Save();
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // What the file holds right after the save, before the write at exit.
        QFile file(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) +
                   "/tst_KXAppSettings/configure.kxcfg");
        if (file.open(QIODevice::ReadOnly))
            std::printf("saved=%s\n", file.readAll().constData());
    } else if (mode.startsWith("save-")) {
        // One of two copies saving over and over, each a large value of its own.
        const std::string payload(payloadSize, mode.back());
        for (int round = 0; round < rounds; ++round) {
            settings->SetValueString(payload, "payload");
            settings->SetValueInt(round, "round");
            settings->Save();
        }
    }
    std::fflush(stdout);
    return 0;
}

// A third copy starting while the two save: every read must meet one whole file.
int runReader(const QByteArray& folder)
{
    const std::string path = folder.toStdString() + "/tst_KXAppSettings/configure.kxcfg";
    const std::string done = folder.toStdString() + "/done";
    int reads = 0;
    int bad = 0;
    while (reads < rounds || !QFile::exists(QString::fromStdString(done))) {
        ++reads;
        const auto json = IKXJsonReader::ReadJsonFile(path, nullptr);
        const std::string payload = json && json->IsObject() ? json->GetValueString("payload") : "";
        if (payload.size() != payloadSize ||
            payload.find_first_not_of(payload.front()) != std::string::npos)
            ++bad;
    }
    std::printf("reads=%d bad=%d\n", reads, bad);
    std::fflush(stdout);
    return 0;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class TestAppSettings : public QObject
{
    Q_OBJECT
private:
    struct Run
    {
        QByteArray output;
        QByteArray errors;
        int exitCode;
    };

    // Runs this program as a child that uses the settings in `config` as its configuration folder.
    static Run runInChild(const QString& config, const QByteArray& mode,
                          const QString& program = QCoreApplication::applicationFilePath())
    {
        QProcess child;
        startChild(child, config, mode, program);
        child.waitForFinished(30000);
        return {child.readAllStandardOutput(), child.readAllStandardError(), child.exitCode()};
    }

    static void startChild(QProcess& child, const QString& config, const QByteArray& mode,
                           const QString& program = QCoreApplication::applicationFilePath())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config);
        environment.insert("KX_SETTINGS_CHILD", QString::fromLatin1(mode));
        environment.insert("KX_DEBUG_OUTPUT", "1");
        child.setProcessEnvironment(environment);
        child.start(program, {});
    }

    static QString settingsFile(const TempTree& tree)
    {
        return tree.path("tst_KXAppSettings/configure.kxcfg");
    }

private slots:
    void firstRunWritesOneMember()
    {
        TempTree tree;
        const Run run = runInChild(tree.root(), "first-run");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, QByteArray("int=0 has=0\n"));
        QCOMPARE(readAll(settingsFile(tree)),
                 QByteArray("{\n\t\"KXLocalizationCodeMgrKey\" : 1\n}"));
        // The next run reads it back.
        QCOMPARE(runInChild(tree.root(), "read").output, QByteArray("int=1 has=1\n"));
        QVERIFY(!QFile::exists(settingsFile(tree) + ".tmp"));
    }

    void unsavedValuesAreWrittenAtExit()
    {
        TempTree tree;
        tree.file("tst_KXAppSettings/configure.kxcfg", "{\"KXLocalizationCodeMgrKey\": 3}");
        const Run run = runInChild(tree.root(), "at-exit");
        QCOMPARE(run.output, QByteArray("int=3 has=1\n"));
        QCOMPARE(
            readAll(settingsFile(tree)),
            QByteArray(
                "{\n\t\"KXLocalizationCodeMgrKey\" : 3,\n\t\"KXSkipVersionKey\" : \"4.6.0\"\n}"));
    }

    void programReplacedWhileRunning()
    {
        TempTree tree;
        const QString program = tree.path("bin/tst_KXAppSettings");
        QVERIFY(QDir().mkpath(tree.path("bin")));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        const QString config = tree.path("config");
        const Run run = runInChild(config, "upgrade", program);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QDir(config).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({"tst_KXAppSettings"}));
        QCOMPARE(readAll(config + "/tst_KXAppSettings/configure.kxcfg"),
                 QByteArray("{\n\t\"KXLocalizationCodeMgrKey\" : 5\n}"));
    }

    // Every copy of the program saves at exit, and a copy starting meanwhile reads the file.
    void twoCopiesSavingNeverLeaveHalfAFile()
    {
        TempTree tree;
        const QString payload = QString(int(payloadSize), 'i');
        tree.file("tst_KXAppSettings/configure.kxcfg",
                  QString("{\"payload\": \"%1\"}").arg(payload).toUtf8());
        QProcess first;
        QProcess second;
        QProcess reader;
        startChild(reader, tree.root(), "reader");
        startChild(first, tree.root(), "save-a");
        startChild(second, tree.root(), "save-b");
        QVERIFY(first.waitForFinished(120000) && second.waitForFinished(120000));
        tree.file("done", "");
        QVERIFY(reader.waitForFinished(120000));
        QCOMPARE(first.exitCode() | second.exitCode() | reader.exitCode(), 0);
        const QByteArray report = reader.readAllStandardOutput();
        QVERIFY2(report.endsWith(" bad=0\n"), report.constData());
        const auto saved = IKXJsonReader::ReadJsonFile(settingsFile(tree).toStdString(), nullptr);
        QVERIFY(saved && saved->IsObject());
        QCOMPARE(saved->GetValueInt("round"), rounds - 1);
        QCOMPARE(QDir(tree.path("tst_KXAppSettings")).entryList(QDir::Files),
                 QStringList{"configure.kxcfg"});
    }

    void unreadableFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{\"KXLocalizationCodeMgrKey\": 3,");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        // Past the parser's nesting limit: once this stopped the program at every start.
        QTest::newRow("nested too deep")
            << QByteArray("{\"a\":").repeated(1001) + "1" + QByteArray("}").repeated(1001);
    }

    void unreadableFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        TempTree tree;
        tree.file("tst_KXAppSettings/configure.kxcfg", content);
        const Run run = runInChild(tree.root(), "replace");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, QByteArray("int=0 has=0\nsaved={\n\t\"a\" : 2\n}\n"));
        QVERIFY(run.errors.contains("is not valid; starting empty"));
        QCOMPARE(readAll(settingsFile(tree) + ".bak"), content);
        QCOMPARE(readAll(settingsFile(tree)), QByteArray("{\n\t\"a\" : 2\n}"));
    }

    // A pipe in place of the file once held start-up until something wrote into it; it is
    // refused, left where it is, and the run goes on with nothing set.
    void pipeIsRefusedAndLeftAlone()
    {
        TempTree tree;
        QVERIFY(QDir().mkpath(tree.path("tst_KXAppSettings")));
        QCOMPARE(::mkfifo(QFile::encodeName(settingsFile(tree)).constData(), 0600), 0);
        const Run run = runInChild(tree.root(), "first-run");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, QByteArray("int=0 has=0\n"));
        QVERIFY(run.errors.contains("is not a regular file"));
        QVERIFY(QFileInfo(settingsFile(tree)).exists() && !QFileInfo(settingsFile(tree)).isFile());
        QVERIFY(!QFile::exists(settingsFile(tree) + ".bak"));
    }

    // As root nothing is read-only, so the disk is made full: the staged file is the device
    // that refuses every byte. The failed save leaves the file as it was; once the staged
    // file is gone (the disk has room again) the write at exit goes through.
    void fullDiskLeavesTheFileAlone()
    {
        TempTree tree;
        const QByteArray good = "{\"a\": 1}";
        tree.file("tst_KXAppSettings/configure.kxcfg", good);
        const Run run = runInChild(tree.root(), "full-disk");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.output, "int=0 has=0\nsaved=" + good + "\n");
        QVERIFY(run.errors.contains("Failed to save the settings"));
        QCOMPARE(readAll(settingsFile(tree)), QByteArray("{\n\t\"a\" : 2\n}"));
        QCOMPARE(QDir(tree.path("tst_KXAppSettings")).entryList(QDir::Files),
                 QStringList{"configure.kxcfg"});
    }

    void liveObjectAndCopies()
    {
        auto settings = IKXAppSettings::Shared();
        QCOMPARE(IKXAppSettings::Shared(), settings);
        settings->SetValueBool(false, "flag");
        QVERIFY(settings->HasKey("flag"));
        settings->SetValueInt64(5000000000, "KXLastCheckUpdateDateKey");
        QCOMPARE(settings->GetValueInt64("KXLastCheckUpdateDateKey"), int64_t(5000000000));
        QCOMPARE(settings->GetValueInt("KXLastCheckUpdateDateKey"), 0);
        settings->SetData(IKXData::MallocDataFromUTF8String("abc"), "data");
        QCOMPARE(QByteArray::fromStdString(settings->GetData("data")->ToString()),
                 QByteArray("abc"));

        settings->GetJsonValue()->SetValueInt("live", 7);
        QCOMPARE(settings->GetValueInt("live"), 7);

        auto replacement = IKXJsonValue::JsonValueNull();
        replacement->SetValueInt("only", 1);
        settings->SetJsonValue(replacement);
        replacement->SetValueInt("only", 2);
        QCOMPARE(settings->GetValueInt("only"), 1);
        QVERIFY(!settings->HasKey("live"));

        auto nested = IKXDictionary::MallocDictionary();
        nested->SetValueInt("x", 1);
        nested->SetValueString("y", "z");
        settings->SetDictionary(nested, "nested");
        auto copy = settings->GetDictionary("nested");
        copy->SetValueInt("x", 9);
        QCOMPARE(settings->GetDictionary("nested")->GetValueInt("x"), 1);
        settings->SetDictionary(copy, "nested");
        QCOMPARE(settings->GetDictionary("nested")->GetValueInt("x"), 9);
        QVERIFY(!settings->GetDictionary("missing"));
    }
};

int main(int argc, char** argv)
{
    const QByteArray mode = qgetenv("KX_SETTINGS_CHILD");
    if (mode == "reader")
        return runReader(qgetenv("XDG_CONFIG_HOME"));
    if (!mode.isEmpty())
        return runChild(mode);
    TestEnvironment::prepare();
    QApplication app(argc, argv);
    TestAppSettings tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_KXAppSettings.moc"
