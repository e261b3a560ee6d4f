/*
 * Unit tests for the rectangle and font value types, written as a Qt Test class. Rectangles are
 * made with rect() and read back with of() as an {x, y, width, height} array, so each check
 * compares four plain ints. A data-driven slot applies one of nine edge operations, chosen by an
 * op code. The other slots cover the factory overloads, hit testing, scaling, JSON round trips,
 * font defaults and weights, QFont conversion and Qt alignment flags.
 */
#include "IKXFont.h"
#include "IKXJsonReader.h"
#include "IKXJsonValue.h"
#include "IKXRect.h"
#include "KXDebugCapture.h"
#include "TestMain.h"

using namespace Kolvex;

namespace {

using Rect = std::array<int, 4>;

// Flattens a rectangle into {x, y, width, height} so one QCOMPARE checks all four values; the
// pointer is dereferenced, so it must not be null.
Rect of(const std::shared_ptr<const IKXRect>& r)
{
    return {r->GetX(), r->GetY(), r->GetWidth(), r->GetHeight()};
}

// Builds a rectangle from its top-left corner and size, the form every expectation below is
// written in.
std::shared_ptr<IKXRect> rect(int x, int y, int w, int h)
{
    return IKXRect::MallocRect(KXPoint{x, y}, KXSize{w, h});
}

} // namespace

// Registers the array type so QTest::addColumn<Rect> can hold it in data rows.
Q_DECLARE_METATYPE(Rect)

class TestFontRect : public QObject
{
    Q_OBJECT
private slots:
    void edgeOperations_data()
    {
        // Each row starts from one rectangle, applies the operation named by op with arguments a
        // and b, and gives the rectangle expected afterwards; b is unused by the single-edge
        // setters.
        QTest::addColumn<Rect>("start");
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<Rect>("expected");
        // op: 0 SetLeft, 1 SetTop, 2 SetRight, 3 SetBottom, 4 ExpandRect, 5 Resize,
        // 6 Translate, 7 SetCenter, 8 SetBottomRight
        QTest::newRow("left past the right edge")
            << Rect{0, 0, 10, 10} << 0 << 15 << 0 << Rect{10, 0, 0, 10};
        // SetLeft keeps the right edge fixed at 10, so a left edge of 4 leaves width 10 - 4 = 6;
        // in the row above, the left edge stops at that right edge instead of passing it.
        QTest::newRow("left inside") << Rect{0, 0, 10, 10} << 0 << 4 << 0 << Rect{4, 0, 6, 10};
        QTest::newRow("top past the bottom")
            << Rect{0, 0, 10, 10} << 1 << 11 << 0 << Rect{0, 10, 10, 0};
        // SetRight never moves x: a right edge of 3, left of x = 5, gives width 0 rather than -2.
        QTest::newRow("right before x") << Rect{5, 0, 10, 10} << 2 << 3 << 0 << Rect{5, 0, 0, 10};
        QTest::newRow("bottom") << Rect{0, 5, 10, 10} << 3 << 8 << 0 << Rect{0, 5, 10, 3};
        // Expanding a 10-wide rect by -6 on each side would give x = 6 and width -2; instead the
        // width stops at 0 and x lands on the old centre, 5.
        QTest::newRow("shrink to nothing")
            << Rect{0, 0, 10, 10} << 4 << -6 << 0 << Rect{5, 0, 0, 10};
        // Grows by a on the left and right and by b on the top and bottom: x = 0 - 2 and width =
        // 10 + 2*2 = 14.
        QTest::newRow("grow") << Rect{0, 0, 10, 10} << 4 << 2 << 2 << Rect{-2, -2, 14, 14};
        // Resize adds the deltas to the size and keeps the corner: width 4 - 9 clamps to 0, and
        // height becomes 4 + 2 = 6.
        QTest::newRow("resize below zero") << Rect{1, 1, 4, 4} << 5 << -9 << 2 << Rect{1, 1, 0, 6};
        QTest::newRow("translate") << Rect{1, 1, 4, 4} << 6 << -3 << 5 << Rect{-2, 6, 4, 4};
        // The top-left becomes the centre minus half the size, with integer division: x = 10 - 5/2
        // = 8 and y = 10 - 4/2 = 8.
        QTest::newRow("centre") << Rect{0, 0, 5, 4} << 7 << 10 << 10 << Rect{8, 8, 5, 4};
        // The corner stays at (2, 2) and the size becomes the new corner minus the origin: 4 - 2 =
        // 2 wide and 10 - 2 = 8 high.
        QTest::newRow("bottom right") << Rect{2, 2, 5, 5} << 8 << 4 << 10 << Rect{2, 2, 2, 8};
    }

    void edgeOperations()
    {
        QFETCH(Rect, start);
        QFETCH(int, op);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(Rect, expected);
        auto r = rect(start[0], start[1], start[2], start[3]);
        // An op outside 0..8 applies nothing, so such a row would pass only if expected equals
        // start.
        switch (op) {
        case 0:
            r->SetLeft(a);
            break;
        case 1:
            r->SetTop(a);
            break;
        case 2:
            r->SetRight(a);
            break;
        case 3:
            r->SetBottom(a);
            break;
        case 4:
            r->ExpandRect(a, b);
            break;
        case 5:
            r->Resize(a, b);
            break;
        case 6:
            r->Translate(a, b);
            break;
        case 7:
            r->SetCenter({a, b});
            break;
        case 8:
            r->SetBottomRight({a, b});
            break;
        }
        QCOMPARE(of(r), expected);
    }

    void makingAndTesting()
    {
        // With four ints, the factory takes two corners in either order and normalises them: (10,
        // 20) and (4, 5) give x = 4, y = 5, width 6 and height 15.
        QCOMPARE(of(IKXRect::MallocRect(10, 20, 4, 5)), (Rect{4, 5, 6, 15}));
        QCOMPARE(of(IKXRect::MallocRect(KXPoint{3, 1}, KXPoint{0, 0})), (Rect{0, 0, 3, 1}));
        QCOMPARE(of(IKXRect::MallocRect(QRect(1, 2, 3, 4))), (Rect{1, 2, 3, 4}));
        auto r = rect(0, 0, 10, 10);
        // For points, the right and bottom edges are exclusive.
        QVERIFY(r->ContainPoint(9, 9));
        QVERIFY(!r->ContainPoint(10, 10));
        // A shared edge counts as overlap, but a gap of one does not; a null rect overlaps
        // nothing.
        QVERIFY(r->Overlapped(rect(10, 0, 5, 5)));
        QVERIFY(!r->Overlapped(rect(11, 0, 5, 5)));
        QVERIFY(!r->Overlapped(std::shared_ptr<const IKXRect>()));
        QVERIFY(rect(0, 0, 0, 5)->IsEmpty());
        QCOMPARE(r->ToQRect(), QRect(0, 0, 10, 10));
        QCOMPARE(r->GetCenterX(), 5);
        // Centre is x plus width / 2: -3 + (-5 / 2) = -3 + -2 = -5.
        QCOMPARE(rect(-3, 0, -5, 0)->GetCenterX(), -5); // truncation toward zero
    }

    void scaling()
    {
        auto r = rect(3, 3, 5, 5);
        // Calling Scale through a const pointer picks the overload that returns a new rect and
        // leaves the source unchanged.
        std::shared_ptr<const IKXRect> constant = r;
        // Each value is truncated: 3 * 0.5 = 1.5 gives 1, and 5 * 0.5 = 2.5 gives 2.
        QCOMPARE(of(constant->Scale(0.5f, 0.5f)), (Rect{1, 1, 2, 2}));
        QCOMPARE(of(r), (Rect{3, 3, 5, 5}));
        KXDebugCapture capture;
        // The non-const overload scales in place, but a negative factor is refused with a debug
        // message and leaves the rect unchanged.
        r->Scale(-1, 1);
        QCOMPARE(of(r), (Rect{3, 3, 5, 5}));
        QVERIFY(capture.contains("Rect can't scale minus value"));
        r->Scale(0.5f, 0.5f);
        QCOMPARE(of(r), (Rect{1, 1, 2, 2}));
    }

    void rectJson()
    {
        auto json = rect(1, -2, 3, 4)->ToJsonValue();
        QCOMPARE(json->GetMemberNames(), std::vector<std::string>({"h", "w", "x", "y"}));
        QCOMPARE(json->GetValueInt("y"), -2);
        QCOMPARE(of(IKXRect::MallocRect(json)), (Rect{1, -2, 3, 4}));
        // Missing members read as 0, and a null JSON value gives an all-zero rect.
        QCOMPARE(of(IKXRect::MallocRect(IKXJsonReader::ReadJsonString("{\"x\":7}", nullptr))),
                 (Rect{7, 0, 0, 0}));
        QCOMPARE(of(IKXRect::MallocRect(std::shared_ptr<const IKXJsonValue>())),
                 (Rect{0, 0, 0, 0}));
    }

    void fontJsonAndDefaults()
    {
        auto json = IKXFont::MallocFont()->ToJsonValue();
        QCOMPARE(json->GetValueString("name"), std::string("Arial"));
        QCOMPARE(json->GetValueUInt("size"), 12u);
        QCOMPARE(json->GetValueInt("style"), 0);
        // 4278190080 is 0xFF000000, the same colour a font made from a QFont gets below.
        QCOMPARE(json->GetValueUInt("color"), 4278190080u);
        QCOMPARE(json->GetValueInt("weight"), 3);
        QVERIFY(!json->GetValueBool("underline"));
        QVERIFY(!json->GetValueBool("strikeout"));

        auto partial = IKXFont::MallocFont(IKXJsonReader::ReadJsonString(
            "{\"name\":\"Mono\",\"weight\":6,\"underline\":true}", nullptr));
        // Members absent from the JSON read as 0, not as the defaults above, and weight 6 already
        // counts as bold.
        QCOMPARE(partial->GetSize(), 0);
        QCOMPARE(partial->GetColor(), 0u);
        QVERIFY(partial->IsBold());
        QVERIFY(partial->IsUnderline());
        auto back = IKXFont::MallocFont(partial->ToJsonValue());
        QCOMPARE(back->GetName(), std::string("Mono"));
        QCOMPARE(back->GetWeight(), 6);
    }

    void fontWeightsAndStyles()
    {
        auto font = IKXFont::MallocFont("Serif", 9);
        font->SetBold(true);
        QVERIFY(font->IsBold());
        // GetBold reports the flag set by SetBold, while IsBold and IsBlack are judged from the
        // weight.
        font->SetWeight(8);
        QVERIFY(font->GetBold());
        QVERIFY(!font->IsBold());
        QVERIFY(font->IsBlack());
        font->SetItalic(true);
        QCOMPARE(font->GetStyle(), 1);

        const QFont q = font->ToQFont();
        QCOMPARE(q.family(), QStringLiteral("Serif"));
        QCOMPARE(q.pointSize(), 9);
        QCOMPARE(q.weight(), QFont::Black);
        QCOMPARE(q.style(), QFont::StyleItalic);

        QFont oblique("Sans", 11);
        oblique.setStyle(QFont::StyleOblique);
        oblique.setWeight(QFont::Weight(550)); // no named weight
        oblique.setStrikeOut(true);
        // Oblique maps to style 2, a weight with no named match falls back to 3, strikeout is kept
        // and the colour is set to 0xFF000000.
        auto from = IKXFont::MallocFont(oblique);
        QCOMPARE(from->GetStyle(), 2);
        QCOMPARE(from->GetWeight(), 3);
        QVERIFY(from->GetStrikeOut());
        QCOMPARE(from->GetColor(), 0xFF000000u);
        // A weight outside the known values converts to QFont::Normal.
        QCOMPARE(from->QFontToWeight(KXFontWeight(42)), QFont::Normal);
        // Copy makes an independent font: renaming the copy leaves the source named Sans.
        auto copy = from->Copy();
        copy->SetName("Other");
        QCOMPARE(from->GetName(), std::string("Sans"));
    }

    void alignmentFlags()
    {
        // The flag ORs Qt's bits: AlignHCenter 0x4 with AlignVCenter 0x80 gives 0x84, and
        // AlignRight 0x2 with AlignTop 0x20 gives 0x22.
        QCOMPARE(IKXFont::QTexFlagFromTextAlignment(KXTextHAlignmentCenter, KXTextVAlignmentCenter),
                 0x84u);
        QCOMPARE(IKXFont::QTexFlagFromTextAlignment(KXTextHAlignmentRight, KXTextVAlignmentTop),
                 0x22u);
        // An unknown horizontal value maps to Qt::AlignLeft, 0x1.
        QCOMPARE(IKXFont::QTextFlagFromHAlignment(KXTextHAlignment(9)), 0x1u);
        QCOMPARE(IKXFont::QTextFlagToHAlignment(0), KXTextHAlignmentLeft);
        QCOMPARE(IKXFont::QTextFlagToHAlignment(Qt::AlignHCenter), KXTextHAlignmentCenter);
        // When right and centre are both set, right wins.
        QCOMPARE(IKXFont::QTextFlagToHAlignment(Qt::AlignRight | Qt::AlignHCenter),
                 KXTextHAlignmentRight);
        // With no vertical bit set, the result is centre.
        QCOMPARE(IKXFont::QTextFlagToVAlignment(0), KXTextVAlignmentCenter);
        QCOMPARE(IKXFont::QTextFlagToVAlignment(Qt::AlignBottom), KXTextVAlignmentBottom);
    }
};

TESSARO_TEST_MAIN(TestFontRect)
#include "tst_IKXFontRect.moc"
