#pragma once

#include "CorvaneExport.h"

#include <QFont>

#include <memory>
#include <string>

namespace Kolvex {

class IKXJsonValue;

enum KXFontWeight : int {
    KXFontWeightThin = 0,
    KXFontWeightExtraLight = 1,
    KXFontWeightLight = 2,
    KXFontWeightNormal = 3,
    KXFontWeightMedium = 4,
    KXFontWeightDemiBold = 5,
    KXFontWeightBold = 6,
    KXFontWeightExtraBold = 7,
    KXFontWeightBlack = 8,
};

// The same numbers as QFont::Style.
enum KXFontStyle : int {
    KXFontStyleNormal = 0,
    KXFontStyleItalic = 1,
    KXFontStyleOblique = 2,
};

enum KXTextHAlignment : int {
    KXTextHAlignmentCenter = 0,
    KXTextHAlignmentLeft = 1,
    KXTextHAlignmentRight = 2,
};

enum KXTextVAlignment : int {
    KXTextVAlignmentCenter = 0,
    KXTextVAlignmentTop = 1,
    KXTextVAlignmentBottom = 2,
};

CORVANE_EXPORT extern const std::string KXDefaultFontName;

// A font description with its JSON form: "name", "size", "style", "color", "weight",
// "underline", "strikeout". The colour is 0xAARRGGBB.
class CORVANE_EXPORT IKXFont
{
public:
    static std::shared_ptr<IKXFont> MallocFont();
    static std::shared_ptr<IKXFont> MallocFont(const std::string& name, unsigned int size);
    // A missing key reads as 0, "" or false, not as the default; an empty pointer gives the
    // defaults.
    static std::shared_ptr<IKXFont> MallocFont(const std::shared_ptr<const IKXJsonValue>& json);
    static std::shared_ptr<IKXFont> MallocFont(const QFont& font);

    virtual std::string GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    virtual int GetSize() const = 0;
    virtual void SetSize(int size) = 0;
    virtual int GetStyle() const = 0;
    virtual void SetStyle(int style) = 0;
    virtual int GetWeight() const = 0;
    virtual void SetWeight(int weight) = 0;
    // Bold, ExtraBold and Black all count as bold here.
    virtual bool GetBold() const = 0;
    virtual void SetBold(bool bold) = 0;
    virtual bool GetItalic() const = 0;
    virtual void SetItalic(bool italic) = 0;
    virtual bool GetUnderline() const = 0;
    virtual void SetUnderline(bool underline) = 0;
    virtual bool GetStrikeOut() const = 0;
    virtual void SetStrikeOut(bool strikeOut) = 0;
    virtual unsigned int GetColor() const = 0;
    virtual void SetColor(unsigned int color) = 0;
    virtual std::shared_ptr<IKXFont> Copy() const = 0;
    virtual std::shared_ptr<IKXJsonValue> ToJsonValue() const = 0;
    // The colour has no place in a QFont.
    virtual QFont ToQFont() const = 0;

    // Each tests for exactly one weight.
    bool IsThin() const;
    bool IsExtraLight() const;
    bool IsLight() const;
    bool IsNormal() const;
    bool IsMedium() const;
    bool IsDemiBold() const;
    bool IsBold() const;
    bool IsExtraBold() const;
    bool IsBlack() const;
    bool IsItalic() const;
    bool IsUnderline() const;
    bool IsStrikeOut() const;

    KXFontWeight QFontFromWeight(QFont::Weight weight) const;
    QFont::Weight QFontToWeight(KXFontWeight weight) const;
    KXFontStyle QFontFromStyle(QFont::Style style) const;
    QFont::Style QFontToStyle(KXFontStyle style) const;

    // Qt alignment flags as plain numbers.
    static unsigned int QTextFlagFromHAlignment(KXTextHAlignment alignment);
    static unsigned int QTextFlagFromVAlignment(KXTextVAlignment alignment);
    static unsigned int QTexFlagFromTextAlignment(KXTextHAlignment horizontal,
                                                  KXTextVAlignment vertical);
    static KXTextHAlignment QTextFlagToHAlignment(unsigned int flags);
    static KXTextVAlignment QTextFlagToVAlignment(unsigned int flags);
};

} // namespace Kolvex
