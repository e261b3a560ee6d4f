/*
 * Switches the localization manager to each supported language and opens the update flow's windows
 * in turn: the progress window, each message box and the update-information window, checking
 * through WindowTexts::cutOff that no text is cut off. The data rows give each language's expected
 * window title and install button text. qobjectText translates in the "QObject" context, so the
 * test builds the same strings the update flow shows. The windows are shared; at the end of a row
 * each is closed, its shared pointer released and deferred deletes run, so the next row does not
 * find them still open.
 */
#include "FakeBuildVersion.h"
#include "FindWidget.h"
#include "IKXLocalizationMgr.h"
#include "KXMessageBoxWinCtr.h"
#include "KXProgressCtrWin.h"
#include "KXUpdateInfoWndCtrWin.h"
#include "TestMain.h"
#include "WindowTexts.h"

#include <QLabel>
#include <QPushButton>

using namespace Kolvex;

namespace {
QString qobjectText(const char* text)
{
    // With no translation installed, translate returns the source text unchanged, so the English
    // row passes with the strings as written here.
    return QCoreApplication::translate("QObject", text);
}

// What is cut in the window, one finding a line; "" when nothing is.
QString cutIn(QWidget* window)
{
    // Findings are joined into one string, so comparing with an empty QString prints every finding
    // in the failure message.
    return WindowTexts::cutOff(window).join(QLatin1Char('\n'));
}
} // namespace

class TestStellixTranslations : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowInEveryLanguage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("install");
        QTest::newRow("English") << int(KXLanguageCodeEnglish) << "Software Update"
                                 << "Install Update";
        QTest::newRow("Japanese") << int(KXLanguageCodeJapanese) << "ソフトウェア更新"
                                  << "最新バージョンをインストール";
        QTest::newRow("French") << int(KXLanguageCodeFrench) << "Mise à jour du logiciel"
                                << "Installer la mise à jour";
        QTest::newRow("German") << int(KXLanguageCodeGerman) << "Software-Aktualisierung"
                                << "Aktualisierung installieren";
        QTest::newRow("Italian") << int(KXLanguageCodeItalian) << "Aggiornamento Software"
                                 << "Installa Aggiornamento";
        QTest::newRow("Spanish") << int(KXLanguageCodeSpanish) << "Actualización del Software"
                                 << "Instalar actualización";
        QTest::newRow("Portuguese") << int(KXLanguageCodePortuguese) << "Atualização de software"
                                    << "Instalar atualização";
    }
    void everyWindowInEveryLanguage()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(QString, install);
        IKXLocalizationMgr::SharedLocalizationMgr()->SetLanguageCode(KXLanguageCode(code));
        // Confirms the language switch took effect before any window is checked.
        QCOMPARE(qobjectText("Software Update"), title);
        // The update windows take std::string, so the translated title is converted once and
        // reused.
        const std::string software = title.toStdString();

        // The progress window, busy and downloading.
        std::shared_ptr<KXProgressCtr> progress = SharedProgressCtr();
        KXProgressCtrWin* progressWindow = KXProgressCtrWin::Shared().get();
        progress->SetTitle(software);
        progress->SetText(qobjectText("Checking for updates...").toStdString());
        progress->SetDeterminate(false);
        // The indeterminate busy state and the determinate state at 100 are checked separately,
        // since each lays the window out differently.
        progress->Show();
        QCOMPARE(cutIn(progressWindow), QString());
        progress->SetText(qobjectText("Downloading updates...").toStdString());
        progress->SetDeterminate(true);
        progress->SetValue(100);
        QCOMPARE(cutIn(progressWindow), QString());
        // The cancel button must keep some text in every language.
        QVERIFY(!findWidget<QPushButton>(progressWindow, "cancelBtn")->text().isEmpty());
        progress->Close();
        progress.reset();

        // Every message box the update flow shows.
        const struct
        {
            const char* heading;
            std::string text;
            const char* first;
            const char* second;
        } boxes[] = {
            {"You’re up-to-date!",
             "Tessaro 4.5.0 " +
                 qobjectText("is currently the newest version available.").toStdString(),
             "", ""},
            {"No Internet", qobjectText("Cannot connect to update server.").toStdString(), "Cancel",
             "Retry"},
            {"",
             qobjectText("The new version will be installed to complete the update.").toStdString(),
             "", ""},
            {"", qobjectText("The downloaded update is damaged and was deleted.").toStdString(), "",
             ""},
            {"", qobjectText("The update could not be started.").toStdString(), "", ""},
            {"Update Refused",
             qobjectText("The update server's answer could not be trusted and was not used.")
                 .toStdString(),
             "", ""},
            {"The update could not be verified.",
             qobjectText("It was saved to %1 and was not started.")
                 .arg("/home/someone-with-a-long-name/Downloads/Tessaro-update-2.run")
                 .toStdString(),
             "", "Open Download Page"},
        };
        for (const auto& box : boxes) {
            const auto translated = [](const char* text) {
                // An empty source stays an empty std::string instead of being passed through
                // translate.
                return *text ? qobjectText(text).toStdString() : std::string();
            };
            ShowMessageBoxWin(software, translated(box.heading), box.text, {},
                              translated(box.first), translated(box.second));
            // The same shared box is reused for each entry, so each is checked while it is the one
            // shown.
            QCOMPARE(cutIn(SharedMessageBoxWin().get()), QString());
        }
        // Presses btn1 on the last box shown before the update-information window is opened.
        findWidget<QPushButton>(SharedMessageBoxWin().get(), "btn1")->click();

        // The update-information window.
        std::shared_ptr<KXUpdateInfoWndCtrWin> info = KXUpdateInfoWndCtrWin::SharedOrMake();
        // A fake build with version 4.6.0 and HTML release notes fills the window.
        info->Show(FakeBuildVersion::Make("4.6.0", "<p>Faster scans</p>"), {});
        QCOMPARE(info->windowTitle(), title);
        QCOMPARE(findWidget<QPushButton>(info.get(), "pushButtonInstall")->text(), install);
        QCOMPARE(cutIn(info.get()), QString());
        info->close();
        info.reset();
        // No event loop runs between rows, so deleteLater requests are carried out here instead of
        // piling up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TESSARO_TEST_MAIN(TestStellixTranslations)
#include "tst_StellixTranslations.moc"
