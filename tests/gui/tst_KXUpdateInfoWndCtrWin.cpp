/*
 * Tests the update-info window and the release-notes filtering behind it. KXUpdateInfoTexts::Make
 * builds the heading, comparison and title strings. KXUpdateInfoWndCtrWin::SharedOrMake gives the
 * shared window; Show fills it from a FakeBuildVersion and sets a callback for one answer, and a
 * button press answers and releases it. Most rows feed server notes of some shape and inspect the
 * resulting QTextDocument. The helpers in the anonymous namespace check that only an allowed set
 * of formats survives, find the block or format of a word, and list the numbers a reader sees.
 * cleanup closes any open window, restores English and flushes deferred deletes.
 */
#include "FakeBuildVersion.h"
#include "FindWidget.h"
#include "IKXLocalizationMgr.h"
#include "KXReleaseNotes.h"
#include "KXUpdateInfoTexts.h"
#include "KXUpdateInfoWndCtrWin.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QUrl>

using namespace Kolvex;

namespace {
std::shared_ptr<const IKXBuildVersion> build(const std::string& version, const std::string& notes)
{
    // Lets each row give just a version string and the notes text.
    return FakeBuildVersion::Make(version, notes);
}

QString text(QWidget* window, const char* name)
{
    return findWidget<QLabel>(window, name)->text();
}

// Text of one code point a character, as shown with a break opportunity after each full word.
QString broken(const QString& text)
{
    // Splits the text into runs of maxWordChars QChars and joins them with a zero-width space.
    // With a bound of 3, "abcdefg" becomes "abc", break, "def", break, "g". Because it counts
    // UTF-16 units, it only matches the window for text of one-unit characters.
    QString out;
    for (qsizetype at = 0; at < text.size(); at += KXReleaseNotes::maxWordChars)
        out += (at ? QString(u'\u200b') : QString()) + text.mid(at, KXReleaseNotes::maxWordChars);
    return out;
}

// The first format or structure in the document that release notes may not bring, or nothing.
QString outsideTheSubset(const QTextDocument* document)
{
    // Tables become child frames of the root frame, so any child frame means a table survived.
    if (!document->rootFrame()->childFrames().isEmpty())
        return "a table or frame";
    // Any block property outside this list fails the check. ObjectIndex ties a block to a list,
    // and TextIndent lets a number hang left of its item.
    static const QList<int> blockProperties{
        QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin, QTextFormat::HeadingLevel,
        QTextFormat::BlockIndent,    QTextFormat::ObjectIndex,       QTextFormat::TextIndent};
    // Any character property outside this list fails the check, for example a font family or a
    // letter spacing left in place.
    static const QList<int> charProperties{
        QTextFormat::FontWeight,        QTextFormat::FontItalic, QTextFormat::FontPointSize,
        QTextFormat::IsAnchor,          QTextFormat::AnchorHref, QTextFormat::ForegroundBrush,
        QTextFormat::TextUnderlineStyle};
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (const int property : block.blockFormat().properties().keys()) {
            if (!blockProperties.contains(property))
                return QString("block property 0x%1").arg(property, 0, 16);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const int property : format.properties().keys()) {
                if (!charProperties.contains(property))
                    return QString("character property 0x%1").arg(property, 0, 16);
            }
            if (format.isAnchor() && !format.anchorHref().startsWith("https://") &&
                !format.anchorHref().startsWith("http://"))
                return "a link to " + format.anchorHref();
        }
    }
    // An empty string means the document kept to the subset; callers compare it against QString().
    return QString();
}

QTextBlock blockOf(const QTextDocument* document, const QString& text)
{
    // A whole-word search from position 0, so "it" does not match inside a longer word. If the
    // word is missing, the result is an invalid block.
    return document->find(text, 0, QTextDocument::FindWholeWords).block();
}

QTextCharFormat formatOf(const QTextDocument* document, const QString& text)
{
    const QTextCursor found = document->find(text, 0, QTextDocument::FindWholeWords);
    // With the match selected, the cursor sits after the word's last character, so this is that
    // character's format.
    return found.charFormat();
}

// The number a reader sees before each item of a numbered list, in document order: what a
// text list draws, or the number the item's text begins with.
QStringList shownNumbers(const QTextDocument* document)
{
    // Captures a number and its dot, such as "1.", when it opens the text and is followed by a
    // space.
    static const QRegularExpression leading("^(\\d+\\.) ");
    QStringList numbers;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Decimal text lists give the number they draw, such as "2." for their second item. Other
        // blocks count only when their own text starts with a number, as a nested numbered item
        // does ("1. two").
        if (QTextList* list = block.textList();
            list && list->format().style() == QTextListFormat::ListDecimal)
            numbers << list->itemText(block);
        else if (const QRegularExpressionMatch match = leading.match(block.text());
                 match.hasMatch())
            numbers << match.captured(1);
    }
    return numbers;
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
        // Outside Japanese, the heading wraps the name in "A new version of ... is available!";
        // the comparison names both versions.
        QTest::newRow("defaults") << "App"
                                  << "2.0.0" << false << "A new version of App is available!"
                                  << "App 2.0.0 is now available---you have 1.0.0. Would you "
                                     "like to download it now?";
        // With the Japanese flag, the heading is only the name and "is available!"; the comparison
        // is unchanged.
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
        // "%" sequences in the name or the version must come through untouched in both strings,
        // never taken as further placeholders.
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
        // The window has a fixed form size of 660x345.
        QCOMPARE(window->size(), QSize(660, 345));
        QVERIFY(qobject_cast<KXUpdateInfoWndCtr*>(window.get()));
        QCOMPARE(findWidget<QPushButton>(window.get(), "pushButtonSkip")->styleSheet(),
                 QString("QPushButton{padding:4px 8px;}"));
        QVERIFY(findWidget<QTextEdit>(window.get(), "textEditContent")->isReadOnly());
        // Before any Show, the second title already reads as an offer of 2.0.0.
        QVERIFY(text(window.get(), "labelTitle2").contains(" 2.0.0 is now available"));

        // A language switch retranslates the title, the install button and the heading in place,
        // without another Show.
        IKXLocalizationMgr::SharedLocalizationMgr()->SetLanguageCode(KXLanguageCodeGerman);
        QCOMPARE(window->windowTitle(), QString("Software-Aktualisierung"));
        QCOMPARE(findWidget<QPushButton>(window.get(), "pushButtonInstall")->text(),
                 QString("Aktualisierung installieren"));
        QVERIFY(text(window.get(), "labelTitle").startsWith("Eine neue Version von "));
        IKXLocalizationMgr::SharedLocalizationMgr()->SetLanguageCode(KXLanguageCodeJapanese);
        // The Japanese heading ends with its own suffix, and no English wording is left over.
        QVERIFY(text(window.get(), "labelTitle").endsWith("の新しいバージョン があります！"));
        QVERIFY(!text(window.get(), "labelTitle").contains("A new version of"));
    }

    void buttonsAnswerOnceAndClose_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        // Skip answers 1, remind later (pushButtonCancel) answers 0, install answers 2.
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
        // The callback records visibility, showing the window is still open while the answer is
        // handled and closes only afterwards.
        window->Show(build("4.6.0", "notes"), [&](KXInfoWindowCompleteCode answer) {
            answers << answer;
            openDuringCallback = window->isVisible();
        });
        findWidget<QPushButton>(window, button.toLatin1())->click();
        QCOMPARE(answers, QList<int>{code});
        QVERIFY(openDuringCallback);
        QVERIFY(!window->isVisible());
        // The shared handle is cleared at once, but the object lives until the deferred deletes
        // run.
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
        // Closing from the title bar (QWidget::close) releases the shared window without calling
        // back.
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
        // A second Show on an open window replaces the version, the notes and the callback, so the
        // skip below answers only the second.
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
        // A version carrying a link and a 30pt span, to show that markup in it is never rendered.
        const std::string version = "<a href=\"https://elsewhere.example/\">4.6.0</a>"
                                    "<span style=\"font-size:30pt\"> now</span>";
        std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
        window->Show(build(version, "notes"), {});
        QLabel* shown = findWidget<QLabel>(window.get(), "labelTitle2");
        // The label's text still holds every markup character as written.
        QVERIFY(shown->text().contains(QString::fromStdString(version)));

        // A plain-text label is built with the same font, palette, alignment, wrapping and size.
        // If the shown label had rendered a link or the larger span, its pixels would differ.
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setWordWrap(shown->wordWrap());
        plain.setFont(shown->font());
        plain.setPalette(shown->palette());
        plain.setAlignment(shown->alignment());
        plain.setText(shown->text());
        plain.resize(shown->size());
        // Both grabs are converted to one pixel format, so only the drawn content is compared.
        QCOMPARE(shown->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                 plain.grab().toImage().convertToFormat(QImage::Format_ARGB32));
    }

    void releaseNotesRichOrPlain_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<bool>("bold");
        // Markup is rendered (the bold survives); plain notes keep "<" and ">" as characters and
        // get no bold.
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
        // Either of these weights in the exported HTML counts as bold.
        QCOMPARE(edit->toHtml().contains("font-weight:700") ||
                     edit->toHtml().contains("font-weight:600"),
                 bold);
    }

    // Server notes become a small set of fixed formats, never the tables, lengths or line
    // heights whose layout took the window for minutes: each row keeps its words and brings
    // nothing else, and the document lays out in a height that follows its lines.
    void releaseNotesKeepOnlyTheSubset_data()
    {
        // Each row gives the notes and the plain text the document must read as afterwards.
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("plain");
        // A huge line height must be dropped, leaving two ordinary lines.
        QTest::newRow("line height in a style")
            << "<p style=\"line-height:100000000%\">x</p><p>y</p>"
            << "x\ny";
        // A hundred rows with a colspan of 10000 each become a hundred lines of "x".
        QTest::newRow("giant column spans")
            << "<table>" + QString("<tr><td colspan=10000>x</td></tr>").repeated(100)
            << QString("x\n").repeated(100).chopped(1);
        // Cell padding, margin and padding far past any sensible bound are all dropped.
        QTest::newRow("lengths past any bound")
            << "<table cellpadding=100000000 style=\"margin:1e8px\"><tr><td "
               "style=\"padding:100000000px\">x</td></tr></table>"
            << "x";
        // Twenty nested tables flatten to the cell's text on a line of its own.
        QTest::newRow("tables nested 20 deep")
            << "<p>What is new</p>" + QString("<table><tr><td>").repeated(20) + "x" +
                   QString("</td></tr></table>").repeated(20)
            << "What is new\nx";
        // Cells in one row join on one line with a space.
        QTest::newRow("cells side by side") << "<table><tr><td>a</td><td>b</td></tr></table>"
                                            << "a b";
        QTest::newRow("sizes, colours and fonts")
            << "<p style=\"font-size:100000pt;color:red\"><font size=7 face=x>big</font> <span "
               "style=\"letter-spacing:1e8px\">text</span></p>"
            << "big text";
        // Pictures are dropped whatever their source, and so is the space before them.
        QTest::newRow("pictures") << "<p>Hello <img src=\"file:///etc/passwd\"> <img "
                                     "src=\"data:image/png;base64,AAAA\"></p>"
                                  << "Hello";
        // Title, style, script, comment, doctype and processing instruction content are all
        // dropped; only "a" and "d" remain.
        QTest::newRow("scripts, styles, titles, comments")
            << "<title>T</title><style>p{}</style><p>a<!-- b --></p><script>c</script>"
               "<!doctype html><?xml x?>d"
            << "a\nd";
        // Known references are decoded once, so "&amp;amp;" shows "&amp;". The null reference and
        // one past the last code point become U+FFFD, and an unknown name stays as written.
        QTest::newRow("references")
            << "<p>&lt;b&gt; &amp;amp; &#233;&#x263a; &#0; &bogus; &#1114112;x</p>"
            << "<b> &amp; \u00e9\u263a \ufffd &bogus; \ufffdx";
        // Unknown tags are dropped but their text is kept.
        QTest::newRow("unknown tags keep their text")
            << "<p><blink>on</blink> and <marquee>off</marquee></p>"
            << "on and off";
        // A "<" that opens no tag stays as a character, while the empty closing tag "</>" is
        // dropped.
        QTest::newRow("stray brackets") << "<p>a < b, c <3 d</> e"
                                        << "a < b, c <3 d e";
        // A tag left open at the end is dropped along with its unfinished attribute.
        QTest::newRow("a tag cut off by the end") << "<p>kept<a href=\"x"
                                                  << "kept";
        // Runs of white space collapse to one space and are trimmed at block edges; <br> starts a
        // new line.
        QTest::newRow("white space") << "<p>  a \n\t b  </p>   <p> c<br>  d</p>"
                                     << "a b\nc\nd";
        // A word of 2 x maxWordChars + 2 letters gets a zero-width space after each full run of
        // maxWordChars.
        const QString word(KXReleaseNotes::maxWordChars, u'a');
        QTest::newRow("a word past the break length")
            << "<p>" + word.repeated(2) + "aa</p>" << word + u'\u200b' + word + u'\u200b' + "aa";
        // Past the first plane a character is two QChars: the break comes after the whole.
        QTest::newRow("a pair of QChars at the break length")
            << "<p>" + QString(KXReleaseNotes::maxWordChars - 1, u'a') + "\U0001F600\U0001F600</p>"
            << QString(KXReleaseNotes::maxWordChars - 1, u'a') + "\U0001F600\u200b\U0001F600";
        // maxWordChars + 1 emoji break after the first maxWordChars of them, so the bound counts
        // characters, not QChars.
        QTest::newRow("a word of such characters")
            << "<p>" + QString("\U0001F600").repeated(KXReleaseNotes::maxWordChars + 1) + "</p>"
            << QString("\U0001F600").repeated(KXReleaseNotes::maxWordChars) + "\u200b\U0001F600";
        // A character as seen may take several code points: a flag two, an emoji its form, a
        // letter its accent, a family its members. The break never comes inside one.
        const QString letters(KXReleaseNotes::maxWordChars - 1, u'a');
        // For each cluster, maxWordChars - 1 letters plus one cluster reach the bound, so the
        // break falls after the whole cluster. A word of maxWordChars + 1 clusters breaks after
        // the first maxWordChars of them.
        for (const auto& [name, seen] :
             {std::pair{"a flag", QString("\U0001F1E9\U0001F1EA")},
              std::pair{"an emoji in its emoji form", QString("\u26A0\uFE0F")},
              std::pair{"a letter with a combining accent", QString("e\u0301")},
              std::pair{"a family of joined emoji",
                        QString("\U0001F468\u200D\U0001F469\u200D\U0001F467")}}) {
            QTest::newRow(qPrintable(QString(name) + " at the break length"))
                << "<p>" + letters + seen + seen + "</p>" << letters + seen + u'\u200b' + seen;
            QTest::newRow(qPrintable(QString("a word of ") + name + ", over and over"))
                << "<p>" + seen.repeated(KXReleaseNotes::maxWordChars + 1) + "</p>"
                << seen.repeated(KXReleaseNotes::maxWordChars) + u'\u200b' + seen;
        }
        // Whether notes are markup is read from their start only: plain notes may well name a
        // tag or an entity further down.
        QTest::newRow("markup after blank lines") << "\n \r\n\t<p>a</p><p>b</p>"
                                                  << "a\nb";
        // Each of these names a tag or reference on a later line of plain notes and must stay
        // exactly as written.
        for (const char* named : {"<S>", "<b>", "<p>", "&lt;", "<ul><li>faster</li></ul>"}) {
            const QString plainNotes = "What is new\nThe " + QString(named) + " key\nworks again";
            QTest::newRow(qPrintable("plain notes naming " + QString(named) + " on a later line"))
                << plainNotes << plainNotes;
        }
        // A "<3" after the first line does not make plain notes into markup.
        QTest::newRow("plain notes with a bracket on a later line")
            << "Faster\nFolders with <3 files"
            << "Faster\nFolders with <3 files";
        // Plain notes may open with brackets and hold a ">" further down: what decides is an
        // opening the reader would take as a document or a block.
        for (const auto& [name, plainNotes] :
             {std::pair{"a < b, then a > further down",
                        "When a < b and b > c, a is kept (Settings > Language)\nThanks"},
              std::pair{"keys named as tags", "Press <S> to start a scan\nand <B>, <I>, <U>, <A> "
                                              "or <P> for the rest"},
              std::pair{"opening with <3", "<3 thanks to everyone\nwho wrote in"},
              std::pair{"a reference on the first line", "Type &lt; for <\nand &gt; for >"},
              std::pair{"opening with a key", "<S> starts a scan\n<b>bold</b> stays as is"},
              std::pair{"opening with a tag cut off", "<p kept as written"}}) {
            // Here the opening is plain: keys such as "<S>", "<3", a reference, or a cut-off "<p"
            // do not count as a document or block start, so even "<b>bold</b>" on a later line
            // stays as written.
            QTest::newRow(name) << QString(plainNotes) << QString(plainNotes);
        }
        // A full document: the head and title are dropped, the heading and paragraph kept, and
        // "&gt;" decoded.
        QTest::newRow("a document with its doctype")
            << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>T</title></head>"
               "<body><h1>New</h1><p>a &gt; b</p></body></html>"
            << "New\na > b";
        // A comment before the first element still leaves the notes read as markup.
        QTest::newRow("a document opening with a comment") << "<!-- notes -->\n<ul><li>a<li>b</ul>"
                                                           << "a\nb";
        // Tag names are matched regardless of case.
        QTest::newRow("a block element in capitals") << "<DIV>a</DIV><P>b"
                                                     << "a\nb";
        // Unlike "<S>" above, an opening "<b>" makes the notes markup.
        QTest::newRow("opening with a format") << "<b>Faster</b> scans"
                                               << "Faster scans";
        // maxRichBytes / 2 letters of two UTF-8 bytes each, plus "<p>", go past the markup bound,
        // so the notes are shown as plain text.
        const QString large =
            "<p>" + QString("\u00e9").repeated(KXReleaseNotes::maxRichBytes / 2) + "</p>";
        // Cut where its bytes reach the bound: "<p>" and two bytes a letter.
        QTest::newRow("markup over the size bound is plain text")
            << large << broken(large.left(3 + (KXReleaseNotes::maxPlainBytes - 3) / 2) + u'\u2026');
    }
    // The expected text keeps 3 bytes of "<p>" and (maxPlainBytes - 3) / 2 two-byte letters, then
    // an ellipsis, broken into words.
    void releaseNotesKeepOnlyTheSubset()
    {
        QFETCH(QString, notes);
        QFETCH(QString, plain);
        std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
        window->Show(build("4.6.0", notes.toStdString()), {});
        QTextEdit* edit = findWidget<QTextEdit>(window.get(), "textEditContent");
        QTextDocument* document = edit->document();
        // The document holds only allowed formats and reads as the row's plain text.
        QCOMPARE(outsideTheSubset(document), QString());
        QCOMPARE(edit->toPlainText(), plain);

        (void)window->grab();
        // The grab above forces layout, so every block has a line count to add up.
        int lines = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
        QVERIFY(lines > 0);
        const qreal lineHeight = QFontMetricsF(document->defaultFont()).lineSpacing();
        // The height may be at most three line spacings per laid-out line: 4 lines at 15 px allow
        // 180 px. A huge line height or padding would go far past this.
        QVERIFY2(document->size().height() <= 3 * lineHeight * lines,
                 qPrintable(QString::number(document->size().height())));
    }

    void releaseNotesKeepTheirFormats()
    {
        const QString notes = "<h2>New</h2><p><b>Bold</b> <i>it</i> "
                              "<a href=\"https://wexlor.example/n?a=1\">web</a> "
                              "<a href=\"javascript:alert(1)\">js</a> "
                              "<a href=\"file:///etc/passwd\">file</a></p>"
                              "<ul><li>one<ol><li>two</ol><li>three</ul>" +
                              QString("<ul>").repeated(10) + "<li>deep";
        std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
        window->Show(build("4.6.0", notes.toStdString()), {});
        QTextDocument* document =
            findWidget<QTextEdit>(window.get(), "textEditContent")->document();
        QCOMPARE(outsideTheSubset(document), QString());

        const QTextBlock heading = blockOf(document, "New");
        QCOMPARE(heading.blockFormat().headingLevel(), 2);
        // The heading keeps level 2, turns bold, and is drawn larger than the default font.
        QCOMPARE(formatOf(document, "New").fontWeight(), int(QFont::Bold));
        QVERIFY(formatOf(document, "New").fontPointSize() > document->defaultFont().pointSizeF());
        QCOMPARE(formatOf(document, "Bold").fontWeight(), int(QFont::Bold));
        QVERIFY(formatOf(document, "it").fontItalic());
        QVERIFY(formatOf(document, "web").isAnchor());
        QCOMPARE(formatOf(document, "web").anchorHref(), QString("https://wexlor.example/n?a=1"));
        // Links with javascript: or file: targets lose their anchor and keep only their text.
        QVERIFY(!formatOf(document, "js").isAnchor());
        QVERIFY(!formatOf(document, "file").isAnchor());

        // The outer list is a disc list. The nested ordered item becomes text starting with "1. "
        // and indented two steps, rather than a list of its own.
        QTextList* outer = blockOf(document, "one").textList();
        QVERIFY(outer);
        QCOMPARE(outer->format().style(), QTextListFormat::ListDisc);
        const QTextBlock inner = blockOf(document, "two");
        QCOMPARE(inner.text(), QString("1. two"));
        QCOMPARE(inner.blockFormat().indent(), 2);
        // The number hangs left of the item's text, as a list's own would.
        QVERIFY(inner.blockFormat().textIndent() < 0);
        // "three" goes back to the outer list, so that list holds two items: "one" and "three".
        QCOMPARE(blockOf(document, "three").textList(), outer);
        QCOMPARE(outer->count(), 2);
        QTextList* deep = blockOf(document, "deep").textList();
        QVERIFY(deep);
        // Ten or more opened lists are held to an indent of maxListDepth.
        QCOMPARE(deep->format().indent(), KXReleaseNotes::maxListDepth);

        // A long list goes on in lists of a bounded length.
        window->Show(build("4.6.0", "<ul>" + QString("<li>i").repeated(250).toStdString()), {});
        // A single list of 250 items is split into lists of at most maxListItems each; the last
        // holds the 50 left over.
        QTextList* first = document->begin().textList();
        QVERIFY(first);
        QCOMPARE(first->count(), KXReleaseNotes::maxListItems);
        QCOMPARE(document->lastBlock().textList()->count(), 50);
    }

    // A long numbered list goes on numbering; nested lists count on their own.
    void numberedListsGoOnNumbering_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>("numbers");
        // The numbering goes on from 1 to 150 across the split lists instead of restarting.
        QStringList upTo150;
        for (int n = 1; n <= 150; ++n)
            upTo150 << QString::number(n) + ".";
        QTest::newRow("past the length of one list")
            << "<ol>" + QString("<li>i").repeated(150) << upTo150;
        // a is 1; b and c count 1 and 2 in their own list; d is 2; the bulleted e is not counted;
        // f is 3.
        QTest::newRow("nested") << "<ol><li>a<ol><li>b<li>c</ol><li>d<ul><li>e</ul><li>f</ol>"
                                << QStringList{"1.", "1.", "2.", "2.", "3."};
        // A numbered list after a paragraph starts again at 1.
        QTest::newRow("a list after a list")
            << "<ol><li>a<li>b</ol><p>x</p><ol><li>c</ol>" << QStringList{"1.", "2.", "1."};
    }
    void numberedListsGoOnNumbering()
    {
        QFETCH(QString, notes);
        QFETCH(QStringList, numbers);
        std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
        window->Show(build("4.6.0", notes.toStdString()), {});
        const QTextDocument* document =
            findWidget<QTextEdit>(window.get(), "textEditContent")->document();
        QCOMPARE(outsideTheSubset(document), QString());
        QCOMPARE(shownNumbers(document), numbers);
    }

    void longPlainNotesAreCut_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("shown");
        // Plain notes are cut at maxPlainBytes UTF-8 bytes, an ellipsis is added, and the result
        // is broken into words as markup is.
        const qsizetype max = KXReleaseNotes::maxPlainBytes;
        // A long run breaks as a word of markup does; so does one character as seen that takes
        // more code points than such a word (a letter under every accent).
        QTest::newRow("letters") << QString(max * 8, u'a')
                                 << broken(QString(max, u'a') + u'\u2026');
        // The cut would fall between the two halves of a flag: the whole flag goes.
        QTest::newRow("a flag across the cut")
            << QString(max - 2, u'a') + QString("\U0001F1E9\U0001F1EA").repeated(max)
            << broken(QString(max - 2, u'a') + u'\u2026');
        // The bound is in bytes, as markup's: an accent takes two.
        const QString accents = u'e' + QString(u'\u0301').repeated(max);
        // The letter takes one byte and each accent two, so keeping max / 2 QChars (the letter and
        // max / 2 - 1 accents) stays within the bound.
        QTest::newRow("one letter under every accent")
            << accents << broken(accents.left(max / 2) + u'\u2026');
    }
    void longPlainNotesAreCut()
    {
        QFETCH(QString, notes);
        QFETCH(QString, shown);
        std::shared_ptr<KXUpdateInfoWndCtrWin> window = KXUpdateInfoWndCtrWin::SharedOrMake();
        window->Show(build("4.6.0", notes.toStdString()), {});
        QCOMPARE(findWidget<QTextEdit>(window.get(), "textEditContent")->toPlainText(), shown);
    }

    // Notes from the server may name pictures; nothing outside the text is read for them.
    void releaseNotesLoadNothingFromOutside()
    {
        // A real picture file on disk, so a read of it would be possible if the layout asked for
        // one.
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
        // With no picture in the document, the layout asks for none.
        for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
            // No fragment may keep an image format, since that is what would make the layout load
            // the file.
            for (auto it = block.begin(); !it.atEnd(); ++it)
                QVERIFY(!it.fragment().charFormat().isImageFormat());
        }
        // Only the text is left, with the space before the picture trimmed.
        QCOMPARE(edit->toPlainText(), QString("Hello"));
    }
};

TESSARO_TEST_MAIN(TestUpdateInfoWindow)
#include "tst_KXUpdateInfoWndCtrWin.moc"
