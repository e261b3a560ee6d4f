/*
 * Drives the update flow's GUI end to end against a local fake HTTP server. Each slot sets an
 * answer for the update-information path, and often for the installer download, then starts a
 * check through KXUpdatesServiceGUI. It then inspects the busy window, the information window or
 * the message box, finding each widget by object name. initTestCase points the settings at the
 * server, registers product metadata, and replaces the desktop's https handler and the installer
 * starter with recorders, so nothing real is opened or run. cleanup closes any leftover window,
 * clears recorded requests, launches and pages, and deletes installer files in both folders, so
 * each slot starts alike. Slots run in declaration order, and the last one ends the thread's event
 * loops.
 */
#include "FakeHttpServer.h"
#include "FindWidget.h"
#include "IKXAppSettings.h"
#include "IKXFileProvider.h"
#include "IKXLocalizationMgr.h"
#include "IKXProductMeta.h"
#include "IKXUpdatesService.h"
#include "KXDebugCapture.h"
#include "KXHttpNetMgr.h"
#include "KXInstallerLauncher.h"
#include "KXMessageBoxWinCtr.h"
#include "KXProgressCtrWin.h"
#include "KXUpdateInfoWndCtrWin.h"
#include "KXUpdatesService.h"
#include "KXUpdatesServiceGUI.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

using namespace Kolvex;

namespace {
// Path the settings point every update check at; each check slot sets its response on this path of
// the fake server.
const QString apiPath = "/API/update_information/";
// A native program as the server hands it out; its first read is at least a whole percent.
const QByteArray installer = QByteArrayLiteral("\x7f"
                                               "ELF") +
                             QByteArray(64 * 1024 - 4, '\2');

// Serializes the object as compact JSON, the body the fake server returns for the check.
QByteArray answer(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Application-support folder where the flow stores an installer whose hash was offered; slots look
// for the file there.
QString installerFolder()
{
    return QString::fromStdString(
        IKXFileProvider::GetGenericPath(IKXFileProvider::PathNameApplicationSupport));
}

// Name is the application name, "-update", the suffix and ".run"; the suffix "-2" gives the name
// the flow falls back to when the first one is taken.
QString installerName(const QString& suffix = QString())
{
    return QString::fromStdString(IKXFileProvider::GetApplicationName()) + "-update" + suffix +
           ".run";
}

QString installerFile()
{
    return installerFolder() + "/" + installerName();
}

// Where a download that nothing vouches for is left for the user.
QString downloadsFolder()
{
    // An unverified download lands here instead of the installer folder, so cleanup removes both
    // names from this folder too.
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// Reads the text of a label found by object name inside the given window.
QString labelText(QWidget* window, const char* name)
{
    return findWidget<QLabel>(window, name)->text();
}

// Lowercase hex, the form the "sha256" field of an answer carries; offering this value makes the
// downloaded installer match.
QByteArray sha256Of(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Set as the product's download URL in initTestCase; "Open Download Page" must open exactly this
// address through the recorder.
const QUrl downloadPage("https://www.wexlor.com/tessaro.html");
} // namespace

// Stands in for the desktop's browser: records the pages the flow opens.
class PageRecorder : public QObject
{
    Q_OBJECT
public:
    // Every https URL handed to QDesktopServices, in order; cleanup empties it after each slot.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Shares one server, recorder and launch list across all slots, relying on cleanup to reset them
// between slots.
class TestUpdateFlow : public QObject
{
    Q_OBJECT
private:
    // Lives for the whole run; responses set by one slot stay until another slot replaces them,
    // while cleanup only clears the request log.
    FakeHttpServer m_server;
    PageRecorder m_browser;
    // Program paths the fake starter received, one entry per start attempt.
    QStringList m_launched;
    // Value the fake starter returns; false makes the flow see a failed start. cleanup sets it
    // back to true.
    bool m_startWorks = true;

    // Code 400 with a version makes the flow offer an update (noUpdate shows 201 giving
    // up-to-date); 4.6.0 is newer than the 4.5.0 set in initTestCase.
    void offer(const QByteArray& sha256 = {}, const QString& download = "/setup")
    {
        QJsonObject object{{"code", 400},
                           {"version", "4.6.0"},
                           {"publish_time", "2026-12-01 10:00:00"},
                           {"update_content", "<b>Faster</b> scans"},
                           {"download_url", m_server.url(download).toString()}};
        // With the field left out, the flow takes the unverified path seen in
        // installerWithoutHashIsNeverStarted.
        if (!sha256.isEmpty())
            object["sha256"] = QString::fromLatin1(sha256);
        // The download URL points back at the same fake server, so the installer request is
        // recorded alongside the check.
        m_server.setResponse("GET", apiPath, reply(200, answer(object)));
    }

    // Null while no box is shown, so callers test SharedMessageBoxWin() before dereferencing.
    static KXMessageBoxWinCtr* box() { return SharedMessageBoxWin().get(); }

    // Runs the flow's check by hand until the update-information window shows.
    static KXUpdateInfoWndCtrWin* checkUntilOffered()
    {
        // The wait's result is ignored; if the window never shows within 5000 ms the returned
        // pointer is null and callers check for that.
        KXUpdatesServiceGUI::Shared()->BeginUpdatesWnd(nullptr);
        (void)QTest::qWaitFor(
            [] {
                auto window = KXUpdateInfoWndCtrWin::Shared();
                return window && window->isVisible();
            },
            5000);
        return KXUpdateInfoWndCtrWin::Shared().get();
    }

    // Offers the update and answers "Install Update".
    static bool install()
    {
        KXUpdateInfoWndCtrWin* window = checkUntilOffered();
        if (!window)
            return false;
        // Clicking Install starts the download, whose outcome each slot then waits for.
        findWidget<QPushButton>(window, "pushButtonInstall")->click();
        return true;
    }

    static FakeHttpServer::Response reply(int status, const QByteArray& body)
    {
        FakeHttpServer::Response response;
        response.status = status;
        response.body = body;
        return response;
    }

private slots:
    void initTestCase()
    {
        // Every URL below is built from the server, so nothing can run if it failed to listen.
        QVERIFY(m_server.isListening());
        // Stored before any check so the service sends its requests to the fake server rather than
        // elsewhere.
        IKXAppSettings::Shared()->SetValueString(m_server.url(apiPath).toString().toStdString(),
                                                 "KXUpdateServiceURLKey");
        // The id goes out as product_id in the check's query, which noUpdate verifies.
        std::shared_ptr<IKXProductMeta> meta = IKXProductMeta::MallocProductMeta("72");
        meta->SetVersion("4.5.0");
        meta->SetCompanyName("Wexlor");
        meta->SetDownloadURL(downloadPage.toString().toStdString());
        // The recorder's open slot is invoked by name instead of a browser, so opening a page only
        // appends to m_browser.opened.
        QDesktopServices::setUrlHandler("https", &m_browser, "open");
        // The texts name the product as the program sets it, not by the executable's name.
        meta->SetPrettyName("Tessaro");
        IKXUpdatesService::Shared()->SetProductMeta(meta, false);
        // No process is ever started: the lambda records the program path and reports success or
        // failure from m_startWorks. It captures this, which outlives every slot.
        KXInstallerLauncher::SetStarter(
            [this](const std::string& program, const std::vector<std::string>&) {
                m_launched << QString::fromStdString(program);
                return m_startWorks;
            });
    }

    // Runs after every slot, pass or fail, so no window, file or recorded call leaks into the next
    // slot.
    void cleanup()
    {
        if (auto window = KXUpdateInfoWndCtrWin::Shared())
            window->close();
        // Refilled first, so that the box's own answer (an install, say) does not run.
        if (SharedMessageBoxWin()) {
            // The empty texts are for the refill only; clicking btn1 then dismisses the box.
            ShowMessageBoxWin("", "", "", {}, "", "");
            findWidget<QPushButton>(box(), "btn1")->click();
        }
        if (auto progress = KXProgressCtrWin::Shared())
            progress->Close();
        // Objects queued with deleteLater are destroyed now, since no event loop runs between this
        // and the next slot.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_launched.clear();
        m_browser.opened.clear();
        m_startWorks = true;
        m_server.clearRequests();
        // installerTakesTheNextFreeName leaves a directory at the installer path, which
        // QFile::remove cannot delete, so it is removed recursively first.
        QDir(installerFile()).removeRecursively();
        QFile::remove(installerFile());
        QFile::remove(installerFolder() + "/" + installerName("-2"));
        QFile::remove(downloadsFolder() + "/" + installerName());
        QFile::remove(downloadsFolder() + "/" + installerName("-2"));
        // languageChangeWhileBusy switches to German; later slots compare English texts.
        IKXLocalizationMgr::SharedLocalizationMgr()->SetLanguageCode(KXLanguageCodeEnglish);
    }

    // Traced rows: 2 of 3 gives 66, so the fraction is truncated rather than rounded to 67. A
    // total of 0 or a received count above the total gives -1. 3 of 6000000000 gives 0 for a total
    // beyond int's range.
    void progressValue_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("value");
        QTest::newRow("total unknown") << qint64(10) << qint64(0) << -1;
        QTest::newRow("half") << qint64(50) << qint64(100) << 50;
        QTest::newRow("truncated") << qint64(2) << qint64(3) << 66;
        QTest::newRow("all") << qint64(4096) << qint64(4096) << 100;
        QTest::newRow("more than announced") << qint64(300) << qint64(100) << -1;
        QTest::newRow("large file") << qint64(3) << qint64(6) * 1000000000 << 0;
    }
    void progressValue()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(int, value);
        QCOMPARE(KXUpdatesServiceGUI::ProgressValue(received, total), value);
    }

    // The busy window appears synchronously inside BeginUpdatesWnd, before any answer arrives, so
    // it can be checked at once.
    void noUpdate()
    {
        m_server.setResponse("GET", apiPath, reply(200, R"({"code":201})"));
        KXUpdatesServiceGUI::Shared()->BeginUpdatesWnd(nullptr);
        std::shared_ptr<KXProgressCtrWin> busy = KXProgressCtrWin::Shared();
        QVERIFY(busy && busy->isVisible());
        // A maximum of 0, with QProgressBar's default minimum of 0, shows an indeterminate busy
        // bar.
        QCOMPARE(findWidget<QProgressBar>(busy.get(), "progressBar")->maximum(), 0);
        QVERIFY(!busy->IsCancelHidden());
        QCOMPARE(busy->windowTitle(), QString("Software Update"));
        // Drops this slot's reference so it does not keep the window alive; the check below
        // expects Shared() to be empty once the box shows.
        busy.reset();

        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        QVERIFY(!KXProgressCtrWin::Shared());
        QCOMPARE(labelText(box(), "labelTitle"), QString("You’re up-to-date!"));
        QCOMPARE(labelText(box(), "labelContent"),
                 QString("Tessaro 4.5.0 is currently the newest version available."));
        QCOMPARE(box()->size(), QSize(470, 135));
        QCOMPARE(findWidget<QPushButton>(box(), "btn1")->text(), QString("OK"));
        QVERIFY(!findWidget<QPushButton>(box(), "btn2")->isVisible());
        // Exactly one request: a "no update" answer fetches nothing further.
        QCOMPARE(m_server.requestCount(), 1);
        QVERIFY(m_server.requests().first().query.contains("product_id=72"));
    }

    // A status of 500 is reported as no connection and offers Retry; Retry shows the busy window
    // at once, and the second failing request brings the box back.
    void serverDownOffersRetry()
    {
        m_server.setResponse("GET", apiPath, reply(500, "oops"));
        KXUpdatesServiceGUI::Shared()->BeginUpdatesWnd(nullptr);
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        QCOMPARE(labelText(box(), "labelTitle"), QString("No Internet"));
        QCOMPARE(findWidget<QPushButton>(box(), "btn1")->text(), QString("Cancel"));
        QCOMPARE(findWidget<QPushButton>(box(), "btn2")->text(), QString("Retry"));
        findWidget<QPushButton>(box(), "btn2")->click();
        QVERIFY(KXProgressCtrWin::Shared() && KXProgressCtrWin::Shared()->isVisible());
        // Counts from cleanup's clearRequests, so 2 means the first check plus the retry.
        QVERIFY(m_server.waitForRequests(2));
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
    }

    // An answer that arrived but cannot be trusted is no connection problem: it is said so,
    // and nothing is offered or fetched.
    void refusedAnswerIsSaidSo_data()
    {
        QTest::addColumn<QByteArray>("sha256");
        QTest::addColumn<QString>("download");
        QTest::addColumn<QString>("version");
        QTest::newRow("malformed checksum") << QByteArray("not-a-sha256") << "/setup"
                                            << "4.6.0";
        // Used as given because it does not start with "/", so the address is plain http and not
        // the fake server's.
        QTest::newRow("plain http address") << QByteArray() << "http://updates.example.com/setup"
                                            << "4.6.0";
        // The version is shown in a label that reads markup, logged and stored.
        QTest::newRow("markup as version") << QByteArray() << "/setup"
                                           << QString("<table><tr><td>").repeated(8) + "4.6" +
                                                  QString("</td></tr></table>").repeated(8);
        // "4." followed by 80 sixes is 82 characters.
        QTest::newRow("version too long") << QByteArray() << "/setup"
                                          << "4." + QString(80, '6');
    }
    void refusedAnswerIsSaidSo()
    {
        QFETCH(QByteArray, sha256);
        QFETCH(QString, download);
        QFETCH(QString, version);
        QJsonObject object{{"code", 400},
                           {"version", version},
                           {"download_url", download.startsWith("/")
                                                ? m_server.url(download).toString()
                                                : download}};
        if (!sha256.isEmpty())
            object["sha256"] = QString::fromLatin1(sha256);
        m_server.setResponse("GET", apiPath, reply(200, answer(object)));
        KXUpdatesServiceGUI::Shared()->BeginUpdatesWnd(nullptr);
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        QCOMPARE(labelText(box(), "labelTitle"), QString("Update Refused"));
        QCOMPARE(labelText(box(), "labelContent"),
                 QString("The update server's answer could not be trusted and was not used."));
        QCOMPARE(findWidget<QPushButton>(box(), "btn1")->text(), QString("OK"));
        QVERIFY(!findWidget<QPushButton>(box(), "btn2")->isVisible());
        QVERIFY(!KXUpdateInfoWndCtrWin::Shared());
        // Only the check was requested; a refused answer fetches no installer.
        QCOMPARE(m_server.requestCount(), 1);

        // A later failure to connect is still told as one.
        findWidget<QPushButton>(box(), "btn1")->click();
        m_server.setResponse("GET", apiPath, reply(500, "oops"));
        KXUpdatesServiceGUI::Shared()->BeginUpdatesWnd(nullptr);
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible() &&
                    labelText(box(), "labelTitle") == "No Internet");
    }

    // An answer of tens of megabytes is no update information: it is cut off as it arrives,
    // long before the whole could be held or read, and said to be refused.
    void oversizedAnswerIsRefusedAsItArrives()
    {
        // The body opens an array that never closes. 64 << 20 is 67108864 streamed bytes, sent
        // without a length header, 64 times the 1048576-byte limit named in the log line below.
        FakeHttpServer::Response huge = reply(200, "{\"code\":400,\"list\":[0,0,0,0,0,0,0,");
        huge.streamedBytes = 64 << 20;
        huge.withoutLength = true;
        m_server.setResponse("GET", apiPath, huge);
        const qint64 streamedBefore = m_server.streamedBytes();
        qint64 readAhead = -1;
        // The hook sees the reply the service creates; it runs inside BeginUpdatesWnd, since
        // readAhead is checked right after that call.
        KXHttpNetMgr::SetReplyHook(
            [&readAhead](QNetworkReply* reply) { readAhead = reply->readBufferSize(); });
        // Removes the hook when the slot returns, including an early return from a failed check.
        const auto unhook = qScopeGuard([] { KXHttpNetMgr::SetReplyHook({}); });
        KXDebugCapture log;
        KXUpdatesServiceGUI::Shared()->BeginUpdatesWnd(nullptr);
        // The network layer reads ahead of what the check took by a bounded amount only.
        QVERIFY2(readAhead > 0 && readAhead <= 64 * 1024,
                 QByteArray::number(readAhead).constData());
        QTRY_VERIFY_WITH_TIMEOUT(SharedMessageBoxWin() && box()->isVisible(), 20000);
        QCOMPARE(labelText(box(), "labelTitle"), QString("Update Refused"));
        QVERIFY(log.contains("KXUpdatesService: the answer is longer than 1048576 bytes"));
        QVERIFY(!KXUpdateInfoWndCtrWin::Shared());
        // Past the bound the client read no more: the server handed out little beyond what the
        // connection's buffers hold.
        QTRY_COMPARE(m_server.streaming(), 0);
        // Counted from before the check, so bytes streamed by earlier slots do not count.
        const qint64 streamed = m_server.streamedBytes() - streamedBefore;
        // A quarter of the 64 MiB is 16 MiB; the client must have stopped reading well before
        // that.
        QVERIFY2(streamed < huge.streamedBytes / 4, QByteArray::number(streamed).constData());
    }

    // An answer dripped in a byte at a time restarts the transfer time-out with every byte: the
    // check still ends at its bound, as one that got no answer, and leaves the connection.
    void drippedAnswerEndsAtTheBound()
    {
        // About 100000 bytes at 20 ms each would take some 2000 s, far past the 300 ms limit set
        // next.
        FakeHttpServer::Response dripping = reply(200, R"({"code":201})");
        dripping.streamedBytes = 100000;
        dripping.dripMs = 20;
        m_server.setResponse("GET", apiPath, dripping);
        KXUpdatesService::SetAnswerTimeLimit(std::chrono::milliseconds(300));
        // An empty duration restores the default limit when the slot ends.
        const auto restore = qScopeGuard([] { KXUpdatesService::SetAnswerTimeLimit({}); });
        KXDebugCapture log;
        KXUpdatesServiceGUI::Shared()->BeginUpdatesWnd(nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(SharedMessageBoxWin() && box()->isVisible(), 20000);
        QCOMPARE(labelText(box(), "labelTitle"), QString("No Internet"));
        QCOMPARE(findWidget<QPushButton>(box(), "btn2")->text(), QString("Retry"));
        QVERIFY(!KXProgressCtrWin::Shared());
        QVERIFY(log.contains("KXUpdatesService: the update server did not answer in time"));
        QTRY_COMPARE(m_server.streaming(), 0);
    }

    // The busy window offers Cancel: the check ends there, its request with it, and nothing
    // is said afterwards.
    void cancelEndsTheCheck()
    {
        // The dripping answer keeps the request open, so Cancel lands mid-transfer; streaming()
        // reaching 1 confirms the server is still sending.
        FakeHttpServer::Response dripping = reply(200, R"({"code":201})");
        dripping.streamedBytes = 100000;
        dripping.dripMs = 20;
        m_server.setResponse("GET", apiPath, dripping);
        KXUpdatesServiceGUI::Shared()->BeginUpdatesWnd(nullptr);
        std::shared_ptr<KXProgressCtrWin> busy = KXProgressCtrWin::Shared();
        QVERIFY(busy && busy->isVisible());
        QTRY_COMPARE(m_server.streaming(), 1);
        QPushButton* cancel = findWidget<QPushButton>(busy.get(), "cancelBtn");
        QVERIFY(cancel->isVisible());
        QCOMPARE(cancel->text(), QString("Cancel"));
        cancel->click();
        // Hidden synchronously by the click, before any event processing.
        QVERIFY(!busy->isVisible());
        busy.reset();
        QVERIFY(!KXProgressCtrWin::Shared());
        // The client drops the connection, so the server's stream ends.
        QTRY_COMPARE(m_server.streaming(), 0);
        QVERIFY(!SharedMessageBoxWin());
        QVERIFY(!KXUpdateInfoWndCtrWin::Shared());

        // The next check by hand runs as ever.
        m_server.setResponse("GET", apiPath, reply(200, R"({"code":201})"));
        KXUpdatesServiceGUI::Shared()->BeginUpdatesWnd(nullptr);
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        QCOMPARE(labelText(box(), "labelTitle"), QString("You’re up-to-date!"));
    }

    // A version the user skipped is still offered when asked by hand; Skip stores it.
    void updateShownThenSkipped()
    {
        offer();
        // Set before the check and cleared once the window shows, so the value read after Skip can
        // only have been written by Skip.
        IKXAppSettings::Shared()->SetValueString("4.6.0", "KXSkipVersionKey");
        KXUpdateInfoWndCtrWin* window = checkUntilOffered();
        QVERIFY(window);
        IKXAppSettings::Shared()->SetValueString("", "KXSkipVersionKey");
        QCOMPARE(labelText(window, "labelTitle2"),
                 QString("Tessaro 4.6.0 is now available---you have 4.5.0. Would you like to "
                         "download it now?"));
        // The markup in update_content is rendered, so the plain text drops the <b> tags.
        QVERIFY(findWidget<QTextEdit>(window, "textEditContent")->toPlainText() == "Faster scans");
        findWidget<QPushButton>(window, "pushButtonSkip")->click();
        QVERIFY(!KXUpdateInfoWndCtrWin::Shared());
        QCOMPARE(IKXAppSettings::Shared()->GetValueString("KXSkipVersionKey"),
                 std::string("4.6.0"));
        QVERIFY(!SharedMessageBoxWin());
        QVERIFY(m_launched.isEmpty());
    }

    void downloadWithProgressThenCancel()
    {
        offer({}, "/slow");
        FakeHttpServer::Response slow = reply(200, installer);
        slow.hang = true;
        slow.partial = true; // half the body, then silence
        // The client reports progress at most every 100 ms from the request's start, so the
        // half comes a little later.
        m_server.setHandler("GET", "/slow", [slow](const FakeHttpServer::Request&) {
            QThread::msleep(200);
            return slow;
        });
        QVERIFY(install());

        std::shared_ptr<KXProgressCtrWin> progress = KXProgressCtrWin::Shared();
        QVERIFY(progress && progress->isVisible());
        QVERIFY(!progress->IsCancelHidden());
        QCOMPARE(labelText(progress.get(), "title"), QString("Downloading updates..."));
        QProgressBar* bar = findWidget<QProgressBar>(progress.get(), "progressBar");
        // Half the file arrives; the client reports what it has at most every 100 ms, so the
        // bar shows some part of that half.
        QTRY_VERIFY(bar->value() > 0);
        // At most half the file was sent, so the bar cannot pass 50.
        QVERIFY(bar->value() <= 50);
        const QString partial = downloadsFolder() + "/" + installerName(); // no hash offered
        // Without a hash the download is written to the downloads folder while it runs.
        QVERIFY(QFile::exists(partial));

        findWidget<QPushButton>(progress.get(), "cancelBtn")->click();
        QVERIFY(!progress->isVisible());
        progress.reset();
        // Gives queued work 50 ms to run before checking that the partial file is gone.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(partial));
        QVERIFY(!SharedMessageBoxWin());
        QVERIFY(m_launched.isEmpty());
    }

    // The program ending during a download (the flow goes with the application) leaves no
    // part of an installer behind, and no request running.
    void endDuringADownloadLeavesNoPart()
    {
        offer({}, "/slow");
        FakeHttpServer::Response slow = reply(200, installer);
        slow.hang = true;
        slow.partial = true;
        m_server.setResponse("GET", "/slow", slow);
        // A private instance instead of Shared(), so resetting the pointer destroys the flow while
        // the download hangs.
        auto flow = std::make_shared<KXUpdatesServiceGUI>();
        flow->BeginUpdatesWnd(nullptr);
        QTRY_VERIFY(KXUpdateInfoWndCtrWin::Shared() &&
                    KXUpdateInfoWndCtrWin::Shared()->isVisible());
        findWidget<QPushButton>(KXUpdateInfoWndCtrWin::Shared().get(), "pushButtonInstall")
            ->click();
        const QString partial = downloadsFolder() + "/" + installerName(); // no hash offered
        // The installer request is being held open by the server.
        QTRY_COMPARE(m_server.waiting(), 1);
        QVERIFY(QFile::exists(partial));
        flow.reset();
        // The partial file is removed during destruction, checked without waiting; the held
        // request ends asynchronously, hence QTRY below.
        QVERIFY(!QFile::exists(partial));
        QTRY_COMPARE(m_server.waiting(), 0);
        QVERIFY(!SharedMessageBoxWin());
    }

    void failedDownloadSaysNoInternet()
    {
        offer();
        // Only the installer request fails; the check still returns the offer.
        m_server.setResponse("GET", "/setup", reply(404, "gone"));
        QVERIFY(install());
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        QCOMPARE(labelText(box(), "labelTitle"), QString("No Internet"));
        // A failed download offers no Retry, unlike a failed check.
        QVERIFY(!findWidget<QPushButton>(box(), "btn2")->isVisible());
        QVERIFY(!QFile::exists(installerFile()));
    }

    void checksumMismatchDeletesAndReports()
    {
        // Hash of other bytes, so the downloaded installer never matches it.
        offer(QCryptographicHash::hash("something else", QCryptographicHash::Sha256).toHex());
        m_server.setResponse("GET", "/setup", reply(200, installer));
        QVERIFY(install());
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        QCOMPARE(labelText(box(), "labelContent"),
                 QString("The downloaded update is damaged and was deleted."));
        QVERIFY(!QFile::exists(installerFile()));
        findWidget<QPushButton>(box(), "btn1")->click();
        // Dismissing the damage report starts nothing.
        QVERIFY(m_launched.isEmpty());
    }

    // An answer without a hash (every server that predates it): the download is kept and the
    // user told where, but nothing is started; the product's download page is offered.
    void installerWithoutHashIsNeverStarted()
    {
        offer();
        m_server.setResponse("GET", "/setup", reply(200, installer));
        QVERIFY(install());
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        QCOMPARE(labelText(box(), "labelTitle"), QString("The update could not be verified."));
        // Kept under the plain name in the downloads folder, not the installer folder.
        const QString saved = downloadsFolder() + "/" + installerName();
        QCOMPARE(labelText(box(), "labelContent"),
                 "It was saved to " + saved + " and was not started.");
        QVERIFY(QFile::exists(saved));
        QCOMPARE(findWidget<QPushButton>(box(), "btn2")->text(), QString("Open Download Page"));
        findWidget<QPushButton>(box(), "btn2")->click();
        QCOMPARE(m_browser.opened, QList<QUrl>{downloadPage});
        // Lets deferred work run, showing nothing starts later either.
        QTest::qWait(50);
        QVERIFY(m_launched.isEmpty());
        QVERIFY(!SharedMessageBoxWin());
        // The kept file is not made executable for its owner.
        QCOMPARE(QFileInfo(saved).permissions() & QFileDevice::ExeOwner,
                 QFileDevice::Permissions());
    }

    // The user's own file of that name in the downloads folder is never replaced.
    void unverifiedInstallerKeepsTheUsersFile()
    {
        // The downloads folder may not exist yet; it must exist to hold the user's file.
        QVERIFY(QDir().mkpath(downloadsFolder()));
        QFile own(downloadsFolder() + "/" + installerName());
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("mine");
        own.close();
        offer();
        m_server.setResponse("GET", "/setup", reply(200, installer));
        QVERIFY(install());
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), QByteArray("mine"));
        // The first free name, with the "-2" suffix, holds the download instead.
        const QString saved = downloadsFolder() + "/" + installerName("-2");
        QCOMPARE(labelText(box(), "labelContent"),
                 "It was saved to " + saved + " and was not started.");
        QFile kept(saved);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), installer);
    }

    // The start fails: the user is told, and the program keeps running.
    void failedStartIsReportedAndTheProgramGoesOn()
    {
        // The fake starter reports failure, so the flow must report it and keep running.
        m_startWorks = false;
        offer(sha256Of(installer));
        m_server.setResponse("GET", "/setup", reply(200, installer));
        QVERIFY(install());
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        // Queued so the click runs inside the loop below.
        QTimer::singleShot(0, [] { findWidget<QPushButton>(box(), "btn1")->click(); });
        QEventLoop loop;
        // Ends the loop with 7 after 500 ms. Had the flow quit the loop instead, exec would return
        // 0 and the comparison would fail.
        QTimer::singleShot(500, &loop, [&loop] { loop.exit(7); });
        QCOMPARE(loop.exec(), 7);
        // One start was attempted before the failure was reported.
        QCOMPARE(m_launched.size(), 1);
        QVERIFY(SharedMessageBoxWin() && box()->isVisible());
        QCOMPARE(labelText(box(), "labelContent"), QString("The update could not be started."));
    }

    // An install hook decides: false starts nothing, true goes on to the verified start.
    void installHookDecides()
    {
        offer(sha256Of(installer));
        m_server.setResponse("GET", "/setup", reply(200, installer));
        std::function<void(bool)> resume;
        // The hook keeps the continuation instead of answering, so the start waits on the test.
        IKXUpdatesService::Shared()->SetInstallHook(
            [&resume](std::function<void(bool)> go) { resume = std::move(go); });
        QVERIFY(install());
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        // Confirming the verified box hands control to the hook rather than starting the
        // installer.
        findWidget<QPushButton>(box(), "btn1")->click();
        // Cleared before resuming so later slots run without a hook; the stored continuation still
        // works.
        IKXUpdatesService::Shared()->SetInstallHook({});
        QVERIFY(resume);
        resume(false);
        QVERIFY(m_launched.isEmpty());
        m_startWorks = false; // a start would report itself in a box, not end the loop
        // True runs the starter once, with the verified installer's path.
        resume(true);
        QCOMPARE(m_launched, QStringList{installerFile()});
    }

    void installerTakesTheNextFreeName()
    {
        // A directory with content occupies the installer's name, so the flow must take the "-2"
        // name instead.
        QVERIFY(QDir().mkpath(installerFile() + "/inside"));
        offer(sha256Of(installer));
        m_server.setResponse("GET", "/setup", reply(200, installer));
        QVERIFY(install());
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        QVERIFY(QFile::exists(installerFolder() + "/" + installerName("-2")));
    }

    void languageChangeWhileBusy()
    {
        FakeHttpServer::Response never;
        // A hanging answer keeps the busy window open while the language changes.
        never.hang = true;
        m_server.setResponse("GET", apiPath, never);
        KXUpdatesServiceGUI::Shared()->BeginUpdatesWnd(nullptr);
        IKXLocalizationMgr::SharedLocalizationMgr()->SetLanguageCode(KXLanguageCodeGerman);
        std::shared_ptr<KXProgressCtrWin> busy = KXProgressCtrWin::Shared();
        // The open window's texts are retranslated when the language changes.
        QCOMPARE(busy->windowTitle(), QString("Software-Aktualisierung"));
        QCOMPARE(labelText(busy.get(), "title"), QString("Suche nach Aktualisierungen..."));
    }

    // Runs last: the flow ends the event loops of this thread.
    void successfulLaunchEndsTheEventLoop()
    {
        // The hash matches and m_startWorks is true again after cleanup, so the start succeeds.
        offer(sha256Of(installer));
        m_server.setResponse("GET", "/setup", reply(200, installer));
        QVERIFY(install());
        QTRY_VERIFY(SharedMessageBoxWin() && box()->isVisible());
        QCOMPARE(labelText(box(), "labelContent"),
                 QString("The new version will be installed to complete the update."));
        const QString expected = installerFile();
        // Queued so the click runs inside the loop below; a successful start quits the loop,
        // making exec return 0.
        QTimer::singleShot(0, [] { findWidget<QPushButton>(box(), "btn1")->click(); });
        QEventLoop loop;
        QCOMPARE(loop.exec(), 0);
        QCOMPARE(m_launched, QStringList{expected});
    }
};

TESSARO_TEST_MAIN(TestUpdateFlow)
#include "tst_KXUpdatesServiceGUI.moc"
