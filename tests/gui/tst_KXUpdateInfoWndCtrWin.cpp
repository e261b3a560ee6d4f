#include "FakeBuildVersion.h"
#include "FindWidget.h"
#include "IKXLocalizationMgr.h"
#include "KXReleaseNotesBound.h"
#include "KXUpdateInfoTexts.h"
#include "KXUpdateInfoWndCtrWin.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTextFrame>
#include <QUrl>

using namespace Kolvex;

namespace {
std::shared_ptr<const IKXBuildVersion> build(const std::string& version, const std::string& notes)
{
    return FakeBuildVersion::Make(version, notes);
}

QString text(QWidget* window, const char* name)
{
    return findWidget<QLabel>(window, name)->text();
}
} // namespace

class TestUpdateInfoWindow : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        if (auto window = KXUpdateInfoWndCtrWin::Shared())
            window->close();
        IKXLocalizationMgr::SharedLocalizationMgr()->SetLanguageCode(KXLanguageCodeEnglish);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("newVersion");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("comparison");
        QTest::newRow("defaults") << "App"
                                  << "2.0.0" << false << "A new version of App is available!"
                                  << "App 2.0.0 is now available---you have 1.0.0. Would you "
                                     "like to download it now?";
        QTest::newRow("japanese heading")
            << "App"
            << "2.0.0" << true << "App is available!"
            << "App 2.0.0 is now available---you have 1.0.0. Would you like to download it now?";
        // Server text with placeholders of its own is shown as it came.
        QTest::newRow("placeholders in the version")
            << "App"
            << "%1%2 %5" << false << "A new version of App is available!"
            << "App %1%2 %5 is now available---you have 1.0.0. Would you like to download it "
               "now?";
        QTest::newRow("placeholders in the name")
            << "%3 App %2"
            << "2.0.0" << false << "A new version of %3 App %2 is available!"
            << "%3 App %2 2.0.0 is now available---you have 1.0.0. Would you like to download "
               "it now?";
    }
    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, newVersion);
        QFETCH(bool, japanese);
        QFETCH(QString, heading);
        QFETCH(QString, comparison);
        const KXUpdateInfoTexts texts =
            KXUpdateInfoTexts::Make(name, "1.0.0", newVersion, japanese);
        QCOMPARE(texts.heading, heading);
        QCOMPARE(texts.comparison, comparison);
        QCOMPARE(texts.windowTitle, QString("Software Update"));
    }

    void formAndFilling()
    {
        std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
        QCOMPARE(window->objectName(), QString("KXUpdateInfoWndCtrWinClass"));
        QCOMPARE(window->size(), QSize(660, 345));
        QVERIFY(qobject_cast<KXUpdateInfoWndCtr*>(window.get()));
        QCOMPARE(findWidget<QPushButton>(window.get(), "pushButtonSkip")->styleSheet(),
                 QString("QPushButton{padding:4px 8px;}"));
        QVERIFY(findWidget<QTextEdit>(window.get(), "textEditContent")->isReadOnly());
        QVERIFY(text(window.get(), "labelTitle2").contains(" 2.0.0 is now available"));

        IKXLocalizationMgr::SharedLocalizationMgr()->SetLanguageCode(KXLanguageCodeGerman);
        QCOMPARE(window->windowTitle(), QString("Software-Aktualisierung"));
        QCOMPARE(findWidget<QPushButton>(window.get(), "pushButtonInstall")->text(),
                 QString("Aktualisierung installieren"));
        QVERIFY(text(window.get(), "labelTitle").startsWith("Eine neue Version von "));
        IKXLocalizationMgr::SharedLocalizationMgr()->SetLanguageCode(KXLanguageCodeJapanese);
        QVERIFY(text(window.get(), "labelTitle").endsWith("の新しいバージョン があります！"));
        QVERIFY(!text(window.get(), "labelTitle").contains("A new version of"));
    }

    void buttonsAnswerOnceAndClose_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::newRow("skip") << "pushButtonSkip" << 1;
        QTest::newRow("remind") << "pushButtonCancel" << 0;
        QTest::newRow("install") << "pushButtonInstall" << 2;
    }
    void buttonsAnswerOnceAndClose()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        QList<int> answers;
        QPointer<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake().get();
        bool openDuringCallback = false;
        window->Show(build("4.6.0", "notes"), [&](KXInfoWindowCompleteCode answer) {
            answers << answer;
            openDuringCallback = window->isVisible();
        });
        findWidget<QPushButton>(window, button.toLatin1())->click();
        QCOMPARE(answers, QList<int>{code});
        QVERIFY(openDuringCallback);
        QVERIFY(!window->isVisible());
        QVERIFY(!KXUpdateInfoWndCtrWin::Shared());
        // Released from its own slot: it goes with the event loop.
        QVERIFY(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }

    void titleBarCloseReleasesWithoutAnswer()
    {
        int answers = 0;
        KXUpdateInfoWndCtrWin::SharedOrMake()->Show(build("4.6.0", ""),
                                                    [&](KXInfoWindowCompleteCode) { ++answers; });
        KXUpdateInfoWndCtrWin::Shared()->close();
        QVERIFY(!KXUpdateInfoWndCtrWin::Shared());
        QCOMPARE(answers, 0);
    }

    // A window still open when another version is offered names that version.
    void reopenedWindowShowsTheNewVersion()
    {
        std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
        QList<int> first;
        QList<int> second;
        window->Show(build("4.6.0", "first notes"),
                     [&](KXInfoWindowCompleteCode code) { first << code; });
        window->Show(build("4.7.0", "second notes"),
                     [&](KXInfoWindowCompleteCode code) { second << code; });
        QVERIFY(text(window.get(), "labelTitle2").contains(" 4.7.0 is now available"));
        QCOMPARE(findWidget<QTextEdit>(window.get(), "textEditContent")->toPlainText(),
                 QString("second notes"));
        findWidget<QPushButton>(window.get(), "pushButtonSkip")->click();
        QVERIFY(first.isEmpty());
        QCOMPARE(second, QList<int>{1});
    }

    // The version text is the server's: markup in it must show as the characters it is, not
    // restyle the window or slip in a link. The label must look like a plain-text one.
    void serverVersionTextIsShownAsWritten()
    {
        const std::string version = "<a href=\"https://elsewhere.example/\">4.6.0</a>"
                                    "<span style=\"font-size:30pt\"> now</span>";
        std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
        window->Show(build(version, "notes"), {});
        QLabel* shown = findWidget<QLabel>(window.get(), "labelTitle2");
        QVERIFY(shown->text().contains(QString::fromStdString(version)));

        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(shown->wordWrap());
        plain.setFont(shown->font());
        plain.setPalette(shown->palette());
        plain.setAlignment(shown->alignment());
        plain.setText(shown->text());
        plain.resize(shown->size());
        QCOMPARE(shown->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                 plain.grab().toImage().convertToFormat(QImage::Format_ARGB32));
    }

    void releaseNotesRichOrPlain_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<bool>("bold");
        QTest::newRow("html") << "<p>Faster <b>scans</b></p>"
                              << "Faster scans" << true;
        QTest::newRow("plain text") << "1. Faster scans\n2. < and > kept"
                                    << "1. Faster scans\n2. < and > kept" << false;
    }
    void releaseNotesRichOrPlain()
    {
        QFETCH(QString, notes);
        QFETCH(QString, plain);
        QFETCH(bool, bold);
        std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
        window->Show(build("4.6.0", notes.toStdString()), {});
        QTextEdit* edit = findWidget<QTextEdit>(window.get(), "textEditContent");
        QCOMPARE(edit->toPlainText(), plain);
        QCOMPARE(edit->toHtml().contains("font-weight:700") ||
                     edit->toHtml().contains("font-weight:600"),
                 bold);
    }

    void releaseNotesBound_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("rich");
        const QString cell = "<table><tr><td>";
        const QString end = "</td></tr></table>";
        QTest::newRow("no tables") << "<p>Faster <b>scans</b></p>" << 0 << true;
        QTest::newRow("tables side by side") << cell + "a" + end + cell + "b" + end << 1 << true;
        QTest::newRow("four levels") << cell.repeated(4) + "x" + end.repeated(4) << 4 << true;
        QTest::newRow("five levels") << cell.repeated(5) + "x" + end.repeated(5) << 5 << false;
        QTest::newRow("unclosed, any case, spaced")
            << "<TABLE><tr><td>< table border=1><td><Table\n><td><tAbLe><td><table>" << 5 << false;
        QTest::newRow("closed ones do not count") << (cell + end).repeated(50) << 1 << true;
        QTest::newRow("names that only begin alike")
            << "<p>a</p><tables><tablex><table-x>" + cell + end << 1 << true;
        // The bound is in bytes: these characters take two each.
        // Lengths this large overflow the table layout's sums, which then never ends.
        QTest::newRow("table cell padding")
            << "<table cellpadding=100000000><tr><td>x</td></tr></table>" << 1 << false;
        QTest::newRow("table cell spacing as a float")
            << "<table cellspacing=1e8><tr><td>x</td></tr></table>" << 1 << false;
        QTest::newRow("cell padding in a style")
            << "<table><tr><td style=\"padding:100000000px\">x</td></tr></table>" << 1 << false;
        QTest::newRow("table margin in a style")
            << "<table style=\"margin:100000000px\"><tr><td>x</td></tr></table>" << 1 << false;
        QTest::newRow("ordinary lengths") << "<table border=1 cellpadding=4 width=\"100%\"><tr><td "
                                             "style=\"padding:6px\">x</td></tr></table>"
                                          << 1 << true;
        QTest::newRow("over the size bound")
            << "<p>" + QString("\u00e9").repeated(KXReleaseNotesBound::maxRichBytes / 2) + "</p>"
            << 0 << false;
    }
    void releaseNotesBound()
    {
        QFETCH(QString, notes);
        QFETCH(int, depth);
        QFETCH(bool, rich);
        QCOMPARE(KXReleaseNotesBound::TableDepth(notes), depth);
        const KXReleaseNotesBound bound = KXReleaseNotesBound::Make(notes.toStdString());
        QCOMPARE(bound.rich, rich);
        QCOMPARE(bound.text, notes);
    }

    void longPlainNotesAreCut()
    {
        const std::string notes(KXReleaseNotesBound::maxPlainChars * 8, 'a');
        const KXReleaseNotesBound bound = KXReleaseNotesBound::Make(notes);
        QVERIFY(!bound.rich);
        QCOMPARE(bound.text.size(), KXReleaseNotesBound::maxPlainChars + 1);
        QCOMPARE(bound.text.back(), QChar(0x2026));
    }

    // Twenty levels of tables took the layout many seconds on the GUI thread: the window shows
    // such notes as the characters they are, with no table laid out.
    void deeplyNestedNotesShowAsPlainText()
    {
        const std::string notes = "<p>What is new</p>" +
                                  QString("<table><tr><td>").repeated(20).toStdString() + "x" +
                                  QString("</td></tr></table>").repeated(20).toStdString();
        std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
        window->Show(build("4.6.0", notes), {});
        QTextEdit* edit = findWidget<QTextEdit>(window.get(), "textEditContent");
        QCOMPARE(edit->toPlainText(), QString::fromStdString(notes));
        QVERIFY(!edit->document()->rootFrame()->childFrames().size());
    }

    // Notes from the server may name pictures; nothing outside the text is read for them.
    void releaseNotesLoadNothingFromOutside()
    {
        TempTree tree;
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = tree.path("local.png");
        QVERIFY(picture.save(path));
        const QUrl local = QUrl::fromLocalFile(path);
        std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
        window->Show(
            build("4.6.0", "<p>Hello <img src=\"" + local.toString().toStdString() + "\"></p>"),
            {});
        QTextEdit* edit = findWidget<QTextEdit>(window.get(), "textEditContent");
        (void)window->grab();
        (void)edit->document()->size();
        QVERIFY(!edit->document()->resource(QTextDocument::ImageResource, local).isValid());
        QVERIFY(edit->toPlainText().startsWith("Hello"));
    }
};

TESSARO_TEST_MAIN(TestUpdateInfoWindow)
#include "tst_KXUpdateInfoWndCtrWin.moc"
