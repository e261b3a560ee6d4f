/*
 * Keeps a font's name, size, style, weight, underline, strike-out and colour as plain fields
 * behind the IKXFont interface. Bold and italic are not fields of their own but views over the
 * weight and style fields, so their setters overwrite whatever finer weight or style was there.
 */
#pragma once

#include "IKXFont.h"

namespace Kolvex {

class KXFont final : public IKXFont
{
public:
    std::string GetName() const override { return m_name; }
    void SetName(const std::string& name) override { m_name = name; }
    int GetSize() const override { return m_size; }
    void SetSize(int size) override { m_size = size; }
    int GetStyle() const override { return m_style; }
    void SetStyle(int style) override { m_style = style; }
    int GetWeight() const override { return m_weight; }
    void SetWeight(int weight) override { m_weight = weight; }
    // True only for weights strictly above KXFontWeightDemiBold, so a weight equal to DemiBold
    // reads as not bold.
    bool GetBold() const override { return m_weight > KXFontWeightDemiBold; }
    // SetBold(false) resets any weight, such as a light one set earlier, to KXFontWeightNormal.
    void SetBold(bool bold) override { m_weight = bold ? KXFontWeightBold : KXFontWeightNormal; }
    // Only the exact italic style counts; any other style value reads as not italic.
    bool GetItalic() const override { return m_style == KXFontStyleItalic; }
    void SetItalic(bool italic) override
    {
        // SetItalic(false) replaces every other style with KXFontStyleNormal, not just italic.
        m_style = italic ? KXFontStyleItalic : KXFontStyleNormal;
    }
    bool GetUnderline() const override { return m_underline; }
    void SetUnderline(bool underline) override { m_underline = underline; }
    bool GetStrikeOut() const override { return m_strikeOut; }
    void SetStrikeOut(bool strikeOut) override { m_strikeOut = strikeOut; }
    unsigned int GetColor() const override { return m_color; }
    void SetColor(unsigned int color) override { m_color = color; }
    std::shared_ptr<IKXFont> Copy() const override;
    std::shared_ptr<IKXJsonValue> ToJsonValue() const override;
    QFont ToQFont() const override;

private:
    std::string m_name = KXDefaultFontName;
    int m_size = 12;
    int m_style = KXFontStyleNormal;
    unsigned int m_color = 0xFF000000;
    int m_weight = KXFontWeightNormal;
    bool m_underline = false;
    bool m_strikeOut = false;
};

} // namespace Kolvex
