/*
 * Fits the translated loading word of an image tile into a fixed pixel width with FittedWord::fit,
 * which returns the text and font to draw. Each row loads one language's translations and
 * translates the source in the "TImageListView" context. It then requires the whole word to fit at
 * or above smallestPointSize. Edge rows check plenty of room, no room, and a word too long even at
 * the smallest size.
 */
#include "AppGlobals.h"
#include "FittedWord.h"
#include "LanguageTable.h"
#include "TUtils.h"
#include "TestMain.h"

#include <QApplication>
#include <QFontMetricsF>

// The loading word of a tile, in every language, in the smallest tile (the group list's compact
// rows) and in a card: drawn whole where it can be, never wider than its box.
class TestFittedWord : public QObject
{
    Q_OBJECT
private:
    // Measures with the font that fit chose, the same measure the box width is checked against.
    static qreal widthOf(const FittedWord& fitted)
    {
        return QFontMetricsF(fitted.font).horizontalAdvance(fitted.text);
    }

private slots:
    void initTestCase()
    {
        loadTranslations(LanguageTable::english);
        QApplication::installTranslator(&appTranslator);
    }

    // Leaves English loaded for whatever runs after this test.
    void cleanupTestCase() { loadTranslations(LanguageTable::english); }

    void loadingWordInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("width");
        for (const LanguageTable::Entry& entry : LanguageTable::menuOrder()) {
            // The compact tile's picture box, and a card's text box.
            QTest::newRow(qPrintable(entry.displayName + " compact"))
                << entry.language << QString("Loading") << 48;
            QTest::newRow(qPrintable(entry.displayName + " card"))
                << entry.language << QString("Loading...") << 140;
        }
    }

    void loadingWordInEveryLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, source);
        QFETCH(int, width);
        loadTranslations(language);
        const QString word = QCoreApplication::translate("TImageListView", qPrintable(source));
        // Every language except English must change the source, so a missing translation fails
        // here.
        QVERIFY2(language == LanguageTable::english || word != source, qPrintable(word));

        const FittedWord fitted = FittedWord::fit(QApplication::font(), word, width);
        QVERIFY2(
            widthOf(fitted) <= width,
            qPrintable(
                QString("\"%1\" needs %2 of %3").arg(fitted.text).arg(widthOf(fitted)).arg(width)));
        QCOMPARE(fitted.text, word);
        QVERIFY(fitted.font.pointSizeF() >= FittedWord::smallestPointSize);
    }

    void edges_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("sameFont");
        // At 400 pixels the word and font stay untouched. At 0 the font is kept but the word is
        // not. Sixty W characters in 48 pixels drop to the smallest size and are still cut.
        QTest::newRow("fits as it is") << "Loading" << 400 << true << true;
        QTest::newRow("no room") << "Loading" << 0 << false << true;
        QTest::newRow("too long even small") << QString(60, QChar('W')) << 48 << false << false;
    }

    void edges()
    {
        QFETCH(QString, word);
        QFETCH(int, width);
        QFETCH(bool, whole);
        QFETCH(bool, sameFont);
        const QFont font = QApplication::font();
        const FittedWord fitted = FittedWord::fit(font, word, width);
        // At width 0 the fitted text must measure nothing at all.
        QVERIFY(widthOf(fitted) <= std::max(width, 0));
        QCOMPARE(fitted.text == word, whole);
        QCOMPARE(fitted.font == font, sameFont);
        if (!sameFont)
            QCOMPARE(fitted.font.pointSizeF(), FittedWord::smallestPointSize);
    }
};

TESSARO_TEST_MAIN(TestFittedWord)
#include "tst_FittedWord.moc"
