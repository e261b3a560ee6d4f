#include "AppGlobals.h"
#include "CustomProgressDialog.h"
#include "DeleteFailures.h"
#include "FakeBuildVersion.h"
#include "FindWidget.h"
#include "KXProgressCtr.h"
#include "KXProgressCtrWin.h"
#include "KXUpdateInfoWndCtrWin.h"
#include "LKPreferencesDialog.h"
#include "LanguageTable.h"
#include "LeftAsides.h"
#include "MainWindow.h"
#include "ResultForm.h"
#include "ResultWindowProbe.h"
#include "SelectedTotals.h"
#include "SystemErrorText.h"
#include "TDialogs.h"
#include "TFileData.h"
#include "TFileDeleter.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestMain.h"
#include "WindowTexts.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

using namespace Kolvex;

// A user who switches from any language to any other walks every window, Qt's own boxes and file
// dialog among them: no text may stay in English or in the language left, and none may be cut
// off. The walk of the window as started in English is the reference: a text is untranslated
// when the same place shows the same words in both.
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
    Walk english;
    // The first walk in each language, with the language it was switched from: every later
    // switch into it must show the same words, or some text kept the language it came from.
    QMap<QString, QPair<QString, Texts>> firstArrival;

    // By setting value, English first.
    static QStringList languageNames()
    {
        QStringList names;
        for (int language = 1; LanguageTable::isKnown(language); ++language)
            names << LanguageTable::forLanguage(language).displayName;
        return names;
    }

    bool switchTo(const QString& name)
    {
        for (QAction* action : window->findChild<QMenu*>("sysMenu")->actions())
            if (action->menu())
                for (QAction* entry : action->menu()->actions())
                    if (entry->text() == name) {
                        entry->trigger();
                        return true;
                    }
        return false;
    }

    static void look(Walk& walk, const QString& where, QWidget* shown)
    {
        const Texts texts = WindowTexts::collect(shown);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            walk.texts.insert(where + QLatin1Char('/') + it.key(), it.value());
        for (const QString& cut : WindowTexts::cutOff(shown))
            walk.cutOff << where + QStringLiteral(": ") + cut;
    }

    // Qt's own file dialog, as the program asks for a folder where the desktop offers none of its
    // own: its words, and the type it gives a folder.
    void lookAtFileDialog(Walk& walk)
    {
        const std::unique_ptr<QFileDialog> shown = TDialogs::folderDialog(
            nullptr, QString(), tree.path(""), QFileDialog::DontUseNativeDialog);
        QFileDialog& dialog = *shown;
        dialog.show();
        auto* files = dialog.findChild<QFileSystemModel*>();
        const QModelIndex folder = files->index(tree.path("d1"), 2);
        if (!QTest::qWaitFor([&] { return !folder.data().toString().isEmpty(); }, 5000))
            walk.cutOff << QStringLiteral("file dialog: the folder's type did not come");
        walk.texts.insert(QStringLiteral("file dialog/type of a folder"), folder.data().toString());
        // The places beside the list and a folder's type are whole too, once the folder is read.
        auto* list = dialog.findChild<QTreeView*>("treeView");
        const auto typeFits = [&] {
            return static_cast<QAbstractItemView*>(list)->sizeHintForIndex(folder).width() <=
                   list->header()->sectionSize(folder.column());
        };
        if (!QTest::qWaitFor(typeFits, 5000))
            walk.cutOff << QStringLiteral("file dialog: the type %1 (has %2)")
                               .arg(folder.data().toString())
                               .arg(list->header()->sectionSize(folder.column()));
        auto* places = dialog.findChild<QListView*>("sidebar");
        for (int row = 0; row < places->model()->rowCount(); ++row) {
            const QModelIndex place = places->model()->index(row, 0);
            if (places->sizeHintForIndex(place).width() > places->viewport()->width())
                walk.cutOff << QStringLiteral("file dialog: the place %1 (needs %2, has %3)")
                                   .arg(place.data().toString())
                                   .arg(places->sizeHintForIndex(place).width())
                                   .arg(places->viewport()->width());
        }
        // The folder path and the file names are the user's, not the program's words.
        const Texts texts = WindowTexts::collect(&dialog);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            if (!it.key().startsWith(QLatin1String("lookInCombo")))
                walk.texts.insert(QStringLiteral("file dialog/") + it.key(), it.value());
        for (const QString& cut : WindowTexts::cutOff(&dialog))
            walk.cutOff << QStringLiteral("file dialog: ") + cut;
    }

    // As a scan that found nothing leaves it.
    void leaveNothingFound()
    {
        window->setPageState(MainWindow::StateScanning);
        window->setResultsButtonMode(MainWindow::ModeScan);
        window->setPageState(MainWindow::StateFinished);
        window->setResultsButtonMode(MainWindow::ModeNoResults);
    }

    // What the start tells of files left aside: files that could not be put back, each kind of
    // record that was not acted on in a box of its own, so that each says its own words, and a
    // record with the files it names.
    static QList<LeftAsides::Left> everyKindLeftAside()
    {
        using Why = AsideJournal::Untaken::Why;
        const QByteArray journal = "/home/me/.config/journal-abcdefABCDEF";
        QList<LeftAsides::Left> kinds{{{{QStringLiteral("/home/me/Pictures/beach.jpg"),
                                         QStringLiteral("/home/me/Pictures/.tessaro-removing-x-b"),
                                         SystemErrorText::reason(EROFS)}},
                                       {}}};
        for (const Why why : {Why::AnotherUsers, Why::Link, Why::Unreadable, Why::NotAFile,
                              Why::TooLong, Why::NotTakenOver, Why::NoLine})
            kinds.append({{}, {{journal, "abcdefABCDEF", why, EACCES, {}}}});
        kinds.append({{}, {{"/home/me/.config", {}, Why::Unreadable, EIO, {}}}});
        kinds.append({{},
                      {{journal,
                        "abcdefABCDEF",
                        Why::NotTakenOver,
                        ENOSPC,
                        {{"/home/me/Pictures", "sunset.jpg",
                          ".tessaro-removing-abcdefABCDEF-12345678-sunset.jpg"}},
                        150}}});
        return kinds;
    }

    // Every window in the language now chosen, each in the state that shows most of its texts;
    // first the main window as it was when the language changed.
    Walk walkAll()
    {
        Walk walk;
        look(walk, QStringLiteral("main as left"), window);
        window->setPageState(MainWindow::StateIdle);
        window->updatePathCount();
        look(walk, QStringLiteral("main"), window);
        window->setPageState(MainWindow::StateScanning);
        window->setResultsButtonMode(MainWindow::ModeScan);
        look(walk, QStringLiteral("main scanning"), window);
        window->setPageState(MainWindow::StateFinished);
        window->setResultsButtonMode(MainWindow::ModeShowResults);
        look(walk, QStringLiteral("main finished"), window);
        window->setResultsButtonMode(MainWindow::ModeNoResults);
        look(walk, QStringLiteral("main nothing found"), window);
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
                groups->selectionModel()->setCurrentIndex(groups->model()->index(0, 0),
                                                          QItemSelectionModel::ClearAndSelect);
                look(walk, QStringLiteral("results"), &results);
                // While the size the selection frees is not known, a sentence of its own says so.
                emit results.findChild<SelectedTotals*>()->bytesUnknown(1);
                look(walk, QStringLiteral("results, freed size not known"), &results);
                if (ResultWindowProbe::images(results)->rowCount() == 0)
                    walk.cutOff << QStringLiteral("results: the group's files did not show");
                findWidget<QPushButton>(&results, "btn_right_list")->click();
                for (const QString& cut : WindowTexts::paintedCutOff(&results))
                    walk.cutOff << QStringLiteral("results in detail: ") + cut;
            } else {
                walk.cutOff << QStringLiteral("results: the groups did not load");
            }
        }

        {
            CustomProgressDialog deleting;
            look(walk, QStringLiteral("deletion progress"), &deleting);
        }

        // Qt's own boxes, with every button the program asks them for.
        {
            QMessageBox question(QMessageBox::Question, QStringLiteral("Tessaro"),
                                 QStringLiteral("Tessaro"),
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            look(walk, QStringLiteral("question"), &question);
            QMessageBox failure(QMessageBox::Warning, QStringLiteral("Tessaro"),
                                QStringLiteral("Tessaro"), QMessageBox::Ok);
            look(walk, QStringLiteral("failure"), &failure);
            // What a deletion left in place, with the reasons only a failed removal or lock
            // gives, one box for each so that each is looked at whole.
            const QStringList reasons{
                ResultForm::deleteErrorText(
                    TFileDeleter::Changed, EROFS,
                    QStringLiteral("/home/me/Pictures/.tessaro-removing-x-b")),
                QCoreApplication::translate("DeletionCheck", "%1 could not be opened (%2)")
                    .arg(QStringLiteral("/home/me/Pictures/beach.jpg"),
                         SystemErrorText::reason(EACCES))};
            int failures = 0;
            for (const QString& reason : reasons) {
                DeleteFailures left;
                left.add(QStringLiteral("/home/me/Pictures/beach.jpg"), reason);
                QMessageBox failed(QMessageBox::Warning,
                                   QCoreApplication::translate("ResultForm", "Delete Failed"),
                                   left.text(1), QMessageBox::Ok);
                look(walk, QStringLiteral("deletion failed %1").arg(++failures), &failed);
            }
            int shown = 0;
            for (const LeftAsides::Left& kind : everyKindLeftAside()) {
                QMessageBox notPutBack(QMessageBox::Warning, LeftAsides::title(),
                                       LeftAsides::text(kind), QMessageBox::Ok);
                look(walk, QStringLiteral("files not put back %1").arg(++shown), &notPutBack);
            }
        }
        lookAtFileDialog(walk);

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

    // Figures and accounts, and the texts listed as reading the same in English and in the
    // language (scripts/same-as-english.txt, which the catalogue check reads too).
    static bool keptAsIs(const QString& language, const QString& text)
    {
        static const QRegularExpression figures(QStringLiteral(R"(^[\d\s.,:%<>/()KMGTB-]*$)"));
        if (figures.match(text).hasMatch() || text.contains(QLatin1Char('@')))
            return true;
        static const QMultiHash<QString, QString> same = [] {
            QMultiHash<QString, QString> languages;
            QFile file(QFINDTESTDATA("../scripts/same-as-english.txt"));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                qFatal("The list of texts that read the same as English is missing");
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).chopped(1);
                const QStringList fields = line.split(QLatin1Char('\t'));
                if (line.startsWith(QLatin1Char('#')) || fields.size() != 2)
                    continue;
                for (const QString& each : fields[0].split(QLatin1Char(' ')))
                    languages.insert(fields[1], each);
            }
            return languages;
        }();
        const QList<QString> where = same.values(text);
        return where.contains(QStringLiteral("*")) || where.contains(language);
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

        // A signed-in account puts its caption into the add menu.
        QVERIFY(QDir().mkpath(appDataFolder() + "/account"));
        QFile account(appDataFolder() + "/account/someone@example.com_7");
        QVERIFY(account.open(QIODevice::WriteOnly));
        account.close();

        loadTranslations(LanguageTable::english);
        QApplication::installTranslator(&appTranslator);
        QApplication::installTranslator(&qtTranslator);
        window = new MainWindow({QStringLiteral("tessaro")});
        window->setResultWindowFactory([](const QString&, int) { return new QWidget; });
        window->show();
        window->addPath(tree.path("p1"));
        leaveNothingFound();
        english = walkAll();
        firstArrival.insert(languageNames().first(), {QStringLiteral("the start"), english.texts});
    }

    void cleanupTestCase()
    {
        delete window;
        TFileData::instance()->clear();
    }

    // Every switch from one language to another, in an order that ends each where the next
    // starts, so one main window (one per run: it owns the preferences) serves them all: a round
    // of steps of 1 to 6 places around the seven languages leads from English back to English.
    void everyTextTranslatedAndWhole_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QStringList names = languageNames();
        const auto tag = [](const QString& name) {
            return LanguageTable::forDisplayName(name).qtFile.mid(3, 2); // "qt_fr.qm"
        };
        QTest::newRow("en as started") << names.first() << names.first();
        const int count = int(names.size());
        for (int step = 1; step < count; ++step)
            for (int k = 0; k < count; ++k) {
                const QString from = names.at(k * step % count);
                const QString to = names.at((k + 1) * step % count);
                QTest::addRow("%s to %s", qPrintable(tag(from)), qPrintable(tag(to))) << from << to;
            }
    }

    void everyTextTranslatedAndWhole()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        if (from != to) {
            QVERIFY(switchTo(from)); // already there when the rows run in order
            leaveNothingFound();
            QVERIFY(switchTo(to));
        }
        const Walk walk = from == to ? english : walkAll();
        const QString code = LanguageTable::forDisplayName(to).qtFile.mid(3, 2);
        QStringList faults;
        for (auto it = english.texts.cbegin(); it != english.texts.cend(); ++it) {
            if (!walk.texts.contains(it.key()))
                faults << QStringLiteral("missing ") + it.key();
            else if (code != QLatin1String("en") && walk.texts.value(it.key()) == it.value() &&
                     !keptAsIs(code, it.value()))
                faults << QStringLiteral("untranslated ") + it.key() + QStringLiteral(": ") +
                              it.value();
        }
        for (auto it = walk.texts.cbegin(); it != walk.texts.cend(); ++it)
            if (!english.texts.contains(it.key()))
                faults << QStringLiteral("not in English ") + it.key();
        for (const QString& cut : walk.cutOff)
            faults << QStringLiteral("cut ") + cut;
        if (!firstArrival.contains(to))
            firstArrival.insert(to, {from, walk.texts});
        const auto& [earlierFrom, earlier] = firstArrival.value(to);
        for (auto it = walk.texts.cbegin(); it != walk.texts.cend(); ++it)
            if (earlier.contains(it.key()) && earlier.value(it.key()) != it.value())
                faults << QStringLiteral("kept from %1: %2: %3 (from %4: %5)")
                              .arg(from, it.key(), it.value(), earlierFrom,
                                   earlier.value(it.key()));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

TESSARO_TEST_MAIN(TestEveryWindowTranslated)
#include "tst_EveryWindowTranslated.moc"
