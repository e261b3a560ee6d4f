#include "IKXBase64Codec.h"
#include "IKXBrowserState.h"
#include "IKXCookieMessage.h"
#include "IKXCookieStock.h"
#include "IKXData.h"
#include "IKXError.h"
#include "IKXJsonValue.h"
#include "IKXShareMemory.h"
#include "KXBrowserPluginMgr.h"
#include "KXBrowserState.h"
#include "KXCookieStock.h"
#include "KXRegistry.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QFile>

#include <unistd.h>

#include <atomic>
#include <ctime>
#include <thread>

using namespace Kolvex;

namespace {

std::string uniqueBlockName()
{
    static int counter = 0;
    return "CookieStockTest" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

std::shared_ptr<const IKXError> textError(size_t length)
{
    return IKXError::MallocError("f", 1, "F", 7, "Error", "%s", std::string(length, 'e').c_str());
}

// Writes raw bytes into the block as another process might.
void writeRaw(const std::string& name, unsigned int offset, const QByteArray& bytes)
{
    auto memory = IKXShareMemory::MallocShareMemory(name, KXCookieStock::BlockSize);
    QVERIFY(memory);
    memory->Lock();
    memory->Seek(offset);
    memory->Write(bytes.constData(), static_cast<unsigned int>(bytes.size()));
    memory->Unlock();
}

QByteArray record(const QByteArray& text)
{
    const quint32 n = static_cast<quint32>(text.size() + 1);
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((n >> (8 * i)) & 0xff));
    return bytes + text + '\0';
}

} // namespace

class TestCookieStock : public QObject
{
    Q_OBJECT
private slots:
    void init() { QFile::remove(QString::fromStdString(KXRegistry::FilePath())); }

    void messageForms()
    {
        auto message = IKXCookieMessage::MallocCookieMessage(-12, KXDownloadBrowserBrave);
        QVERIFY(message->IsValid());
        auto data = message->ToData();
        QCOMPARE(data->GetLength(), 16u);
        QCOMPARE(int(data->GetBytes()[8]), 4);
        QCOMPARE(int(data->GetBytes()[12]), 0xf4);
        auto back = IKXCookieMessage::MallocCookieMessage(data);
        QCOMPARE(back->GetMessageID(), -12);
        QCOMPARE(back->GetBrowser(), KXDownloadBrowserBrave);
        QCOMPARE(back->GetTimestamp(), message->GetTimestamp());
        auto fromJson = IKXCookieMessage::MallocCookieMessage(message->ToJsonValue());
        QCOMPARE(fromJson->GetMessageID(), -12);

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
        QCOMPARE(IKXBrowserState::BrowserName(KXDownloadBrowser(42)), std::string("unknown"));
        QCOMPARE(IKXBrowserState::BrowserParamName(KXDownloadBrowserEdge), std::string("edge"));
        QCOMPARE(IKXBrowserState::BrowserParamName(KXDownloadBrowserUnknown), std::string());
        QVERIFY(!IKXCookieStock::ExtensionURL(KXDownloadBrowserChrome).empty());
        QCOMPARE(IKXCookieStock::ExtensionURL(KXDownloadBrowserEdge), std::string());
        QCOMPARE(IKXBrowserState::BrowserHasInstalled(KXDownloadBrowserChrome)->GetCode(),
                 KXErrorCodeEOF);
        // No process here carries a Windows browser's name.
        QCOMPARE(IKXCookieStock::AnyBrowserWasStarted(), KXDownloadBrowserUnknown);
        QVERIFY(IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserChrome)->IsUnresolved());
    }

    void stateJson()
    {
        auto state = IKXBrowserState::MallocBrowserState(textError(3), KXDownloadBrowserOpera);
        auto back = IKXBrowserState::MallocBrowserState(state->ToJsonValue());
        QVERIFY(back->IsValid());
        QVERIFY(!back->IsEmpty());
        QCOMPARE(back->GetBrowser(), KXDownloadBrowserOpera);
        QCOMPARE(back->GetError()->GetCode(), 7);
        QVERIFY(!IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserEdge)
                     ->ToJsonValue()
                     ->HasKey("m_err"));
        auto zero = IKXBrowserState::MallocBrowserState(
            IKXBrowserState::MallocBrowserState(KXDownloadBrowserEdge)->ToJsonValue()->Copy());
        QVERIFY(zero->IsValid()); // it carries the current time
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
        QVERIFY(!reader->GetCookieMessage(&error));
        QCOMPARE(error->GetText(), std::string("KXCookieStock::Empty Message"));

        auto message = IKXCookieMessage::MallocCookieMessage(5, KXDownloadBrowserFirefox);
        QVERIFY(!writer->PostCookieMessage(message));
        auto got = reader->GetCookieMessage(&error);
        QVERIFY(got);
        QCOMPARE(got->GetMessageID(), 5);
        QCOMPARE(got->GetBrowser(), KXDownloadBrowserFirefox);
        QCOMPARE(got->GetTimestamp(), message->GetTimestamp());
        QCOMPARE(writer->PostCookieMessage(nullptr)->GetText(),
                 std::string("KXCookieStock::message  is null"));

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
        QVERIFY(!writer->SetBrowserState(nullptr, KXDownloadBrowserFirefox));
        QVERIFY(reader->GetBrowserState(KXDownloadBrowserFirefox)->IsEmpty());

        // Vivaldi, Chromium and unknown browsers share one place.
        writer->SetBrowserState(IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserVivaldi),
                                KXDownloadBrowserVivaldi);
        writer->SetBrowserState(
            IKXBrowserState::MallocBrowserState(false, KXDownloadBrowserChromium),
            KXDownloadBrowserChromium);
        QCOMPARE(reader->GetBrowserState(KXDownloadBrowserVivaldi)->GetBrowser(),
                 KXDownloadBrowserChromium);
        QCOMPARE(reader->GetBrowserState(KXDownloadBrowserUnknown)->GetBrowser(),
                 KXDownloadBrowserChromium);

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
        QByteArray noise(2048, '\0');
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 131 + 17) & 0xff);
        writeRaw(name, 0, QByteArray("\xff\xff\xff\xff", 4) + noise); // length past the slot
        writeRaw(name, 0x800, record("%%% not base64 %%%"));
        writeRaw(name, 0x1000, record(QByteArray::fromStdString(IKXBase64Codec::Encode("[1,2]"))));
        writeRaw(name, 0x1800,
                 record(QByteArray::fromStdString(IKXBase64Codec::Encode(
                     "{\"m_timestamp\":\"x\",\"m_err\":5,\"m_browser\":[]}"))));
        writeRaw(name, 0x2000, noise);
        writeRaw(name, KXCookieStock::TextOffset, QByteArray("\xff\xff\xff\x7f", 4) + "abc");

        std::shared_ptr<const IKXError> error;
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
        auto stock = std::make_shared<KXCookieStock>(uniqueBlockName());
        const KXDownloadBrowser browsers[] = {KXDownloadBrowserChrome, KXDownloadBrowserEdge,
                                              KXDownloadBrowserSafari, KXDownloadBrowserFirefox,
                                              KXDownloadBrowserBrave,  KXDownloadBrowserOpera};
        std::atomic<int> wrongReads{0};
        std::vector<std::thread> threads;
        for (KXDownloadBrowser browser : browsers) {
            threads.emplace_back([&, browser] {
                for (int i = 0; i < 200; ++i) {
                    stock->SetBrowserState(IKXBrowserState::MallocBrowserState(i % 2 == 0, browser),
                                           browser);
                    auto state = stock->GetBrowserState(browser);
                    if (state->IsEmpty() || state->GetBrowser() != browser)
                        ++wrongReads;
                }
            });
        }
        threads.emplace_back([&] {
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

    void registration()
    {
        TempTree tree;
        tree.file("app/Zintorb.exe", "helper program");
        tree.file("app/Chrome.json", "{\"name\":\"com.wexlor.browserhelper\"}");
        tree.file("app/zlib.dll", "z");
        tree.file("app/Qt6Core.dll/inside", "a folder of that name");
        const std::string app = tree.path("app").toStdString();
        const std::string helper = tree.path("data/Zintorb").toStdString();

        QVERIFY(!KXBrowserPluginMgr::IsRegistered(helper));
        auto result = KXBrowserPluginMgr::Regist(app, helper);
        QCOMPARE(result->GetCode(), 0);
        QCOMPARE(result->GetFunction(), std::string("Regist"));
        QVERIFY(KXBrowserPluginMgr::IsRegistered(helper));
        QVERIFY(QFile::exists(tree.path("data/Zintorb/Zintorb.exe")));
        QVERIFY(QFile::exists(tree.path("data/Zintorb/zlib.dll")));
        QVERIFY(QFile::exists(tree.path("data/Zintorb/Qt6Core.dll/inside")));
        QVERIFY(!QFile::exists(tree.path("data/Zintorb/Corvane.dll")));
        const auto value =
            KXRegistry::ReadValue(HKEY_CURRENT_USER, KXBrowserPluginMgr::RegistrationKey, "");
        QCOMPARE(std::get<std::string>(*value), helper + "/Chrome.json");

        QCOMPARE(KXBrowserPluginMgr::UnRegist()->GetCode(), 0);
        QVERIFY(!KXBrowserPluginMgr::IsRegistered(helper));
        QVERIFY(QFile::exists(tree.path("data/Zintorb/Zintorb.exe")));
    }

    void registrationFailsWithoutTheHelper_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::newRow("helper program") << "Zintorb.exe";
        QTest::newRow("manifest") << "Chrome.json";
    }

    void registrationFailsWithoutTheHelper()
    {
        QFETCH(QString, missing);
        TempTree tree;
        for (const QString& name : {QStringLiteral("Zintorb.exe"), QStringLiteral("Chrome.json")}) {
            if (name != missing)
                tree.file("app/" + name, "x");
        }
        const std::string helper = tree.path("data/Zintorb").toStdString();
        auto result = KXBrowserPluginMgr::Regist(tree.path("app").toStdString(), helper);
        QCOMPARE(result->GetCode(), KXErrorCodeIO);
        QCOMPARE(result->GetText(), std::string("IO error, try again later"));
        QVERIFY(!KXBrowserPluginMgr::IsRegistered(helper));
    }

    void registrationFailsWhenTheRegistryCannotBeWritten()
    {
        TempTree tree;
        tree.file("app/Zintorb.exe", "x");
        tree.file("app/Chrome.json", "{}");
        KXRegistry::SetFilePath(tree.folder("registry-is-a-folder").toStdString());
        auto regist = KXBrowserPluginMgr::Regist(tree.path("app").toStdString(),
                                                 tree.path("data/Zintorb").toStdString());
        auto unregist = KXBrowserPluginMgr::UnRegist();
        KXRegistry::SetFilePath({});
        QCOMPARE(regist->GetCode(), KXErrorCodeIO);
        QCOMPARE(regist->GetTitle(), std::string("IO Error"));
        QCOMPARE(regist->GetFunction(), std::string("Regist"));
        QCOMPARE(unregist->GetCode(), KXErrorCodeIO);
        QCOMPARE(unregist->GetFunction(), std::string("UnRegist"));
    }

    void extensionInstalledNeedsTheWholeId_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("installed");
        const QString id =
            QString::fromStdString(KXBrowserState::ExtensionID(KXDownloadBrowserChrome));
        QTest::newRow("the id") << id << true;
        QTest::newRow("part of the id") << id.left(10) << false;
        QTest::newRow("one letter") << id.left(1) << false;
        QTest::newRow("other case") << id.toUpper() << false;
        QTest::newRow("longer") << id + "x" << false;
    }

    void extensionInstalledNeedsTheWholeId()
    {
        QFETCH(QString, key);
        QFETCH(bool, installed);
        QVERIFY(!KXRegistry::WriteValue(
            HKEY_CURRENT_USER,
            "Software\\Google\\Chrome\\PreferenceMACs\\Default\\extensions.settings",
            key.toStdString(), "mac"));
        QCOMPARE(IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserChrome)
                     ->ExtensionInstalled(),
                 installed);
        QVERIFY(!IKXBrowserState::MallocBrowserState(true, KXDownloadBrowserEdge)
                     ->ExtensionInstalled());
    }

    void defaultBrowser()
    {
        const std::string https =
            "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\https\\UserChoice";
        const std::string http =
            "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice";
        QCOMPARE(IKXBrowserState::DefaultBrowser(), KXDownloadBrowserUnknown);
        KXRegistry::WriteValue(HKEY_CURRENT_USER, http, "Progid", "FirefoxURL");
        KXRegistry::WriteValue(HKEY_CLASSES_ROOT, "FirefoxURL\\Application", "ApplicationIcon",
                               "C:\\Program Files\\Mozilla Firefox\\firefox.exe,0");
        QCOMPARE(IKXBrowserState::DefaultBrowser(), KXDownloadBrowserFirefox);
        KXRegistry::WriteValue(HKEY_CURRENT_USER, https, "Progid", "ChromeHTML");
        QCOMPARE(IKXBrowserState::DefaultBrowser(), KXDownloadBrowserUnknown); // no icon yet
        KXRegistry::WriteValue(HKEY_CLASSES_ROOT, "ChromeHTML\\Application", "ApplicationIcon",
                               "C:\\x\\chrome.exe,0");
        QCOMPARE(IKXBrowserState::DefaultBrowser(), KXDownloadBrowserChrome);
    }
};

TESSARO_TEST_MAIN(TestCookieStock)
#include "tst_KXCookieStock.moc"
