/*
 * Implements fonts described by name, point size, style, color, weight, underline and strike-out.
 * Factories start from defaults, from a name and size, from JSON, or from a QFont. ToJsonValue and
 * the JSON factory use the same seven keys, so a font written out reads back with the same fields.
 * The remaining IKXFont methods translate this library's weight, style and alignment values to and
 * from Qt's. Unmatched values fall back to normal weight, normal style or default alignment.
 */
#include "KXFont.h"

#include "IKXJsonValue.h"

namespace Kolvex {

const std::string KXDefaultFontName = "Arial";

namespace {

// Index i holds the Qt weight for KXFontWeight value i, and both conversion directions rely on
// this order. For example, QFont::Bold at index 6 maps to value 6.
const QFont::Weight qtWeights[] = {QFont::Thin,   QFont::ExtraLight, QFont::Light,
                                   QFont::Normal, QFont::Medium,     QFont::DemiBold,
                                   QFont::Bold,   QFont::ExtraBold,  QFont::Black};

} // namespace

std::shared_ptr<IKXFont> IKXFont::MallocFont()
{
    return std::make_shared<KXFont>();
}

std::shared_ptr<IKXFont> IKXFont::MallocFont(const std::string& name, unsigned int size)
{
    auto font = std::make_shared<KXFont>();
    font->SetName(name);
    font->SetSize(static_cast<int>(size));
    return font;
}

std::shared_ptr<IKXFont> IKXFont::MallocFont(const std::shared_ptr<const IKXJsonValue>& json)
{
    auto font = std::make_shared<KXFont>();
    // A null JSON value gives a font with default fields.
    if (!json)
        return font;
    font->SetName(json->GetValueString("name"));
    font->SetSize(static_cast<int>(json->GetValueUInt("size")));
    font->SetStyle(json->GetValueInt("style"));
    font->SetColor(json->GetValueUInt("color"));
    font->SetWeight(json->GetValueInt("weight"));
    font->SetUnderline(json->GetValueBool("underline"));
    font->SetStrikeOut(json->GetValueBool("strikeout"));
    return font;
}

// No color is taken from the QFont, so the font keeps its default color.
std::shared_ptr<IKXFont> IKXFont::MallocFont(const QFont& qfont)
{
    auto font = std::make_shared<KXFont>();
    font->SetName(qfont.family().toStdString());
    // Qt reports a point size of -1 for a font sized in pixels.
    font->SetSize(qfont.pointSize());
    font->SetStyle(font->QFontFromStyle(qfont.style()));
    font->SetWeight(font->QFontFromWeight(qfont.weight()));
    font->SetUnderline(qfont.underline());
    font->SetStrikeOut(qfont.strikeOut());
    return font;
}

bool IKXFont::IsThin() const
{
    return GetWeight() == KXFontWeightThin;
}
bool IKXFont::IsExtraLight() const
{
    return GetWeight() == KXFontWeightExtraLight;
}
bool IKXFont::IsLight() const
{
    return GetWeight() == KXFontWeightLight;
}
bool IKXFont::IsNormal() const
{
    return GetWeight() == KXFontWeightNormal;
}
bool IKXFont::IsMedium() const
{
    return GetWeight() == KXFontWeightMedium;
}
bool IKXFont::IsDemiBold() const
{
    return GetWeight() == KXFontWeightDemiBold;
}
bool IKXFont::IsBold() const
{
    return GetWeight() == KXFontWeightBold;
}
bool IKXFont::IsExtraBold() const
{
    return GetWeight() == KXFontWeightExtraBold;
}
bool IKXFont::IsBlack() const
{
    return GetWeight() == KXFontWeightBlack;
}
bool IKXFont::IsItalic() const
{
    return GetItalic();
}
bool IKXFont::IsUnderline() const
{
    return GetUnderline();
}
bool IKXFont::IsStrikeOut() const
{
    return GetStrikeOut();
}

KXFontWeight IKXFont::QFontFromWeight(QFont::Weight weight) const
{
    // A weight that is not among the nine entries falls back to normal.
    for (int i = 0; i < 9; ++i) {
        if (qtWeights[i] == weight)
            return static_cast<KXFontWeight>(i);
    }
    return KXFontWeightNormal;
}

QFont::Weight IKXFont::QFontToWeight(KXFontWeight weight) const
{
    return weight >= 0 && weight < 9 ? qtWeights[weight] : QFont::Normal;
}

KXFontStyle IKXFont::QFontFromStyle(QFont::Style style) const
{
    // The numbers pass through unchanged, so Qt's StyleItalic (1) and StyleOblique (2) keep their
    // values as KXFontStyle.
    return style == QFont::StyleItalic || style == QFont::StyleOblique
               ? static_cast<KXFontStyle>(style)
               : KXFontStyleNormal;
}

QFont::Style IKXFont::QFontToStyle(KXFontStyle style) const
{
    return style == KXFontStyleItalic || style == KXFontStyleOblique
               ? static_cast<QFont::Style>(style)
               : QFont::StyleNormal;
}

unsigned int IKXFont::QTextFlagFromHAlignment(KXTextHAlignment alignment)
{
    if (alignment == KXTextHAlignmentCenter)
        return Qt::AlignHCenter;
    return alignment == KXTextHAlignmentRight ? Qt::AlignRight : Qt::AlignLeft;
}

unsigned int IKXFont::QTextFlagFromVAlignment(KXTextVAlignment alignment)
{
    if (alignment == KXTextVAlignmentTop)
        return Qt::AlignTop;
    return alignment == KXTextVAlignmentBottom ? Qt::AlignBottom : Qt::AlignVCenter;
}

unsigned int IKXFont::QTexFlagFromTextAlignment(KXTextHAlignment horizontal,
                                                KXTextVAlignment vertical)
{
    return QTextFlagFromHAlignment(horizontal) | QTextFlagFromVAlignment(vertical);
}

KXTextHAlignment IKXFont::QTextFlagToHAlignment(unsigned int flags)
{
    // Left wins when several horizontal bits are set. Flags with none of these bits, such as
    // AlignJustify alone, also give left.
    if (flags & Qt::AlignLeft)
        return KXTextHAlignmentLeft;
    if (flags & Qt::AlignRight)
        return KXTextHAlignmentRight;
    if (flags & Qt::AlignHCenter)
        return KXTextHAlignmentCenter;
    return KXTextHAlignmentLeft;
}

KXTextVAlignment IKXFont::QTextFlagToVAlignment(unsigned int flags)
{
    // When neither top nor bottom is set, including AlignVCenter alone, the result is center.
    if (flags & Qt::AlignTop)
        return KXTextVAlignmentTop;
    if (flags & Qt::AlignBottom)
        return KXTextVAlignmentBottom;
    return KXTextVAlignmentCenter;
}

std::shared_ptr<IKXFont> KXFont::Copy() const
{
    // A member-by-member copy of every field.
    return std::make_shared<KXFont>(*this);
}

std::shared_ptr<IKXJsonValue> KXFont::ToJsonValue() const
{
    auto json = IKXJsonValue::JsonValueNull();
    json->SetValueString("name", m_name);
    json->SetValueUInt("size", static_cast<unsigned int>(m_size));
    json->SetValueInt("style", m_style);
    json->SetValueUInt("color", m_color);
    json->SetValueInt("weight", m_weight);
    json->SetValueBool("underline", m_underline);
    json->SetValueBool("strikeout", m_strikeOut);
    return json;
}

QFont KXFont::ToQFont() const
{
    QFont font(QString::fromStdString(m_name), m_size);
    // Stored ints are cast back to enums before mapping, so a stored style or weight that is out
    // of range yields normal.
    font.setStyle(QFontToStyle(static_cast<KXFontStyle>(m_style)));
    font.setUnderline(m_underline);
    font.setStrikeOut(m_strikeOut);
    font.setWeight(QFontToWeight(static_cast<KXFontWeight>(m_weight)));
    return font;
}

} // namespace Kolvex
