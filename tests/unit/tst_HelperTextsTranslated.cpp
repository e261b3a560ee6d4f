/*
 * Checks that texts built by helper functions rather than by tr() at the call site come out in
 * German once the app translator is installed: cloud notes and refusals, reasons a file was kept,
 * reports on files left under hidden names, and system error phrases. initTestCase loads and
 * installs the translator before any data function runs, so every helper called while building
 * rows already translates. Each row pairs a helper's output with the exact German sentence, and
 * the test functions compare them.
 */
#include "AppGlobals.h"
#include "CloudSources.h"
#include "CopyLocks.h"
#include "DeletionCheck.h"
#include "LeftAsides.h"
#include "ResultForm.h"
#include "SystemErrorText.h"
#include "TFileData.h"
#include "TFileDeleter.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestMain.h"

#include <cerrno>

// Texts that reach the screen through a helper rather than tr() where they stand: the cloud notes
// and refusals, and the reason a copy was kept that the "Delete Failed" box shows. In German none
// may stay English.
class TestHelperTextsTranslated : public QObject
{
    Q_OBJECT
private:
    TempTree tree;

private slots:
    void initTestCase()
    {
        // The translator is loaded before it is installed; QtTest runs initTestCase ahead of the
        // data functions, which call the helpers, so those calls already see it.
        loadTranslations(5);
        QCoreApplication::installTranslator(&appTranslator);
    }

    // Removes the translator installed in initTestCase so it stays no longer than this test
    // object.
    void cleanupTestCase() { QCoreApplication::removeTranslator(&appTranslator); }

    void shownInTheLanguage_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("german");
        // QList::value returns an empty note for a missing index, so a note the helper leaves out
        // fails the comparison instead of reading past the end. The counts in the texts are the 2
        // and 3 passed here.
        const QList<CloudSources::Note> notes = CloudSources::endOfScanNotes(true, 2, 0, 3);
        QTest::newRow("note title") << notes.value(0).title << "Hinweis";
        QTest::newRow("note with a count")
            << notes.value(1).text
            << "Einige Cloud-Ordner konnten nicht gelesen werden (2). Die Ergebnisse umfassen "
               "nur die übrigen Ordner.";
        QTest::newRow("note of folders listed in part")
            << notes.value(2).text
            << "Einige Cloud-Ordner wurden nur teilweise gelesen (3): Der Cloud-Dienst hat "
               "Seiten oder Einträge gesendet, die sich nicht lesen ließen. Die Ergebnisse "
               "umfassen die gelesenen Dateien.";
        // With NoTrash the sentence names no system reason, so the EACCES given does not appear in
        // the text.
        QTest::newRow("kept: no trash on the drive")
            << ResultForm::deleteErrorText(TFileDeleter::NoTrash, EACCES)
            << "Das Laufwerk hat keinen Papierkorb, den dieses Programm verwenden darf.";
        QTest::newRow("refusal")
            << CloudSources::refusal({"/home/a"}, false, {}, "me", "me")
            << "Nach dem Hinzufügen lokaler Ordner können keine Cloud-Konten mehr hinzugefügt "
               "werden.";
        // Kept reasons and system reasons are lowercase fragments; the two rows below show the
        // EROFS phrase placed after a colon inside a full sentence.
        QTest::newRow("kept: another copy works on it")
            << CopyLocks::busyText()
            << "ein anderes Programm arbeitet an dieser Datei oder ihrer Kopie";
        // Failed and Changed share the hidden-name ending and the EROFS phrase and differ only in
        // their opening clause.
        QTest::newRow("failed, kept under a hidden name")
            << ResultForm::deleteErrorText(TFileDeleter::Failed, EROFS, "/m/.tessaro-removing-x")
            << "Das Löschen ist fehlgeschlagen: das Dateisystem ist schreibgeschützt. Sie liegt "
               "unter einem verborgenen Namen, /m/.tessaro-removing-x, bis das Programm sie "
               "zurücklegt.";
        QTest::newRow("changed, kept under a hidden name")
            << ResultForm::deleteErrorText(TFileDeleter::Changed, EROFS, "/m/.tessaro-removing-x")
            << "Sie hat sich nach dem Vergleich geändert und konnte ihren Namen nicht "
               "zurückerhalten: das Dateisystem ist schreibgeschützt. Sie liegt unter einem "
               "verborgenen Namen, /m/.tessaro-removing-x, bis das Programm sie zurücklegt.";
        // A FIFO in the temporary tree makes holdGoing fail to open it; the reason part is taken
        // from SystemErrorText itself, so this row checks only the sentence around it.
        const QString pipe = tree.fifo("pipe");
        QTest::newRow("kept: cannot be locked")
            << CopyLocks().holdGoing(pipe)
            << pipe + " konnte nicht geöffnet werden (" + SystemErrorText::reason(EINVAL) + ")";
        // Each entry of the first list holds the original path, the hidden path and a third field
        // that appears in parentheses after the listing; the second list is empty here.
        QTest::newRow("not given back")
            << LeftAsides::text({{{"/d/a.txt", "/d/.tessaro-removing-x", "r"}}, {}})
            << "Diese Datei war im Begriff, entfernt zu werden, als das Programm endete oder ihr "
               "Laufwerk getrennt wurde, und konnte noch nicht unter ihrem Namen zurückgelegt "
               "werden. Sie ist weiterhin vorhanden, unter einem verborgenen Namen; das Programm "
               "versucht es beim nächsten Start und vor dem nächsten Löschen erneut.\n\n/d/a.txt\n"
               "liegt unter /d/.tessaro-removing-x (r)";
        using Why = AsideJournal::Untaken::Why;
        // The entry splits into folder, name and hidden name; the text joins the folder with each
        // name into /d/a.txt and /d/.tessaro-removing-x-1-a.txt, as listed shows.
        const QList<AsideJournal::Record> named{{"/d", "a.txt", ".tessaro-removing-x-1-a.txt"}};
        // Wraps one untaken record of /c/journal-x, with the given reason and an error number
        // defaulting to 0, around the named entry; the hidden-name prefix each text names,
        // .tessaro-removing-x-, ends in the record's second field x.
        const auto record = [&named](Why why, int error = 0) {
            return LeftAsides::text({{}, {{"/c/journal-x", "x", why, error, named}}});
        };
        const QString listed = "\n\n/d/a.txt\nliegt unter /d/.tessaro-removing-x-1-a.txt";
        QTest::newRow("record of another user's")
            << record(Why::AnotherUsers)
            << "Die Aufzeichnung /c/journal-x, die Dateien auflistet, die im Begriff waren, "
               "entfernt zu werden, gehört einem anderen Benutzer (etwa weil das Programm mit sudo "
               "lief); das Programm handelt daher nicht danach. Jede darin genannte Datei bleibt "
               "unter einem verborgenen Namen, der mit .tessaro-removing-x- beginnt, bis das "
               "Programm wieder als dieser Benutzer läuft." +
                   listed;
        QTest::newRow("record that is a link")
            << record(Why::Link)
            << "Die Aufzeichnung /c/journal-x, die Dateien auflistet, die im Begriff waren, "
               "entfernt zu werden, ist ein symbolischer Link; das Programm handelt daher nicht "
               "danach. Jede darin genannte Datei bleibt unter einem verborgenen Namen, der mit "
               ".tessaro-removing-x- beginnt, bis sie von Hand umbenannt wird." +
                   listed;
        // Four reasons share this sentence and differ only in the parenthesised part: Unreadable
        // with EACCES takes the system phrase, while NotAFile, TooLong and NoLine pass no error
        // and get phrases of their own.
        const QString unread = "Die Aufzeichnung /c/journal-x, die Dateien auflistet, die im "
                               "Begriff waren, entfernt zu werden, konnte nicht gelesen werden "
                               "(%1); das Programm handelt daher nicht danach. Jede darin genannte "
                               "Datei liegt unter einem verborgenen Namen, der mit "
                               ".tessaro-removing-x- beginnt." +
                               listed;
        QTest::newRow("record unreadable")
            << record(Why::Unreadable, EACCES) << unread.arg("Zugriff verweigert");
        QTest::newRow("record no file")
            << record(Why::NotAFile) << unread.arg("sie ist keine normale Datei");
        QTest::newRow("record too long")
            << record(Why::TooLong) << unread.arg("sie ist größer als 16 MB");
        QTest::newRow("record with no line that can be read")
            << record(Why::NoLine) << unread.arg("keine ihrer Zeilen ist lesbar");
        // A record with no name and no entries reports the folder itself and lists nothing.
        QTest::newRow("folder of records unreadable")
            << LeftAsides::text({{}, {{"/c", {}, Why::Unreadable, EACCES, {}}}})
            << "Der Ordner /c, der die Aufzeichnungen über Dateien enthält, die im Begriff waren, "
               "entfernt zu werden, konnte nicht gelesen werden (Zugriff verweigert); daher wurde "
               "keine unter einem verborgenen Namen verbliebene Datei zurückgelegt.";
        // Here the error number is explained in parentheses, and unlike the other records the text
        // promises a retry at the next start and before the next deletion.
        QTest::newRow("record not taken over")
            << record(Why::NotTakenOver, EROFS)
            << "Die Aufzeichnung /c/journal-x, die Dateien auflistet, die im Begriff waren, "
               "entfernt zu werden, konnte nicht verarbeitet werden (das Dateisystem ist "
               "schreibgeschützt), daher wurde noch nichts davon zurückgelegt; das Programm "
               "versucht es beim nächsten Start und vor dem nächsten Löschen erneut. Jede darin "
               "genannte Datei bleibt bis dahin unter einem verborgenen Namen, der mit "
               ".tessaro-removing-x- beginnt." +
                   listed;
        // The sixth field, 150, adds a closing sentence about entries not looked for; section
        // keeps everything from the second paragraph on, dropping the Link opening already checked
        // above.
        QTest::newRow("record with records not looked for")
            << LeftAsides::text({{}, {{"/c/journal-x", "x", Why::Link, 0, named, 150}}})
                   .section(QStringLiteral("\n\n"), 1)
            << "/d/a.txt\nliegt unter /d/.tessaro-removing-x-1-a.txt\n\n150 weitere darin "
               "genannte Dateien wurden nicht gesucht.";
        // No file is ever written at this path, so the check reports it gone.
        QTest::newRow("kept: gone")
            << DeletionCheck::reasonToKeep("k", tree.path("gone.txt"), {}, {}, {})
            << "die Datei ist nicht mehr vorhanden";
        // Two text documents that a project calls similar pictures.
        const QString text = tree.file("notes.txt", "minutes"), copy = tree.file("copy.txt", "min");
        const QStringList entries{text + "_simlar_90", copy + "_simlar_90"};
        // The entries carry a suffix after each path while the file arguments below are bare
        // paths; both files hold plain text, so the reason given is that the file cannot be read
        // as a picture.
        TFileData::instance()->setGroup("t", entries, entries);
        QTest::newRow("kept: no picture")
            << DeletionCheck::reasonToKeep("t", text, entries, {text}, {text})
            << "sie lässt sich nicht als Bild lesen und daher mit keinem Bild vergleichen, das "
               "bleibt";
    }

    void shownInTheLanguage()
    {
        QFETCH(QString, shown);
        QFETCH(QString, german);
        QCOMPARE(shown, german);
    }

    // Why a file step failed, by the system's error number: the common ones each in words of
    // their own, any other in a general sentence that names it.
    void systemErrorsInTheLanguage_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("german");
        // EPERM shares EACCES's phrase, and ENOTCONN, ECONNABORTED and ENODEV share one too, so a
        // row for each number guards every mapping separately.
        QTest::newRow("gone") << ENOENT << "die Datei oder der Ordner ist nicht mehr vorhanden";
        QTest::newRow("no access") << EACCES << "Zugriff verweigert";
        QTest::newRow("not allowed") << EPERM << "Zugriff verweigert";
        QTest::newRow("busy") << EBUSY << "die Datei oder der Ordner wird gerade verwendet";
        QTest::newRow("read-only") << EROFS << "das Dateisystem ist schreibgeschützt";
        QTest::newRow("full") << ENOSPC << "auf dem Datenträger ist kein Platz mehr frei";
        QTest::newRow("other file system")
            << EXDEV << "ein Verschieben in ein anderes Dateisystem ist nicht möglich";
        QTest::newRow("folder") << EISDIR << "es ist ein Ordner, keine Datei";
        QTest::newRow("not a folder") << ENOTDIR << "ein Teil des Pfads ist kein Ordner";
        QTest::newRow("not empty") << ENOTEMPTY << "der Ordner ist nicht leer";
        QTest::newRow("input/output")
            << EIO << "der Datenträger konnte nicht gelesen oder beschrieben werden";
        QTest::newRow("link")
            << ELOOP << "es ist ein symbolischer Link, oder der Pfad enthält zu viele Links";
        QTest::newRow("too long") << ENAMETOOLONG << "der Name oder der Pfad ist zu lang";
        QTest::newRow("not connected") << ENOTCONN << "das Laufwerk ist nicht mehr verbunden";
        QTest::newRow("aborted") << ECONNABORTED << "das Laufwerk ist nicht mehr verbunden";
        QTest::newRow("no device") << ENODEV << "das Laufwerk ist nicht mehr verbunden";
        // EOPNOTSUPP has no phrase of its own and gets the general sentence with its symbolic
        // name; 4095 gets no name there, so its digits are shown instead.
        QTest::newRow("other, named")
            << EOPNOTSUPP << "das System hat einen unerwarteten Fehler gemeldet (EOPNOTSUPP)";
        QTest::newRow("other, unnamed")
            << 4095 << "das System hat einen unerwarteten Fehler gemeldet (4095)";
    }

    void systemErrorsInTheLanguage()
    {
        QFETCH(int, error);
        QFETCH(QString, german);
        QCOMPARE(SystemErrorText::reason(error), german);
    }
};

TESSARO_TEST_MAIN(TestHelperTextsTranslated)
#include "tst_HelperTextsTranslated.moc"
