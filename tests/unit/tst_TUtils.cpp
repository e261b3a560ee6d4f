/*
 * Table-driven tests for TUtils helpers: path containment, formatting of sizes, counts and dates
 * in several languages, two-decimal truncation, file categories by suffix, the similar-entry
 * marker, control-character escaping, MD5 text, localized links, translation loading with its
 * resource pictures, folder walks and statistics, running commands without a shell, and picking a
 * fallback folder on another drive. Tests that switch language load English (language 1) and the C
 * locale again, because the translators and the default QLocale are global and would leak into
 * later tests. File-system checks run in TempTree folders.
 */
#include "AppGlobals.h"
#include "TConstants.h"
#include "TUtils.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>

class TestUtils : public QObject
{
    Q_OBJECT
private slots:
    void pathIsSameOrInside_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("inside");
        QTest::newRow("itself") << "/a/b"
                                << "/a/b" << true;
        QTest::newRow("below") << "/a/b/c.jpg"
                               << "/a/b" << true;
        // A trailing slash on the folder still counts as a match.
        QTest::newRow("folder with slash") << "/a/b/c"
                                           << "/a/b/" << true;
        QTest::newRow("root holds all") << "/a"
                                        << "/" << true;
        // A plain string-prefix test would accept "/a/bc" for "/a/b"; the row expects false, so a
        // path separator must follow the folder.
        QTest::newRow("shared prefix only") << "/a/bc"
                                            << "/a/b" << false;
        QTest::newRow("parent") << "/a"
                                << "/a/b" << false;
    }

    void pathIsSameOrInside()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(bool, inside);
        QCOMPARE(::pathIsSameOrInside(path, folder), inside);
    }

    void formatSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 B";
        // Exactly 1024 stays in bytes; only values above 1024 move to the next unit, and the same
        // holds at each later boundary.
        QTest::newRow("1 KiB stays bytes") << qint64(1024) << "1024 B";
        // 1025 / 1024 = 1.0009…, cut to 1.00 and printed without trailing zeros as "1".
        QTest::newRow("just over 1 KiB") << qint64(1025) << "1 KB";
        QTest::newRow("half") << qint64(1536) << "1.5 KB";
        // 2047 / 1024 = 1.99902…, cut to 1.99 rather than rounded to 2.
        QTest::newRow("cut not rounded") << qint64(2047) << "1.99 KB";
        // 1168 / 1024 = 1.140625, so two decimals give 1.14.
        QTest::newRow("two decimals print short") << qint64(1168) << "1.14 KB";
        QTest::newRow("1 MiB stays KB") << qint64(1048576) << "1024 KB";
        QTest::newRow("just over 1 MiB") << qint64(1048577) << "1 MB";
        QTest::newRow("1 GiB stays MB") << qint64(1073741824) << "1024 MB";
        QTest::newRow("just over 1 GiB") << qint64(1073741825) << "1 GB";
        QTest::newRow("3 GiB") << qint64(3) * 1073741824 << "3 GB";
        // GB is the largest unit: 5 TiB prints as 5120 GB.
        QTest::newRow("5 TiB") << qint64(5) * 1024 * 1073741824 << "5120 GB";
    }

    void formatSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(::formatSize(bytes), text);
    }

    // Sizes and dates are written as the chosen language writes them, units included.
    void sizesAndDatesInTheChosenLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("date");
        // 4634000 / 1048576 = 4.419…, cut to 4.41 and written with the German decimal comma.
        QTest::newRow("German") << 5 << qint64(4634000) << "4,41 MB"
                                << "05.03.24 14:07";
        QTest::newRow("German, nothing") << 5 << qint64(0) << "0 B"
                                         << "05.03.24 14:07";
        QTest::newRow("French") << 2 << qint64(4634000) << "4,41 Mo"
                                << "05/03/2024 14:07";
        QTest::newRow("Portuguese") << 3 << qint64(1536) << "1,5 KB"
                                    << "05/03/24 14:07";
        QTest::newRow("Japanese") << 7 << qint64(4634000) << "4.41 MB"
                                  << "2024/03/05 14:07";
        // 5120 is printed without a thousands separator even in German.
        QTest::newRow("German, no grouping") << 5 << qint64(5) * 1024 * 1073741824 << "5120 GB"
                                             << "05.03.24 14:07";
    }
    void sizesAndDatesInTheChosenLanguage()
    {
        QFETCH(int, language);
        QFETCH(qint64, bytes);
        QFETCH(QString, size);
        QFETCH(QString, date);
        ::loadTranslations(language);
        // The program translator is installed so unit names such as the French "Mo" come from its
        // catalogue.
        QCoreApplication::installTranslator(&appTranslator);
        const QString shownSize = ::formatSize(bytes);
        const QString shownDate = ::formatDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
        // Language and locale are restored before the comparisons, because a failing QCOMPARE
        // returns at once and would otherwise leave French or German behind.
        QCoreApplication::removeTranslator(&appTranslator);
        ::loadTranslations(1);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(shownSize, size);
        QCOMPARE(shownDate, date);
    }

    void truncate2_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("cut") << 1.999 << 1.99;
        QTest::newRow("negative") << -2.345 << -2.34;
        // 2.999999 must give 2.99 and never 3.00.
        QTest::newRow("never rounds up") << 2.999999 << 2.99;
        QTest::newRow("whole") << 7.0 << 7.0;
        QTest::newRow("below one") << 0.129 << 0.12;
        // 5e12 does not fit in an int; the expected value is unchanged, so truncation must not
        // pass through an int.
        QTest::newRow("beyond int range") << 5e12 + 0.5 << 5e12 + 0.5;
    }

    void truncate2()
    {
        QFETCH(double, value);
        QFETCH(double, expected);
        // Exact: the result must be the double the two-decimal text stands for.
        QVERIFY2(::truncate2(value) == expected,
                 qPrintable(QString::number(::truncate2(value), 'g', 17)));
    }

    void formatCount_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Below 1000 counts print as they are; from 1000 they use one decimal with K, 99999 →
        // 99.999 → "100.0K" rounds rather than cuts, and from 100000 the unit is M, so 100000 →
        // "0.1M".
        QTest::newRow("0") << 1 << 0 << "0";
        QTest::newRow("999") << 1 << 999 << "999";
        QTest::newRow("1000") << 1 << 1000 << "1.0K";
        QTest::newRow("1500") << 1 << 1500 << "1.5K";
        QTest::newRow("99999") << 1 << 99999 << "100.0K";
        QTest::newRow("100000") << 1 << 100000 << "0.1M";
        QTest::newRow("2500000") << 1 << 2500000 << "2.5M";
        // German and French write the decimal with a comma.
        QTest::newRow("German 1500") << 5 << 1500 << "1,5K";
        QTest::newRow("French 2500000") << 2 << 2500000 << "2,5M";
    }

    void formatCount()
    {
        QFETCH(int, language);
        QFETCH(int, count);
        QFETCH(QString, text);
        ::loadTranslations(language);
        const QString shown = ::formatCount(count);
        ::loadTranslations(1);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(shown, text);
    }

    void categories_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("image");
        // Suffix matching ignores case.
        QTest::newRow("upper-case jpg") << "/a/b.JPG" << int(CategoryImage) << true;
        QTest::newRow("heic") << "/a/b.HEIC" << int(CategoryImage) << true;
        // gif counts as an image even though the row name says it is excluded from comparison.
        QTest::newRow("excluded from comparison, still an image")
            << "/a/b.gif" << int(CategoryImage) << true;
        QTest::newRow("document listed twice") << "/a/b.rtf" << int(CategoryDocument) << false;
        QTest::newRow("audio") << "/a/b.mp3" << int(CategoryAudio) << false;
        QTest::newRow("video") << "/a/b.MKV" << int(CategoryVideo) << false;
        // "ra" is in both the image and audio lists; the expected category is image.
        QTest::newRow("in image and audio lists") << "/a/b.ra" << int(CategoryImage) << true;
        QTest::newRow("unknown") << "/a/b.exe" << int(CategoryOther) << false;
        QTest::newRow("no suffix") << "/a/b" << int(CategoryOther) << false;
        // QFileInfo::suffix reads only the file name, so a dot in a folder name gives no suffix.
        QTest::newRow("dot in folder only") << "/a.jpg/b" << int(CategoryOther) << false;
        // Only the text after the last dot counts, so ".jpg.txt" is a document.
        QTest::newRow("last suffix counts") << "/a/b.jpg.txt" << int(CategoryDocument) << false;
    }

    void categories()
    {
        QFETCH(QString, path);
        QFETCH(int, category);
        QFETCH(bool, image);
        QCOMPARE(categoryOfSuffix(QFileInfo(path).suffix()), category);
        QCOMPARE(isImageFile(path), image);
    }

    void stripSimilarSuffix_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        // A trailing "_simlar_" followed by digits is removed.
        QTest::newRow("marked") << "C:/a.jpg_simlar_87"
                                << "C:/a.jpg";
        // The marker must be followed by a score at the very end; otherwise the entry is left as
        // it is.
        QTest::newRow("marker without score") << "C:/a_simlar.jpg"
                                              << "C:/a_simlar.jpg";
        QTest::newRow("empty score") << "/x.jpg_simlar_"
                                     << "/x.jpg_simlar_";
        QTest::newRow("score not a number") << "/x.jpg_simlar_1a"
                                            << "/x.jpg_simlar_1a";
        // Only the trailing marker is removed.
        QTest::newRow("only the last marker") << "/x_simlar_1_simlar_2"
                                              << "/x_simlar_1";
        QTest::newRow("line break in the path") << "/a\nb.jpg_simlar_5"
                                                << "/a\nb.jpg";
        // Anything after the digits, even a line break, stops the match.
        QTest::newRow("line break after the score") << "/x_simlar_5\n"
                                                    << "/x_simlar_5\n";
        QTest::newRow("plain path") << "/p/a.jpg"
                                    << "/p/a.jpg";
    }

    void stripSimilarSuffix()
    {
        QFETCH(QString, entry);
        QFETCH(QString, path);
        QCOMPARE(::stripSimilarSuffix(entry), path);
    }

    // Only what could forge a line of a box or turn text around is escaped; names in any
    // script, and their joiners and spaces, stay as they are.
    void escapeControls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Adds a row whose text must come back unchanged.
        const auto same = [](const char* row, const QString& text) {
            QTest::newRow(row) << text << text;
        };
        same("plain path", "/home/me/Pictures/2021 beach (1).jpg");
        same("Chinese", QStringLiteral("/home/me/写真/夏の海.jpg"));
        same("Arabic and Hebrew", QStringLiteral("/صور/תמונה.jpg"));
        same("Cyrillic and Greek", QStringLiteral("/Фото/Φωτογραφία.jpg"));
        same("emoji with joiner",
             QStringLiteral("/\U0001F469\u200d\U0001F469\u200d\U0001F467.jpg"));
        same("no-break and narrow spaces", QStringLiteral("/a\u00a0b\u202fc.jpg"));
        // A backslash is left single, not doubled.
        same("a backslash as it is", "/a\\nb.jpg");
        same("empty", "");
        // A raw line break could make text look like a separate line of output, so it is shown as
        // \n.
        QTest::newRow("forged line") << "/F/a.jpg\nis at /F/a.jpg (back)"
                                     << "/F/a.jpg\\nis at /F/a.jpg (back)";
        QTest::newRow("tab and carriage return") << "a\tb\rc"
                                                 << "a\\tb\\rc";
        QTest::newRow("ESC and BEL") << "a\x1b[31mb\x07"
                                     << "a\\x1b[31mb\\x07";
        // Other control characters are shown as \x with two lower-case hex digits.
        QTest::newRow("NUL and US") << QString(QChar(0)) + QChar(0x1f) << "\\x00\\x1f";
        QTest::newRow("DEL") << "a\x7f"
                             << "a\\x7f";
        // C1 controls are escaped the same way.
        QTest::newRow("C1 next line and CSI") << QStringLiteral("a\u0085b\u009b") << "a\\x85b\\x9b";
        QTest::newRow("right-to-left override")
            << QStringLiteral("/a\u202egpj.exe") << "/a\\u202egpj.exe";
        QTest::newRow("embeddings and pop")
            << QStringLiteral("\u202a\u202b\u202c\u202d") << "\\u202a\\u202b\\u202c\\u202d";
        QTest::newRow("isolates") << QStringLiteral("\u2066\u2067\u2068\u2069")
                                  << "\\u2066\\u2067\\u2068\\u2069";
        // Direction marks and the Arabic letter mark are escaped too.
        QTest::newRow("marks") << QStringLiteral("\u200e\u200f\u061c") << "\\u200e\\u200f\\u061c";
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("a\u2028b\u2029c") << "a\\u2028b\\u2029c";
    }
    void escapeControls()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(::escapeControls(text), shown);
    }

    void stripSimilarSuffixes()
    {
        // "/c_simlar_x" has no numeric score and stays; the list is changed in place.
        QStringList entries{"/a.jpg", "/b.jpg_simlar_90", "/c_simlar_x"};
        ::stripSimilarSuffixes(entries);
        QCOMPARE(entries, (QStringList{"/a.jpg", "/b.jpg", "/c_simlar_x"}));
    }

    void md5HexUpper()
    {
        // Well-known MD5 values, written in upper-case hex.
        QCOMPARE(::md5HexUpper("abc"), QString("900150983CD24FB0D6963F7D28E17F72"));
        QCOMPARE(::md5HexUpper(""), QString("D41D8CD98F00B204E9800998ECF8427E"));
        // UTF-8 bytes of "é" (C3 A9).
        QCOMPARE(
            ::md5HexUpper(QString::fromUtf8("\xc3\xa9")),
            QString::fromLatin1(
                QCryptographicHash::hash("\xc3\xa9", QCryptographicHash::Md5).toHex().toUpper()));
    }

    void localizedUrl_data()
    {
        QTest::addColumn<QVariant>("language"); // invalid = not set
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        // The host name is only an example; the tests check how the path is rewritten.
        const QString support = "https://h.example/support.html";
        QTest::newRow("missing") << QVariant() << support << support;
        // 0, 1 and 9 leave the link as it is; 2, 5 and 7 insert a language folder right after the
        // host.
        QTest::newRow("0") << QVariant(0) << support << support;
        QTest::newRow("1") << QVariant(1) << support << support;
        QTest::newRow("2 French") << QVariant(2) << support << "https://h.example/fr/support.html";
        // Japanese uses "jp" here, while its translation files use "ja".
        QTest::newRow("7 Japanese uses jp")
            << QVariant(7) << support << "https://h.example/jp/support.html";
        QTest::newRow("9") << QVariant(9) << support << support;
        QTest::newRow("deeper path") << QVariant(5) << "https://h.example/a/b.html?x=1"
                                     << "https://h.example/de/a/b.html?x=1";
    }

    void localizedUrl()
    {
        QFETCH(QVariant, language);
        QFETCH(QString, url);
        QFETCH(QString, expected);
        {
            // The inner block ends the settings object's life before localizedUrl reads the
            // language.
            auto settings = makeUserSettings();
            if (language.isValid())
                settings->setValue("Language", language);
            else
                settings->remove("Language");
        }
        QCOMPARE(::localizedUrl(url), expected);
    }

    void loadTranslations_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("suffix");     // of the picture names
        QTest::addColumn<QString>("targetCode"); // of the loaded program translation
        // Qt's English catalogue is empty: its source texts are English already.
        QTest::addColumn<bool>("qtStrings");
        // Numbers outside 1 to 7 fall back to English.
        QTest::newRow("0 falls back to English") << 0 << QString() << "en" << false;
        QTest::newRow("1 English") << 1 << QString() << "en" << false;
        QTest::newRow("2 French") << 2 << "_fr"
                                  << "fr" << true;
        QTest::newRow("3 Portuguese") << 3 << "_pt"
                                      << "pt" << true;
        QTest::newRow("4 Italian") << 4 << "_it"
                                   << "it" << true;
        QTest::newRow("5 German") << 5 << "_de"
                                  << "de" << true;
        QTest::newRow("6 Spanish") << 6 << "_es"
                                   << "es" << true;
        QTest::newRow("7 Japanese") << 7 << "_ja"
                                    << "ja" << true;
        QTest::newRow("8 falls back to English") << 8 << QString() << "en" << false;
    }

    void loadTranslations()
    {
        QFETCH(int, language);
        QFETCH(QString, suffix);
        QFETCH(QString, targetCode);
        QFETCH(bool, qtStrings);
        ::loadTranslations(language);
        // The program translation is always loaded, English included; Qt's own catalogue only for
        // other languages.
        QVERIFY(!appTranslator.isEmpty());
        QCOMPARE(!qtTranslator.isEmpty(), qtStrings);
        QVERIFY2(appTranslator.language().startsWith(targetCode),
                 qPrintable(appTranslator.language()));
        // Picture names gain the language suffix, and English uses none.
        QCOMPARE(noSelectionLiteBgImage, "noSelection_LiteBG" + suffix + ".png");
        QCOMPARE(noSelectionBgImage, "noSelection_bg" + suffix + ".png");
        QCOMPARE(noDuplicatesBgImage, "noduplicatesfound_bg" + suffix + ".png");
        // Each chosen picture must exist in the resources.
        for (const QString& picture :
             {noSelectionLiteBgImage, noSelectionBgImage, noDuplicatesBgImage})
            QVERIFY2(QFile::exists(":/resource/" + picture), qPrintable(picture));
    }

    void translationsReplaceEachOther()
    {
        const char* text = "Abnormal Exit Detected During Last Deletion";
        ::loadTranslations(2);
        QCOMPARE(appTranslator.translate("MainWindow", text),
                 QString::fromUtf8("Fermeture anormale détectée lors de la dernière suppression"));
        ::loadTranslations(5);
        QVERIFY(appTranslator.translate("MainWindow", text).startsWith("Unerwartetes"));
        ::loadTranslations(1);
        const QString english = appTranslator.translate("MainWindow", text);
        // English may leave the text untranslated or return it unchanged; either is accepted.
        QVERIFY(english.isEmpty() || english == text);
    }

    void resourcePictures()
    {
        // Each listed picture must load from the resources.
        const QStringList pictures{"hideFile",           "openInFinder",
                                   "duplicate_selected", "duplicate_normal",
                                   "similar_selected",   "similar_normal",
                                   "smartCheck",         "filter",
                                   "iconlist_normal",    "iconlist_selected",
                                   "slidelist_normal",   "slidelist_selected",
                                   "comparelist_normal", "comparelist_selected",
                                   "down_arrow"};
        for (const QString& name : pictures)
            QVERIFY2(!QImage(":/resource/" + name + ".png").isNull(), qPrintable(name));
        // Style sheets name the arrow without its suffix.
        QVERIFY(!QImage(":/resource/down_arrow").isNull());
    }

    void folderAndParents()
    {
        TempTree tree;
        const QString deep = tree.folder("a/b");
        QStringList list{"kept"};
        ::folderAndParents(deep, list);
        QCOMPARE(list.mid(0, 3), (QStringList{"kept", deep, tree.path("a")}));
        QCOMPARE(list.last(), QString("/"));
        // The root appears once, at the end.
        QCOMPARE(list.count("/"), 1);
        // Every entry after the first is the parent of the one before it.
        for (qsizetype i = 2; i < list.size(); ++i)
            QCOMPARE(QFileInfo(list.at(i - 1)).dir().absolutePath(), list.at(i));

        QStringList root;
        ::folderAndParents("/", root);
        // For "/" the expected list is the root twice.
        QCOMPARE(root, (QStringList{"/", "/"}));

        QStringList none;
        ::folderAndParents(tree.path("missing"), none);
        ::folderAndParents(tree.file("a/file.txt", "x"), none);
        ::folderAndParents(QString(), none);
        // A missing path, a file or an empty string adds nothing.
        QVERIFY(none.isEmpty());
    }

    void folderFileStats()
    {
        TempTree tree;
        tree.file("f/one.txt", "12345");
        tree.file("f/two.bin", QByteArray(1000, 'x'));
        tree.file("f/.hidden", QByteArray(70, 'h'));
        tree.file("f/sub/inner.txt", QByteArray(300, 'i'));
        tree.folder("f/empty");
        // Starting at -1 shows both outputs are always written.
        qint64 size = -1;
        int count = -1;
        ::folderFileStats(tree.path("f"), size, count);
        // Only visible files directly in the folder count: 5 + 1000 = 1005 bytes in 2 files; the
        // hidden file and the subfolder are left out.
        QCOMPARE(size, qint64(1005));
        QCOMPARE(count, 2);

        ::folderFileStats(tree.path("missing"), size, count);
        QCOMPARE(size, qint64(0));
        QCOMPARE(count, 0);
    }

    void runCommand()
    {
        // Runs of spaces in the output collapse to one and the ends are trimmed.
        QCOMPARE(::runCommand("echo  hello   there "), QString("hello there"));
        // printf outputs "a", LF, "b", CR, LF, "c"; line breaks are removed entirely, not turned
        // into spaces.
        QCOMPARE(::runCommand("printf a\\nb\\r\\nc"), QString("abc"));
        // No shell: metacharacters are plain arguments.
        QCOMPARE(::runCommand("echo x;false |"), QString("x;false |"));
        // A program that cannot start, or a blank command, gives an empty string.
        QCOMPARE(::runCommand("/nonexistent/program"), QString());
        QCOMPARE(::runCommand("   "), QString());
    }

    void otherDrive_data()
    {
        QTest::addColumn<QStringList>("drives"); // relative to the tree; "/" is the real root
        QTest::addColumn<QString>("found");      // relative; empty = none, path unchanged

        QTest::newRow("no drive") << QStringList{} << QString();
        // "/" holds the path, so it is skipped and d1/tmp is created.
        QTest::newRow("own drive skipped, next made") << QStringList{"/", "d1"} << "d1/tmp";
        QTest::newRow("folder already there") << QStringList{"d2"} << "d2/tmp";
        QTest::newRow("blocked by a file, next one") << QStringList{"blocked", "d1"} << "d1/tmp";
        QTest::newRow("all blocked") << QStringList{"blocked"} << QString();
    }

    // The first other drive where the folder exists or can be made; the drive holding the path
    // is never used (here "/", where "tmp" exists and must not be taken).
    void otherDrive()
    {
        QFETCH(QStringList, drives);
        QFETCH(QString, found);
        TempTree tree;
        tree.folder("d1");
        tree.folder("d2/tmp");
        // A file named tmp blocks that drive, so the next drive is tried.
        tree.file("blocked/tmp", "a file in the way");
        QStringList roots;
        for (const QString& drive : drives)
            roots << (drive == "/" ? drive : tree.path(drive));
        QString path = tree.path("data/Tessaro");
        // Returns true and rewrites path to the chosen drive's folder when one is found; otherwise
        // returns false and leaves path unchanged.
        QCOMPARE(fallbackFolderOnOtherDrive(path, "tmp", roots), !found.isEmpty());
        QCOMPARE(path, found.isEmpty() ? tree.path("data/Tessaro") : tree.path(found));
        if (!found.isEmpty())
            QVERIFY(QFileInfo(path).isDir());

        // Linux offers no other fixed drive: the path stays as it was.
        QString own = tree.path("data/Tessaro");
        // Without a list of drives the function finds the drives itself; on Linux none qualifies.
        QVERIFY(!fallbackFolderOnOtherDrive(own, "tmp"));
        QCOMPARE(own, tree.path("data/Tessaro"));
    }
};

TESSARO_TEST_MAIN(TestUtils)
#include "tst_TUtils.moc"
