#include "IKXBase64Codec.h"
#include "IKXBrowserState.h"
#include "IKXCookieMessage.h"
#include "IKXCookieStock.h"
#include "IKXData.h"
#include "IKXError.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"
#include "IKXShareMemory.h"
#include "IKXTask.h"
#include "KXBrowserLocator.h"
#include "KXBrowserPluginMgr.h"
#include "KXBrowserState.h"
#include "KXCookieStock.h"
#include "KXProcessTable.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QThread>

#include <cerrno>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <thread>

using namespace Kolvex;

namespace {

// Names join the process id and a call counter, so each test gets a fresh block and runs of this
// test in other processes never open this run's blocks.
std::string uniqueBlockName()
{
    static int counter = 0;
    return "CookieStockTest" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

// Builds an error whose text is `length` letters e. Its code, 7, is what stateJson reads back, and
// a length of 2000 makes a state record larger than its slot.
std::shared_ptr<const IKXError> textError(size_t length)
{
    return IKXError::MallocError("f", 1, "F", 7, "Error", "%s", std::string(length, 'e').c_str());
}

// Writes raw bytes into the block as another process might.
void writeRaw(const std::string& name, unsigned int offset, const QByteArray& bytes)
{
    // Opened with the same name and size as the stock under test, so the bytes land in the very
    // block that stock reads.
    auto memory = IKXShareMemory::MallocShareMemory(name, KXCookieStock::BlockSize);
    QVERIFY(memory);
    // The lock spans Seek and Write, so the position that was set is the one the bytes go to.
    memory->Lock();
    memory->Seek(offset);
    memory->Write(bytes.constData(), static_cast<unsigned int>(bytes.size()));
    memory->Unlock();
}

// Lays out the record form the garbage test feeds the stock: a four-byte length, low byte first,
// then the text and a trailing null. For "abc" this gives 04 00 00 00 61 62 63 00.
QByteArray record(const QByteArray& text)
{
    // The length counts the trailing null, so a 4-character text stores 5.
    const quint32 n = static_cast<quint32>(text.size() + 1);
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((n >> (8 * i)) & 0xff));
    return bytes + text + '\0';
}

// Roots every place the locator reads under the temporary tree, so tests never read the real proc
// or desktop folders.
KXBrowserLocator::Places placesIn(const TempTree& tree)
{
    KXBrowserLocator::Places places;
    places.procRoot = tree.path("proc").toStdString();
    // No settings program is given here; defaultBrowser puts a script in this field when it needs
    // one.
    places.xdgSettings.clear();
    places.configHome = tree.path("config").toStdString();
    places.configDirs = {tree.path("etc/xdg").toStdString()};
    places.dataHome = tree.path("local/share").toStdString();
    places.dataDirs = {tree.path("share").toStdString()};
    return places;
}

// One process in a fake process table: its status lines, its program and a command line.
void fakeProcess(TempTree& tree, pid_t pid, const QString& name, const QString& program,
                 uid_t uid = ::getuid())
{
    const QString folder = QStringLiteral("proc/%1/").arg(pid);
    // The stat line gives the pid, the name in parentheses, state S and parent 1, which
    // processNameWithALineBreak reads back as parentPid.
    tree.file(folder + "stat", QStringLiteral("%1 (%2) S 1 1 1").arg(pid).arg(name).toUtf8());
    tree.file(
        folder + "status",
        QStringLiteral("Name:\t%1\nUid:\t%2\t%2\t%2\t%2\n").arg(name.left(15)).arg(uid).toUtf8());
    // A process without a program gets no exe link, but its cmdline still holds the empty program
    // and its null.
    if (!program.isEmpty())
        tree.symlink(folder + "exe", program);
    tree.file(folder + "cmdline", program.toUtf8() + '\0');
}

// A real process of this test shown in the fake table under `uid`: whether it still runs is
// read from the system.
void fakeLiveProcess(TempTree& tree, pid_t pid, const QString& program, uid_t uid)
{
    // The status file keeps the chosen uid. Only stat is swapped for a link to the real one, so
    // the process's name and whether it still runs come from the system.
    fakeProcess(tree, pid, "unused", program, uid);
    const QString stat = QStringLiteral("proc/%1/stat").arg(pid);
    QFile::remove(tree.path(stat));
    tree.symlink(stat, QStringLiteral("/proc/%1/stat").arg(pid));
}

// A stand-in browser: a shell, copied under the browser's program name, that notes in `asked`
// when it is asked to end and then ends. Returned once it listens: asked before, under load, a
// shell still starting would end by the signal itself.
std::shared_ptr<IKXTask> launchStandIn(const QString& program, const QString& asked)
{
    // The shell copy is made once per path, so a second call with the same program reuses it.
    // Owner read and execute are enough to start it.
    if (!QFile::exists(program) && !QFile::copy("/bin/sh", program))
        return nullptr;
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    const QString listening = asked + QStringLiteral(".listening");
    // In the script, $0 is the `asked` file and $1 the listening file. The TERM trap writes
    // "asked" into $0 and exits 0, and the empty $1 file appears only after the trap is set.
    auto task = IKXTask::LaunchTask(program.toStdString(),
                                    {"-c",
                                     "trap 'echo asked > \"$0\"; exit 0' TERM; : > \"$1\"; "
                                     "while :; do sleep 0.05; done",
                                     asked.toStdString(), listening.toStdString()});
    // Waits up to five seconds for that file. A shell that never signals readiness is ended and
    // nullptr is returned, so the caller's QVERIFY fails instead of racing the signal. A failed
    // launch returns its null task as it is.
    if (task && !QTest::qWaitFor([&] { return QFile::exists(listening); }, 5000)) {
        task->Terminate();
        return nullptr;
    }
    return task;
}

// A missing or unreadable file reads as empty, which lets checks tell an absent note from its
// text.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The id of this process's child that runs the program of that name, other than `known`.
pid_t childNamed(const std::string& name, pid_t known = 0)
{
    for (int i = 0; i < 200; ++i) {
        for (const auto& entry : KXProcessTable::Snapshot()) {
            if (entry.parentPid == unsigned(::getpid()) && entry.name == name &&
                pid_t(entry.pid) != known)
                return pid_t(entry.pid);
        }
        QThread::msleep(10);
    }
    return 0;
}

} // namespace

// The slots cover message and state forms, the browser name tables, the shared block, plugin
// registration, extension and default-browser lookup, and the process table. Slots that change
// environment variables put them back before comparing, so a failed check does not carry them into
// later slots.
class TestCookieStock : public QObject
{
    Q_OBJECT
private slots:
    void messageForms()
    {
        auto message = IKXCookieMessage::MallocCookieMessage(-12, KXDownloadBrowserBrave);
        QVERIFY(message->IsValid());
        auto data = message->ToData();
        QCOMPARE(data->GetLength(), 16u);
        // The 16-byte form puts the browser at byte 8 and the id from byte 12. Here 4 is Brave's
        // number in browserNames, and 0xf4 is the low byte of -12 in two's complement. The first
        // eight bytes are not checked.
        QCOMPARE(int(data->GetBytes()[8]), 4);
        QCOMPARE(int(data->GetBytes()[12]), 0xf4);
        auto back = IKXCookieMessage::MallocCookieMessage(data);
        QCOMPARE(back->GetMessageID(), -12);
        QCOMPARE(back->GetBrowser(), KXDownloadBrowserBrave);
        QCOMPARE(back->GetTimestamp(), message->GetTimestamp());
        auto fromJson = IKXCookieMessage::MallocCookieMessage(message->ToJsonValue());
        QCOMPARE(fromJson->GetMessageID(), -12);

        // Data one byte short of the 16-byte form is refused whole: the id, browser and timestamp
        // read as 0, unknown and 0, and the message is invalid. A message made from no data is
        // invalid too.
        auto shortData = IKXCookieMessage::MallocCookieMessage(data->LeftData(15));
        QCOMPARE(shortData->GetMessageID(), 0);
        QCOMPARE(shortData->GetBrowser(), KXDownloadBrowserUnknown);
        QCOMPARE(shortData->GetTimestamp(), int64_t(0));
        QVERIFY(!shortData->IsValid());
        QVERIFY(
            !IKXCookieMessage::MallocCookieMessage(std::shared_ptr<const IKXData>())->IsValid());
    }

    void browserNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("browser");
        // Rows pair a name with the browser's number. Chrome is 0 under both its display name and
        // its executable name, and an empty name gives 8, the same number as Safari.exe.
        QTest::newRow("Google Chrome") << "Google Chrome" << 0;
        QTest::newRow("chrome.exe") << "chrome.exe" << 0;
        QTest::newRow("msedge.exe") << "msedge.exe" << 1;
        QTest::newRow("brave.exe") << "brave.exe" << 4;
        QTest::newRow("chromium.exe") << "chromium.exe" << 7;
        QTest::newRow("Safari.exe") << "Safari.exe" << 8;
        QTest::newRow("empty") << "" << 8;
    }

    void browserNames()
    {
        QFETCH(QString, name);
        QFETCH(int, browser);
        QCOMPARE(int(IKXBrowserState::BrowserFromName(name.toStdString())), browser);
    }

    void browserTables()
    {
        QCOMPARE(IKXBrowserState::BrowserName(KXDownloadBrowserFirefox),
                 std::string("firefox.exe"));
        // Out-of-range value 42 names itself "unknown", and the unknown browser has an empty
        // parameter name.
        QCOMPARE(IKXBrowserState::BrowserName(KXDownloadBrowser(42)), std::string("unknown"));
        QCOMPARE(IKXBrowserState::BrowserParamName(KXDownloadBrowserEdge), std::string("edge"));
        QCOMPARE(IKXBrowserState::BrowserParamName(KXDownloadBrowserUnknown), std::string());
        QVERIFY(!IKXCookieStock::ExtensionURL(KXDownloadBrowserChrome).empty());
        QCOMPARE(IKXCookieStock::ExtensionURL(KXDownloadBrowserEdge), std::string());
        // The test expects Chrome's install check to end with KXErrorCodeEOF on the build machine,
        // rather than a null result.
        QCOMPARE(IKXBrowserState::BrowserHasInstalled(KXDownloadBrowserChrome)->GetCode(),
                 KXErrorCodeEOF);
        // No browser runs on a test machine.
        QCOMPARE(IKXCookieStock::AnyBrowserWasStarted(), KXDownloadBrowserUnknown);
        QVERIFY(IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserChrome)->IsUnresolved());
    }

    void stateJson()
    {
        // An error-carrying state survives JSON: the copy is valid and not empty, and keeps both
        // the browser and code 7 from textError.
        auto state = IKXBrowserState::MallocBrowserState(textError(3), KXDownloadBrowserOpera);
        auto back = IKXBrowserState::MallocBrowserState(state->ToJsonValue());
        QVERIFY(back->IsValid());
        QVERIFY(!back->IsEmpty());
        QCOMPARE(back->GetBrowser(), KXDownloadBrowserOpera);
        QCOMPARE(back->GetError()->GetCode(), 7);
        // A state built from a flag writes no m_err key at all.
        QVERIFY(!IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserEdge)
                     ->ToJsonValue()
                     ->HasKey("m_err"));
        // The JSON of a state that names only a browser, copied and read back, still gives a valid
        // state.
        auto zero = IKXBrowserState::MallocBrowserState(
            IKXBrowserState::MallocBrowserState(KXDownloadBrowserEdge)->ToJsonValue()->Copy());
        QVERIFY(zero->IsValid()); // it carries the current time
        // Reading from no JSON gives a valid state for the unknown browser, not a null one.
        auto unread = IKXBrowserState::MallocBrowserState(std::shared_ptr<const IKXJsonValue>());
        QVERIFY(unread->IsValid());
        QCOMPARE(unread->GetBrowser(), KXDownloadBrowserUnknown);
    }

    void recordsThroughTheBlock()
    {
        const std::string name = uniqueBlockName();
        auto writer = std::make_shared<KXCookieStock>(name);
        auto reader = std::make_shared<KXCookieStock>(name); // opened, as another process would

        std::shared_ptr<const IKXError> error;
        // Before any post, the reader gets null and a fixed error text.
        QVERIFY(!reader->GetCookieMessage(&error));
        QCOMPARE(error->GetText(), std::string("KXCookieStock::Empty Message"));

        auto message = IKXCookieMessage::MallocCookieMessage(5, KXDownloadBrowserFirefox);
        // Success is reported as a null error, which is why these checks negate the result.
        QVERIFY(!writer->PostCookieMessage(message));
        auto got = reader->GetCookieMessage(&error);
        QVERIFY(got);
        QCOMPARE(got->GetMessageID(), 5);
        QCOMPARE(got->GetBrowser(), KXDownloadBrowserFirefox);
        QCOMPARE(got->GetTimestamp(), message->GetTimestamp());
        QCOMPARE(writer->PostCookieMessage(nullptr)->GetText(),
                 std::string("KXCookieStock::message  is null"));

        // Before the first SetBrowserState, a read gives an empty but valid state stamped with the
        // current time, so its timestamp is at least `before`.
        const int64_t before = std::time(nullptr);
        auto empty = reader->GetBrowserState(KXDownloadBrowserFirefox);
        QVERIFY(empty->IsEmpty());
        QVERIFY(empty->IsValid());
        QCOMPARE(empty->GetBrowser(), KXDownloadBrowserFirefox);
        QVERIFY(empty->GetTimestamp() >= before);

        QVERIFY(!writer->SetBrowserState(
            IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserFirefox),
            KXDownloadBrowserFirefox));
        auto stored = reader->GetBrowserState(KXDownloadBrowserFirefox);
        QVERIFY(!stored->IsEmpty());
        QVERIFY(stored->CookieWritten());
        // Setting a null state succeeds and clears the slot, so the next read is empty again.
        QVERIFY(!writer->SetBrowserState(nullptr, KXDownloadBrowserFirefox));
        QVERIFY(reader->GetBrowserState(KXDownloadBrowserFirefox)->IsEmpty());

        // Vivaldi, Chromium and unknown browsers share one place.
        writer->SetBrowserState(IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserVivaldi),
                                KXDownloadBrowserVivaldi);
        // Chromium is written last, so the reads for Vivaldi and for the unknown browser both
        // return the Chromium state.
        writer->SetBrowserState(
            IKXBrowserState::MallocBrowserState(false, KXDownloadBrowserChromium),
            KXDownloadBrowserChromium);
        QCOMPARE(reader->GetBrowserState(KXDownloadBrowserVivaldi)->GetBrowser(),
                 KXDownloadBrowserChromium);
        QCOMPARE(reader->GetBrowserState(KXDownloadBrowserUnknown)->GetBrowser(),
                 KXDownloadBrowserChromium);

        // Shared text starts empty, and a write by one stock is seen by the other.
        QCOMPARE(reader->GetSharedText(), std::string());
        writer->SetSharedText("shared words");
        QCOMPARE(reader->GetSharedText(), std::string("shared words"));
    }

    void oversizedRecordIsRefusedAndTheBlockUnchanged()
    {
        auto stock = std::make_shared<KXCookieStock>(uniqueBlockName());
        auto firefox = IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserFirefox);
        auto edge = IKXBrowserState::MallocBrowserState(false, KXDownloadBrowserEdge);
        QVERIFY(!stock->SetBrowserState(firefox, KXDownloadBrowserFirefox));
        QVERIFY(!stock->SetBrowserState(edge, KXDownloadBrowserEdge));
        // Edge's place lies just before Firefox's.
        auto large = IKXBrowserState::MallocBrowserState(textError(2000), KXDownloadBrowserEdge);
        auto error = stock->SetBrowserState(large, KXDownloadBrowserEdge);
        QVERIFY(error);
        QCOMPARE(error->GetCode(), -1);
        QVERIFY(stock->GetBrowserState(KXDownloadBrowserFirefox)->CookieWritten());
        auto edgeNow = stock->GetBrowserState(KXDownloadBrowserEdge);
        QVERIFY(!edgeNow->IsEmpty());
        QVERIFY(!edgeNow->GetError());

        // The largest text that fits its place still goes in.
        stock->SetSharedText("kept");
        stock->SetSharedText(
            std::string(KXCookieStock::BlockSize - KXCookieStock::TextOffset, 'x'));
        QCOMPARE(stock->GetSharedText(), std::string("kept"));
        const std::string fits(KXCookieStock::BlockSize - KXCookieStock::TextOffset - 5, 'y');
        stock->SetSharedText(fits);
        QVERIFY(stock->GetSharedText() == fits);
    }

    void garbageRecordsReadAsNothing()
    {
        const std::string name = uniqueBlockName();
        auto stock = std::make_shared<KXCookieStock>(name);
        // Noise is fixed rather than random, so a failure repeats. Byte i is (i*131+17) mod 256:
        // byte 0 is 17 and byte 1 is 148.
        QByteArray noise(2048, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 131 + 17) & 0xff);
        writeRaw(name, 0, QByteArray("\xff\xff\xff\xff", 4) + noise); // length past the slot
        // Each offset, 0x800 apart, gets a different bad record: an oversized length, text that is
        // not base64, base64 of a JSON array, base64 of an object whose fields have the wrong
        // types, and plain noise.
        writeRaw(name, 0x800, record("%%% not base64 %%%"));
        writeRaw(name, 0x1000, record(QByteArray::fromStdString(IKXBase64Codec::Encode("[1,2]"))));
        writeRaw(name, 0x1800,
                 record(QByteArray::fromStdString(IKXBase64Codec::Encode(
                     "{\"m_timestamp\":\"x\",\"m_err\":5,\"m_browser\":[]}"))));
        writeRaw(name, 0x2000, noise);
        // The text length here is 0x7fffffff, far past the block, yet the read still gives text
        // that starts with "abc".
        writeRaw(name, KXCookieStock::TextOffset, QByteArray("\xff\xff\xff\x7f", 4) + "abc");

        std::shared_ptr<const IKXError> error;
        // No bad record yields a message or a filled state, and each state still names the browser
        // that was asked for.
        QVERIFY(!stock->GetCookieMessage(&error));
        QCOMPARE(error->GetText(), std::string("KXCookieStock::Empty Message"));
        for (auto browser : {KXDownloadBrowserChrome, KXDownloadBrowserEdge,
                             KXDownloadBrowserFirefox, KXDownloadBrowserBrave}) {
            auto state = stock->GetBrowserState(browser);
            QVERIFY(state->IsEmpty());
            QCOMPARE(state->GetBrowser(), browser);
        }
        QCOMPARE(stock->GetSharedText().substr(0, 3), std::string("abc"));
        // A good record written over the garbage reads back.
        QVERIFY(!stock->PostCookieMessage(
            IKXCookieMessage::MallocCookieMessage(1, KXDownloadBrowserChrome)));
        QVERIFY(stock->GetCookieMessage(nullptr));
    }

    void eightThreadsWriteRecordsAtOnce()
    {
        // Eight threads share one stock. Six each set and read their own browser's state, one
        // posts and reads messages, and one writes and reads the shared text. Any empty read,
        // wrong browser or text without the "text " prefix counts as wrong.
        auto stock = std::make_shared<KXCookieStock>(uniqueBlockName());
        const KXDownloadBrowser browsers[] = {KXDownloadBrowserChrome, KXDownloadBrowserEdge,
                                              KXDownloadBrowserSafari, KXDownloadBrowserFirefox,
                                              KXDownloadBrowserBrave,  KXDownloadBrowserOpera};
        std::atomic<int> wrongReads{0};
        std::vector<std::thread> threads;
        for (KXDownloadBrowser browser : browsers) {
            threads.emplace_back([&, browser] {
                for (int i = 0; i < 200; ++i) {
                    // Even i stores the true flag and odd i the false one.
                    stock->SetBrowserState(IKXBrowserState::MallocBrowserState(i % 2 == 0, browser),
                                           browser);
                    auto state = stock->GetBrowserState(browser);
                    if (state->IsEmpty() || state->GetBrowser() != browser)
                        ++wrongReads;
                }
            });
        }
        threads.emplace_back([&] {
            // Ids run from 1 to 200, so the message left after every thread joins has id 200.
            for (int i = 1; i <= 200; ++i) {
                stock->PostCookieMessage(
                    IKXCookieMessage::MallocCookieMessage(i, KXDownloadBrowserEdge));
                auto message = stock->GetCookieMessage(nullptr);
                if (!message || message->GetBrowser() != KXDownloadBrowserEdge)
                    ++wrongReads;
            }
        });
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                stock->SetSharedText("text " + std::to_string(i));
                if (stock->GetSharedText().rfind("text ", 0) != 0)
                    ++wrongReads;
            }
        });
        for (auto& thread : threads)
            thread.join();
        QCOMPARE(wrongReads.load(), 0);
        for (KXDownloadBrowser browser : browsers) {
            auto state = stock->GetBrowserState(browser);
            QCOMPARE(state->GetBrowser(), browser);
            QVERIFY(!state->CookieWritten()); // the last write, i = 199
        }
        QCOMPARE(stock->GetCookieMessage(nullptr)->GetMessageID(), 200);
        QCOMPARE(stock->GetSharedText(), std::string("text 199"));
    }

    void withoutABlock()
    {
        // A name the system cannot take leaves the stock without a block.
        KXCookieStock stock(std::string(400, 'n'));
        // With no block, each of the three calls that report errors gives its own numbered text. A
        // state read is empty, and the text is dropped and reads as empty.
        QCOMPARE(stock
                     .PostCookieMessage(
                         IKXCookieMessage::MallocCookieMessage(1, KXDownloadBrowserChrome))
                     ->GetText(),
                 std::string("KXCookieStock::1shareMemory is null"));
        std::shared_ptr<const IKXError> error;
        QVERIFY(!stock.GetCookieMessage(&error));
        QCOMPARE(error->GetText(), std::string("KXCookieStock::2shareMemory is null"));
        QCOMPARE(stock.SetBrowserState(nullptr, KXDownloadBrowserChrome)->GetText(),
                 std::string("KXCookieStock::3shareMemory is null"));
        QVERIFY(stock.GetBrowserState(KXDownloadBrowserChrome)->IsEmpty());
        stock.SetSharedText("x");
        QCOMPARE(stock.GetSharedText(), std::string());
    }

    // The helper is registered as Chrome reads it on Linux: the copied manifest in Chrome's
    // NativeMessagingHosts folder, naming the helper copy by its full path.
    void registration()
    {
        TempTree tree;
        // The app folder holds the helper program, its manifest with a relative path, a library
        // file and a folder named like a library, so the copy must take files and folders alike.
        tree.file("app/Zintorb.exe", "helper program");
        tree.file("app/Chrome.json", "{\"name\":\"x\",\"path\":\"Zintorb.exe\",\"type\":\"stdio\","
                                     "\"allowed_origins\":[\"chrome-extension://abc/\"]}");
        tree.file("app/zlib.dll", "z");
        tree.file("app/Qt6Core.dll/inside", "a folder of that name");
        tree.folder("config/google-chrome");
        // A link where a fixed staging name would be: writing through it would replace
        // another file of the user's.
        tree.file("victim", "mine");
        tree.symlink("config/google-chrome/NativeMessagingHosts/com.wexlor.browserhelper.json.tmp",
                     tree.path("victim"));
        const auto places = placesIn(tree);
        const std::string app = tree.path("app").toStdString();
        const std::string helper = tree.path("data/Zintorb").toStdString();

        // Regist copies the app folder into the helper folder and writes Chrome's manifest.
        // Success has code 0 and names the function, and the staging link's target keeps its text.
        QVERIFY(!KXBrowserPluginMgr::IsRegistered(helper, places));
        auto result = KXBrowserPluginMgr::Regist(app, helper, places);
        QCOMPARE(result->GetCode(), 0);
        QCOMPARE(readFile(tree.path("victim")), QByteArray("mine"));
        QCOMPARE(result->GetFunction(), std::string("Regist"));
        QVERIFY(KXBrowserPluginMgr::IsRegistered(helper, places));
        QVERIFY(QFile::exists(tree.path("data/Zintorb/Zintorb.exe")));
        QVERIFY(QFile::exists(tree.path("data/Zintorb/zlib.dll")));
        QVERIFY(QFile::exists(tree.path("data/Zintorb/Qt6Core.dll/inside")));
        // A file the app folder lacks does not appear in the copy.
        QVERIFY(!QFile::exists(tree.path("data/Zintorb/Corvane.dll")));
        const auto manifest = IKXJsonReader::ReadJsonFile(
            tree.path("config/google-chrome/NativeMessagingHosts/com.wexlor.browserhelper.json")
                .toStdString(),
            nullptr);
        QVERIFY(manifest);
        // The manifest's name is set to the host name and its relative path becomes the helper
        // copy's program by full path. Type and allowed origins are kept from the app's manifest.
        QCOMPARE(manifest->GetValueString("name"), std::string("com.wexlor.browserhelper"));
        QCOMPARE(manifest->GetValueString("path"), helper + "/Zintorb.exe");
        QCOMPARE(manifest->GetValueString("type"), std::string("stdio"));
        QCOMPARE(manifest->GetValue("allowed_origins")->GetArrayItem(0)->AsString(),
                 std::string("chrome-extension://abc/"));

        // UnRegist removes the registration but leaves the copied helper program in place.
        QCOMPARE(KXBrowserPluginMgr::UnRegist(places)->GetCode(), 0);
        QVERIFY(!KXBrowserPluginMgr::IsRegistered(helper, places));
        QVERIFY(QFile::exists(tree.path("data/Zintorb/Zintorb.exe")));
    }

    // Nothing is registered without the helper, its manifest (whole and readable) or Chrome.
    void registrationFails_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("helper program") << "Zintorb.exe";
        QTest::newRow("manifest") << "Chrome.json";
        QTest::newRow("readable manifest") << "manifest text";
        QTest::newRow("Chrome") << "google-chrome";
        QTest::newRow("hosts folder") << "NativeMessagingHosts";
    }

    void registrationFails()
    {
        // Each row takes away one precondition. All fail the same way, with the IO code, a fixed
        // title and text and the Regist function name, and leave nothing registered.
        QFETCH(QString, missing);
        TempTree tree;
        if (missing != "Zintorb.exe")
            tree.file("app/Zintorb.exe", "x");
        if (missing != "Chrome.json")
            tree.file("app/Chrome.json", missing == "manifest text" ? "not json" : "{}");
        if (missing != "google-chrome")
            tree.folder("config/google-chrome");
        if (missing == "NativeMessagingHosts") // a file stands where the folder belongs
            tree.file("config/google-chrome/NativeMessagingHosts", "x");
        const auto places = placesIn(tree);
        const std::string helper = tree.path("data/Zintorb").toStdString();
        auto result = KXBrowserPluginMgr::Regist(tree.path("app").toStdString(), helper, places);
        QCOMPARE(result->GetCode(), KXErrorCodeIO);
        QCOMPARE(result->GetTitle(), std::string("IO Error"));
        QCOMPARE(result->GetText(), std::string("IO error, try again later"));
        QCOMPARE(result->GetFunction(), std::string("Regist"));
        QVERIFY(!KXBrowserPluginMgr::IsRegistered(helper, places));
        // Without Chrome's folder, UnRegist fails too and must not create that folder.
        if (missing == "google-chrome") {
            auto unregist = KXBrowserPluginMgr::UnRegist(places);
            QCOMPARE(unregist->GetCode(), KXErrorCodeIO);
            QCOMPARE(unregist->GetFunction(), std::string("UnRegist"));
            QVERIFY(!QFile::exists(tree.path("config/google-chrome")));
        }
    }

    // The extension counts when a Chrome profile's extension records hold its whole id.
    void extensionInstalledNeedsTheWholeId_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("installed");
        const QString id =
            QString::fromStdString(KXBrowserState::ExtensionID(KXDownloadBrowserChrome));
        // Matching is exact: a prefix, upper case or one extra character does not count, nor does
        // a Preferences file outside any profile folder.
        QTest::newRow("the id") << id << "Default/Secure Preferences" << true;
        QTest::newRow("in another profile") << id << "Profile 2/Preferences" << true;
        QTest::newRow("part of the id") << id.left(10) << "Default/Preferences" << false;
        QTest::newRow("other case") << id.toUpper() << "Default/Preferences" << false;
        QTest::newRow("longer") << id + "x"
                                << "Default/Preferences" << false;
        QTest::newRow("outside a profile") << id << "Preferences" << false;
    }

    void extensionInstalledNeedsTheWholeId()
    {
        QFETCH(QString, key);
        QFETCH(QString, file);
        QFETCH(bool, installed);
        TempTree tree;
        // The Default profile always starts with a broken Preferences file. Rows that write
        // Default/Preferences replace it, while the others show that a broken file does not hide
        // the id held in another file.
        tree.file("config/google-chrome/Default/Preferences", "{broken");
        tree.file("config/google-chrome/" + file,
                  "{\"extensions\":{\"settings\":{\"" + key.toUtf8() + "\":{}}}}");
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        // The lookup reads XDG_CONFIG_HOME from the environment, so it is pointed at the tree and
        // put back before the checks.
        qputenv("XDG_CONFIG_HOME", tree.path("config").toUtf8());
        const bool chrome = IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserChrome)
                                ->ExtensionInstalled();
        // No Edge files are written, so Edge never counts as installed.
        const bool edge =
            IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserEdge)->ExtensionInstalled();
        qputenv("XDG_CONFIG_HOME", before);
        QCOMPARE(chrome, installed);
        QVERIFY(!edge);
    }

    // The desktop's own answer first; without it, the mimeapps lists in their order.
    void defaultBrowser_data()
    {
        QTest::addColumn<QByteArray>("answer"); // what xdg-settings prints; empty: it fails
        QTest::addColumn<QByteArray>("userList");
        QTest::addColumn<QByteArray>("systemList");
        QTest::addColumn<int>("browser");
        // This list names Chrome only under Added Associations, which is ignored, and under
        // Default Applications lists firefox-esr before chromium. The result is 3, the same as the
        // Firefox rows.
        const QByteArray firefox =
            "[Added Associations]\nx-scheme-handler/https=google-chrome.desktop;\n"
            "[Default Applications]\nx-scheme-handler/https=firefox-esr.desktop;chromium.desktop\n";
        const QByteArray chromium =
            "[Default Applications]\nx-scheme-handler/http=chromium.desktop\n";
        // When the desktop answers, its answer wins even over the user's list. An unknown name
        // gives 8 without falling back to the lists.
        QTest::newRow("desktop's answer")
            << QByteArray("google-chrome.desktop\n") << firefox << QByteArray() << 0;
        QTest::newRow("desktop names an unknown browser")
            << QByteArray("org.gnome.Epiphany.desktop\n") << firefox << QByteArray() << 8;
        // The user's list is read before the system's, and an http entry counts as well as an
        // https one.
        QTest::newRow("user's list") << QByteArray() << firefox << chromium << 3;
        QTest::newRow("http in the system's list") << QByteArray() << QByteArray() << chromium << 7;
        QTest::newRow("only other sections") << QByteArray()
                                             << QByteArray("[Added Associations]\n"
                                                           "x-scheme-handler/https=brave.desktop\n")
                                             << QByteArray() << 8;
        QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray() << 8;
        // An entry name in mixed case still maps to its browser.
        QTest::newRow("entry name in capitals")
            << QByteArray("com.microsoft.Edge.desktop\n") << QByteArray() << QByteArray() << 1;
        // A byte-order mark before the first section does not hide that section.
        QTest::newRow("list that begins with a byte-order mark")
            << QByteArray()
            << QByteArray("\xEF\xBB\xBF[Default Applications]\n"
                          "x-scheme-handler/https=firefox.desktop\n")
            << chromium << 3;
    }

    void defaultBrowser()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, userList);
        QFETCH(QByteArray, systemList);
        QFETCH(int, browser);
        TempTree tree;
        auto places = placesIn(tree);
        // With no answer the script exits with 1. Otherwise it prints the answer only for the
        // exact arguments get default-web-browser and exits with 2 for any others. Newlines are
        // escaped for printf.
        places.xdgSettings = tree.file("bin/xdg-settings",
                                       answer.isEmpty() ? "#!/bin/sh\nexit 1\n"
                                                        : "#!/bin/sh\n[ \"$1 $2\" = \"get "
                                                          "default-web-browser\" ] || exit 2\n"
                                                          "printf '" +
                                                              answer.replace("\n", "\\n") + "'\n")
                                 .toStdString();
        QVERIFY(QFile::setPermissions(QString::fromStdString(places.xdgSettings),
                                      QFile::ReadOwner | QFile::ExeOwner));
        if (!userList.isEmpty())
            tree.file("config/mimeapps.list", userList);
        if (!systemList.isEmpty())
            tree.file("share/applications/mimeapps.list", systemList);
        QCOMPARE(int(KXBrowserLocator::DefaultBrowser(places)), browser);
        // A settings program that does not exist must act like one that fails, giving the same
        // browser from the lists.
        places.xdgSettings = tree.path("bin/missing").toStdString();
        if (answer.isEmpty())
            QCOMPARE(int(KXBrowserLocator::DefaultBrowser(places)), browser);
    }

    // The library's own call reads the desktop's places from the session's variables.
    void defaultBrowserOfTheSession()
    {
        TempTree tree;
        tree.file("config/mimeapps.list",
                  "[Default Applications]\nx-scheme-handler/https=firefox.desktop\n");
        // All four XDG variables are saved and pointed into the tree. They are put back before the
        // result is checked, and unset when they had been empty.
        const QList<QByteArray> names = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                         "XDG_DATA_DIRS"};
        QList<QByteArray> before;
        for (const QByteArray& name : names)
            before << qgetenv(name.constData());
        qputenv("XDG_CONFIG_HOME", tree.path("config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", tree.path("etc").toUtf8());
        qputenv("XDG_DATA_HOME", tree.path("data").toUtf8());
        qputenv("XDG_DATA_DIRS", tree.path("share").toUtf8());
        const KXDownloadBrowser browser = IKXBrowserState::DefaultBrowser();
        for (int i = 0; i < names.size(); ++i) {
            if (before[i].isEmpty())
                qunsetenv(names[i].constData());
            else
                qputenv(names[i].constData(), before[i]);
        }
        // Firefox comes from the user list under XDG_CONFIG_HOME.
        QCOMPARE(browser, KXDownloadBrowserFirefox);
    }

    // Browsers are found by their Linux names in the process file system, and only the user's
    // own count: one that does not run is not started, and closing it is an error, never a
    // success. Closing asks first, as a log-out does, and leaves other users' alone.
    void runningBrowsers()
    {
        TempTree tree;
        QVERIFY(QDir().mkpath(tree.path("opt")));
        const QString chrome = tree.path("opt/chrome");
        // Stand-ins a failed check leaves running would count as browsers in later runs.
        std::vector<std::shared_ptr<IKXTask>> standIns;
        const auto endStandIns = qScopeGuard([&standIns] {
            for (const auto& task : standIns)
                task->Terminate();
        });
        auto mine = launchStandIn(chrome, tree.path("mine-asked"));
        QVERIFY(mine);
        standIns.push_back(mine);
        const pid_t minePid = childNamed("chrome");
        auto theirs = launchStandIn(chrome, tree.path("theirs-asked"));
        QVERIFY(theirs);
        standIns.push_back(theirs);
        const pid_t theirPid = childNamed("chrome", minePid);
        QVERIFY(minePid > 0 && theirPid > 0);
        // Mine is shown under this user's uid and theirs under the next uid. Pid 2 is a fake
        // firefox-esr, and pid 3 is a fake process with a Windows-style name that the Linux lookup
        // does not count as Chrome.
        fakeLiveProcess(tree, minePid, chrome, ::getuid());
        fakeLiveProcess(tree, theirPid, chrome, ::getuid() + 1);
        fakeProcess(tree, 2, "firefox-esr", "/usr/lib/firefox-esr/firefox-esr");
        fakeProcess(tree, 3, "chrome.exe", "/x/chrome.exe");
        const auto places = placesIn(tree);

        QCOMPARE(KXBrowserLocator::RunningProcesses(KXDownloadBrowserChrome, places),
                 std::vector<unsigned int>{unsigned(minePid)});
        QCOMPARE(KXBrowserLocator::RunningProcesses(KXDownloadBrowserFirefox, places),
                 std::vector<unsigned int>{2u});
        QVERIFY(KXBrowserLocator::RunningProcesses(KXDownloadBrowserEdge, places).empty());
        QVERIFY(KXBrowserLocator::RunningProcesses(KXDownloadBrowserSafari, places).empty());
        auto asAnother = places;
        asAnother.uid = ::getuid() + 1;
        QCOMPARE(KXBrowserLocator::RunningProcesses(KXDownloadBrowserChrome, asAnother),
                 std::vector<unsigned int>{unsigned(theirPid)});

        // Closing a browser with no process gives ESRCH; closing Chrome returns 0 once the process
        // has been asked.
        QCOMPARE(KXBrowserLocator::Close(KXDownloadBrowserEdge, places), ESRCH);
        QCOMPARE(KXBrowserLocator::Close(KXDownloadBrowserChrome, places), 0);
        QCOMPARE(mine->Wait(5000), KXErrSuccess); // it ended on its own, when asked
        QCOMPARE(readFile(tree.path("mine-asked")), QByteArray("asked\n"));
        QCOMPARE(theirs->Wait(200), KXErrTimeout);
        QVERIFY(!QFile::exists(tree.path("theirs-asked")));
        // Through the library's own calls, on this machine's processes: no browser of the
        // stand-in's kind runs here.
        auto closed = IKXBrowserState::CloseBrowser(KXDownloadBrowserSafari);
        QCOMPARE(closed->GetCode(), ESRCH);
        QCOMPARE(closed->GetFunction(), std::string("CloseBrowser"));
        QVERIFY(!IKXBrowserState::BrowserWasStarted(KXDownloadBrowserSafari));
    }

    // A process's short name may hold a line break; its status line is read whole.
    void processNameWithALineBreak()
    {
        TempTree tree;
        fakeProcess(tree, 7, "web\ncontent (x)", "");
        // The name is exactly 15 characters, so the status copy is not cut, and both stat and
        // status hold it with its line break and parentheses. The single entry must keep the name
        // whole, with parent 1 taken from stat and the uid from status.
        const auto entries = KXProcessTable::Snapshot(tree.path("proc").toStdString());
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE(entries.front().name, std::string("web\ncontent (x)"));
        QCOMPARE(entries.front().parentPid, 1u);
        QCOMPARE(entries.front().uid, unsigned(::getuid()));
    }
};

TESSARO_TEST_MAIN(TestCookieStock)
#include "tst_KXCookieStock.moc"
