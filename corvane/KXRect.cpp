/*
 * Implements the rectangle operations common to every IKXRect on top of the subclass's getters and
 * setters for origin and size, plus factories that build a KXRect from two corners, an origin and
 * size, JSON keys x/y/w/h, or a QRect. Right and bottom are derived as origin plus size, so those
 * edges sit one past the last covered pixel. Each mutating operation has a const twin that applies
 * it to a Copy() and returns the copy, leaving the original untouched.
 */
#include "KXRect.h"

#include "IKXJsonValue.h"
#include "IKXLogConfig.h"

#include <algorithm>
#include <cstdlib>

namespace Kolvex {

std::shared_ptr<IKXRect> IKXRect::MallocRect()
{
    return std::make_shared<KXRect>();
}

std::shared_ptr<IKXRect> IKXRect::MallocRect(int x1, int y1, int x2, int y2)
{
    // Corners may come in either order: (10,20) and (4,5) give origin (4,5), width 6 and height
    // 15.
    return std::make_shared<KXRect>(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1),
                                    std::abs(y2 - y1));
}

std::shared_ptr<IKXRect> IKXRect::MallocRect(const KXPoint& a, const KXPoint& b)
{
    return MallocRect(a.x, a.y, b.x, b.y);
}

std::shared_ptr<IKXRect> IKXRect::MallocRect(const KXPoint& origin, const KXSize& size)
{
    return std::make_shared<KXRect>(origin.x, origin.y, size.width, size.height);
}

std::shared_ptr<IKXRect> IKXRect::MallocRect(std::shared_ptr<const IKXJsonValue> json)
{
    if (!json)
        return MallocRect();
    return std::make_shared<KXRect>(json->GetValueInt("x"), json->GetValueInt("y"),
                                    json->GetValueInt("w"), json->GetValueInt("h"));
}

std::shared_ptr<IKXRect> IKXRect::MallocRect(const QRect& rect)
{
    return std::make_shared<KXRect>(rect.x(), rect.y(), rect.width(), rect.height());
}

QPoint IKXRect::FromPoint(const KXPoint& point)
{
    return QPoint(point.x, point.y);
}
KXPoint IKXRect::ToPoint(const QPoint& point)
{
    return {point.x(), point.y()};
}
QSize IKXRect::FromSize(const KXSize& size)
{
    return QSize(size.width, size.height);
}
KXSize IKXRect::ToSize(const QSize& size)
{
    return {size.width(), size.height()};
}

QRect IKXRect::ToQRect() const
{
    return QRect(QPoint(GetX(), GetY()), QSize(GetWidth(), GetHeight()));
}

bool IKXRect::IsEmpty() const
{
    // A width or height of zero or below counts as empty, so a 1x1 rectangle is not empty.
    return GetWidth() < 1 || GetHeight() < 1;
}

bool IKXRect::Overlapped(const IKXRect* other) const
{
    if (!other)
        return false;
    // Edges compare with >=, so rectangles that only touch count as overlapping: x 0..10 and x
    // 10..20 overlap here, though ContainPoint would put x 10 only in the second.
    return other->GetRight() >= GetX() && GetRight() >= other->GetX() &&
           other->GetBottom() >= GetY() && GetBottom() >= other->GetY();
}

bool IKXRect::Overlapped(std::shared_ptr<const IKXRect> other) const
{
    return Overlapped(other.get());
}

bool IKXRect::ContainPoint(int px, int py) const
{
    // Half-open: the right and bottom edges lie outside, so a 4-wide rectangle at x 0 contains x 0
    // to 3.
    return GetX() <= px && px < GetRight() && GetY() <= py && py < GetBottom();
}

bool IKXRect::ContainPoint(const KXPoint& point) const
{
    return ContainPoint(point.x, point.y);
}

int IKXRect::GetLeft() const
{
    return GetX();
}
int IKXRect::GetTop() const
{
    return GetY();
}
int IKXRect::GetRight() const
{
    return GetX() + GetWidth();
}
int IKXRect::GetBottom() const
{
    return GetY() + GetHeight();
}
KXPoint IKXRect::GetTopLeft() const
{
    return {GetX(), GetY()};
}
KXPoint IKXRect::GetTopRight() const
{
    return {GetRight(), GetY()};
}
KXPoint IKXRect::GetBottomLeft() const
{
    return {GetX(), GetBottom()};
}
KXPoint IKXRect::GetBottomRight() const
{
    return {GetRight(), GetBottom()};
}
int IKXRect::GetCenterX() const
{
    // Integer division rounds the half width down: x 0 and width 5 give a centre of 2.
    return GetX() + GetWidth() / 2;
}
int IKXRect::GetCenterY() const
{
    return GetY() + GetHeight() / 2;
}
KXPoint IKXRect::GetCenter() const
{
    return {GetCenterX(), GetCenterY()};
}

void IKXRect::SetLeft(int left)
{
    const int right = GetRight();
    // The right edge stays fixed. A left beyond it collapses the rectangle to zero width at that
    // right edge: right 10 and left 15 give x 10 and width 0.
    if (right - left < 0) {
        SetX(right);
        SetWidth(0);
    } else {
        SetX(left);
        SetWidth(right - left);
    }
}

void IKXRect::SetTop(int top)
{
    const int bottom = GetBottom();
    if (bottom - top < 0) {
        SetY(bottom);
        SetHeight(0);
    } else {
        SetY(top);
        SetHeight(bottom - top);
    }
}

void IKXRect::SetRight(int right)
{
    // The left edge stays fixed. A right edge left of x gives width 0 rather than a negative
    // width.
    SetWidth(std::max(0, right - GetX()));
}
void IKXRect::SetBottom(int bottom)
{
    SetHeight(std::max(0, bottom - GetY()));
}

void IKXRect::SetTopLeft(const KXPoint& point)
{
    SetLeft(point.x);
    SetTop(point.y);
}

void IKXRect::SetTopRight(const KXPoint& point)
{
    SetTop(point.y);
    SetRight(point.x);
}

void IKXRect::SetBottomLeft(const KXPoint& point)
{
    SetBottom(point.y);
    SetLeft(point.x);
}

void IKXRect::SetBottomRight(const KXPoint& point)
{
    SetBottom(point.y);
    SetRight(point.x);
}

void IKXRect::SetCenterX(int x)
{
    SetX(x - GetWidth() / 2);
}
void IKXRect::SetCenterY(int y)
{
    SetY(y - GetHeight() / 2);
}
void IKXRect::SetCenter(const KXPoint& point)
{
    SetOrigin(point.x - GetWidth() / 2, point.y - GetHeight() / 2);
}

void IKXRect::Translate(int dx, int dy)
{
    SetOrigin(GetX() + dx, GetY() + dy);
}

std::shared_ptr<IKXRect> IKXRect::Translate(int dx, int dy) const
{
    auto copy = Copy();
    copy->Translate(dx, dy);
    return copy;
}

void IKXRect::Resize(int dw, int dh)
{
    SetSize(std::max(0, GetWidth() + dw), std::max(0, GetHeight() + dh));
}

std::shared_ptr<IKXRect> IKXRect::Resize(int dw, int dh) const
{
    auto copy = Copy();
    copy->Resize(dw, dh);
    return copy;
}

void IKXRect::ExpandRect(int dx, int dy)
{
    // Grows by dx on both sides. If that leaves no positive width, the rectangle collapses to zero
    // width at its old horizontal centre: x 0, width 4 and dx -3 give width -2, so the result is x
    // 2, width 0.
    int width = GetWidth() + 2 * dx;
    if (width > 0) {
        SetX(GetX() - dx);
    } else {
        SetX(GetX() + GetWidth() / 2);
        width = 0;
    }
    SetWidth(width);
    int height = GetHeight() + 2 * dy;
    if (height > 0) {
        SetY(GetY() - dy);
    } else {
        SetY(GetY() + GetHeight() / 2);
        height = 0;
    }
    SetHeight(height);
}

std::shared_ptr<IKXRect> IKXRect::ExpandRect(int dx, int dy) const
{
    auto copy = Copy();
    copy->ExpandRect(dx, dy);
    return copy;
}

void IKXRect::Scale(float sx, float sy)
{
    // A negative factor is reported as fatal, and the rectangle is left unchanged.
    if (sx < 0 || sy < 0) {
        IKXLogConfig::Fatal("Rect can't scale minus value");
        return;
    }
    // Origin and size are scaled and truncated separately, so the right edge can drift: x 3 and
    // width 3 scaled by 0.5 give x 1 and width 1, a right edge of 2 rather than 3.
    SetOrigin(static_cast<int>(static_cast<float>(GetX()) * sx),
              static_cast<int>(static_cast<float>(GetY()) * sy));
    SetSize(static_cast<int>(static_cast<float>(GetWidth()) * sx),
            static_cast<int>(static_cast<float>(GetHeight()) * sy));
}

std::shared_ptr<IKXRect> IKXRect::Scale(float sx, float sy) const
{
    auto copy = Copy();
    copy->Scale(sx, sy);
    return copy;
}

std::shared_ptr<IKXRect> KXRect::Copy() const
{
    return std::make_shared<KXRect>(*this);
}

std::shared_ptr<IKXJsonValue> KXRect::ToJsonValue() const
{
    auto json = IKXJsonValue::JsonValueNull();
    json->SetValueInt("x", GetX());
    json->SetValueInt("y", GetY());
    json->SetValueInt("w", GetWidth());
    json->SetValueInt("h", GetHeight());
    return json;
}

} // namespace Kolvex
