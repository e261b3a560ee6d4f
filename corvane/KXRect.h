/*
 * Holds the concrete rectangle as four plain ints (origin x and y, width and height) behind the
 * IKXRect interface. Every getter and setter reads or writes a field directly, with no clamping or
 * normalising, so a negative width given to the constructor or to SetWidth stays exactly as given.
 * The shared geometry in IKXRect reaches the fields only through these accessors.
 */
#pragma once

#include "IKXRect.h"

namespace Kolvex {

class KXRect final : public IKXRect
{
public:
    KXRect() = default;
    KXRect(int x, int y, int width, int height) : m_x(x), m_y(y), m_width(width), m_height(height)
    {
    }

    KXPoint GetOrigin() const override { return {m_x, m_y}; }
    void SetOrigin(int x, int y) override
    {
        m_x = x;
        m_y = y;
    }
    void SetOrigin(const KXPoint& origin) override { SetOrigin(origin.x, origin.y); }
    KXSize GetSize() const override { return {m_width, m_height}; }
    void SetSize(int width, int height) override
    {
        m_width = width;
        m_height = height;
    }
    void SetSize(const KXSize& size) override { SetSize(size.width, size.height); }
    int GetX() const override { return m_x; }
    int GetY() const override { return m_y; }
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    void SetX(int x) override { m_x = x; }
    void SetY(int y) override { m_y = y; }
    void SetWidth(int width) override { m_width = width; }
    void SetHeight(int height) override { m_height = height; }
    std::shared_ptr<IKXRect> Copy() const override;
    std::shared_ptr<IKXJsonValue> ToJsonValue() const override;

private:
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace Kolvex
