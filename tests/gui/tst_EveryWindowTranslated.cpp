#include "AppGlobals.h"
#include "CustomProgressDialog.h"
#include "FakeBuildVersion.h"
#include "FindWidget.h"
#include "KXProgressCtr.h"
#include "KXProgressCtrWin.h"
#include "KXUpdateInfoWndCtrWin.h"
#include "LKPreferencesDialog.h"
#include "MainWindow.h"
#include "ResultForm.h"
#include "ResultWindowProbe.h"
#include "TFileData.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestMain.h"
#include "WindowTexts.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

using namespace Kolvex;

// A user who switches language walks every window: no text may stay in English, and none may be
// cut off. The English walk is the reference: a text is untranslated when the same place shows
// the same words in both.
class TestEveryWindowTranslated : public QObject
{
    Q_OBJECT
private:
    TempTree tree;
    MainWindow* window = nullptr;

    using Texts = QMap<QString, QString>;
    struct Walk
    {
        Texts texts;
        QStringList cutOff;
    };

    void switchTo(const QString& name)
    {
        QMenu* languages = nullptr;
        for (QAction* action : window->findChild<QMenu*>("sysMenu")->actions())
            if (action->menu())
                languages = action->menu();
        QVERIFY(languages);
        for (QAction* action : languages->actions())
            if (action->text() == name) {
                action->trigger();
                return;
            }
        QFAIL(qPrintable("no language entry " + name));
    }

    static void look(Walk& walk, const QString& where, QWidget* shown)
    {
        const Texts texts = WindowTexts::collect(shown);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            walk.texts.insert(where + QLatin1Char('/') + it.key(), it.value());
        for (const QString& cut : WindowTexts::cutOff(shown))
            walk.cutOff << where + QStringLiteral(": ") + cut;
    }

    // Every window in the language now chosen, each in the state that shows most of its texts.
    Walk walkAll()
    {
        Walk walk;
        window->setPageState(MainWindow::StateIdle);
        window->updatePathCount();
        look(walk, QStringLiteral("main"), window);
        window->setPageState(MainWindow::StateFinished);
        window->setResultsButtonMode(MainWindow::ModeShowResults);
        look(walk, QStringLiteral("main finished"), window);
        window->setPageState(MainWindow::StateIdle);
        window->updatePathCount();

        findWidget<QPushButton>(window, "btn_set")->click();
        LKPreferencesDialog* settings = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<LKPreferencesDialog*>(top);
                dialog && dialog->isVisible())
                settings = dialog;
        if (settings) {
            look(walk, QStringLiteral("settings"), settings);
            settings->close();
        } else {
            walk.cutOff << QStringLiteral("settings: the window did not open");
        }

        {
            ResultForm results(QString(), 20);
            results.resize(results.sizeHint()); // as the main window first opens it
            results.show();
            if (ResultWindowProbe::waitLoaded(results)) {
                auto* groups = findWidget<TImageListView>(&results, "listView");
                groups->setCurrentIndex(groups->model()->index(0, 0));
                look(walk, QStringLiteral("results"), &results);
            } else {
                walk.cutOff << QStringLiteral("results: the groups did not load");
            }
        }

        {
            CustomProgressDialog deleting;
            look(walk, QStringLiteral("deletion progress"), &deleting);
        }

        const std::string title =
            QCoreApplication::translate("QObject", "Software Update").toStdString();
        std::shared_ptr<KXProgressCtr> progress = SharedProgressCtr();
        progress->SetTitle(title);
        progress->SetText(
            QCoreApplication::translate("QObject", "Checking for updates...").toStdString());
        progress->SetDeterminate(false);
        progress->Show();
        look(walk, QStringLiteral("update progress"), KXProgressCtrWin::Shared().get());
        progress->Close();
        progress.reset();

        std::shared_ptr<KXUpdateInfoWndCtrWin> info = KXUpdateInfoWndCtrWin::SharedOrMake();
        info->Show(FakeBuildVersion::Make("4.6.0", "<p>Faster scans</p>"), {});
        look(walk, QStringLiteral("update"), info.get());
        info->close();
        info.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return walk;
    }

    // The add button paints a plus sign or its own words, never its button text.
    // Words the same in English and in the language, names and figures, and the texts that stay
    // English everywhere: language and service names, sample texts and a file name the program
    // fills in before anyone sees them.
    static bool keptAsIs(const QString& language, const QString& text)
    {
        static const QRegularExpression figures(QStringLiteral(R"(^[\d\s.,:%<>/()KMGTB-]*$)"));
        if (figures.match(text).hasMatch())
            return true;
        static const QStringList everywhere = {"Tessaro",
                                               "OK",
                                               "OneDrive",
                                               "Dropbox",
                                               "English",
                                               "Français",
                                               "Português",
                                               "Italiano",
                                               "Deutsch",
                                               "Español",
                                               "日本語",
                                               "Form",
                                               "TextLabel",
                                               "Title",
                                               "Content",
                                               "KXMessageBoxWinCtr",
                                               "KXProgressCtrWin",
                                               "KXUpdateInfoWndCtrWin",
                                               "KB",
                                               "MB"};
        static const QMap<QString, QStringList> same = {
            {"de", {"Name", "Video", "Pause"}},
            {"fr", {"Document", "Image", "Type", "Pause"}},
            {"it", {"Video", "Account"}},
            {"es", {"General"}},
            {"pt", {}},
            {"ja", {}},
        };
        return everywhere.contains(text) || same.value(language).contains(text);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tree.isValid());
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(Qt::red);
        tree.folder("p1");
        tree.folder("p2");
        const QString photoA = tree.path("p1/sunset.png");
        const QString photoB = tree.path("p2/sunset.png");
        QVERIFY(red.save(photoA));
        QVERIFY(QFile::copy(photoA, photoB));
        const QString docA = tree.fileOfSize("d1/report.pdf", 1000);
        const QString docB = tree.fileOfSize("d2/report.pdf", 1000);
        TFileData* store = TFileData::instance();
        store->clear();
        store->addGroup(md5HexUpper(photoA), {photoA, photoB});
        store->setSelected(md5HexUpper(photoA), {photoB});
        store->addGroup(md5HexUpper(docA), {docA, docB});
        store->setSelected(md5HexUpper(docA), {docB});

        loadTranslations(1);
        QApplication::installTranslator(&appTranslator);
        QApplication::installTranslator(&qtTranslator);
        window = new MainWindow({QStringLiteral("tessaro")});
        window->setResultWindowFactory([](const QString&, int) { return new QWidget; });
        window->show();
        window->addPath(tree.path("p1"));
    }

    void cleanupTestCase()
    {
        delete window;
        TFileData::instance()->clear();
    }

    void everyTextTranslatedAndWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("English") << "English"
                                 << "en";
        QTest::newRow("German") << "Deutsch"
                                << "de";
        QTest::newRow("Spanish") << "Español"
                                 << "es";
        QTest::newRow("French") << "Français"
                                << "fr";
        QTest::newRow("Italian") << "Italiano"
                                 << "it";
        QTest::newRow("Portuguese") << "Português"
                                    << "pt";
        QTest::newRow("Japanese") << "日本語"
                                  << "ja";
    }

    void everyTextTranslatedAndWhole()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        switchTo(QStringLiteral("English"));
        const Walk english = walkAll();
        switchTo(name);
        const Walk walk = walkAll();
        QCOMPARE(walk.texts.keys(), english.texts.keys());

        QStringList untranslated;
        if (code != QLatin1String("en"))
            for (auto it = walk.texts.cbegin(); it != walk.texts.cend(); ++it)
                if (it.value() == english.texts.value(it.key()) && !keptAsIs(code, it.value()) &&
                    !it.key().contains(QLatin1String("/btnAdd#")))
                    untranslated << it.key() + QStringLiteral(": ") + it.value();
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
        QVERIFY2(walk.cutOff.isEmpty(), qPrintable(walk.cutOff.join(QLatin1Char('\n'))));
        switchTo(QStringLiteral("English"));
    }
};

TESSARO_TEST_MAIN(TestEveryWindowTranslated)
#include "tst_EveryWindowTranslated.moc"
