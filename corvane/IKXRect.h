#pragma once

#include "CorvaneExport.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

namespace Kolvex {

class IKXJsonValue;

struct KXPoint
{
    int x;
    int y;
};

struct KXSize
{
    int width;
    int height;
};

// An integer rectangle: origin and size, JSON form "x", "y", "w", "h". Right is x + width and
// bottom is y + height; the edge operations keep the size at 0 or above, the setters do not.
class CORVANE_EXPORT IKXRect
{
public:
    static std::shared_ptr<IKXRect> MallocRect();
    // From two corners in any order.
    static std::shared_ptr<IKXRect> MallocRect(int x1, int y1, int x2, int y2);
    static std::shared_ptr<IKXRect> MallocRect(const KXPoint& a, const KXPoint& b);
    // Taken as given, without normalising.
    static std::shared_ptr<IKXRect> MallocRect(const KXPoint& origin, const KXSize& size);
    // Missing keys give 0; an empty pointer gives all zero.
    static std::shared_ptr<IKXRect> MallocRect(std::shared_ptr<const IKXJsonValue> json);
    static std::shared_ptr<IKXRect> MallocRect(const QRect& rect);
    static QPoint FromPoint(const KXPoint& point);
    static KXPoint ToPoint(const QPoint& point);
    static QSize FromSize(const KXSize& size);
    static KXSize ToSize(const QSize& size);

    virtual KXPoint GetOrigin() const = 0;
    virtual void SetOrigin(int x, int y) = 0;
    virtual void SetOrigin(const KXPoint& origin) = 0;
    virtual KXSize GetSize() const = 0;
    virtual void SetSize(int width, int height) = 0;
    virtual void SetSize(const KXSize& size) = 0;
    virtual int GetX() const = 0;
    virtual int GetY() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetX(int x) = 0;
    virtual void SetY(int y) = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual std::shared_ptr<IKXRect> Copy() const = 0;
    virtual std::shared_ptr<IKXJsonValue> ToJsonValue() const = 0;

    QRect ToQRect() const;
    // Width or height below 1.
    bool IsEmpty() const;
    // Rectangles whose edges only touch overlap too.
    bool Overlapped(const IKXRect* other) const;
    bool Overlapped(std::shared_ptr<const IKXRect> other) const;
    bool ContainPoint(int px, int py) const;
    bool ContainPoint(const KXPoint& point) const;
    int GetLeft() const;
    int GetTop() const;
    int GetRight() const;
    int GetBottom() const;
    KXPoint GetTopLeft() const;
    KXPoint GetTopRight() const;
    KXPoint GetBottomLeft() const;
    KXPoint GetBottomRight() const;
    int GetCenterX() const;
    int GetCenterY() const;
    KXPoint GetCenter() const;
    // Moves one edge and keeps the opposite one.
    void SetLeft(int left);
    void SetTop(int top);
    void SetRight(int right);
    void SetBottom(int bottom);
    void SetTopLeft(const KXPoint& point);
    void SetTopRight(const KXPoint& point);
    void SetBottomLeft(const KXPoint& point);
    void SetBottomRight(const KXPoint& point);
    void SetCenterX(int x);
    void SetCenterY(int y);
    void SetCenter(const KXPoint& point);

    // Each changes this rectangle; the const forms return a changed copy instead.
    void Translate(int dx, int dy);
    std::shared_ptr<IKXRect> Translate(int dx, int dy) const;
    void Resize(int dw, int dh);
    std::shared_ptr<IKXRect> Resize(int dw, int dh) const;
    // Grows by dx on the left and on the right, by dy at the top and at the bottom.
    void ExpandRect(int dx, int dy);
    std::shared_ptr<IKXRect> ExpandRect(int dx, int dy) const;
    // Negative factors change nothing and are logged.
    void Scale(float sx, float sy);
    std::shared_ptr<IKXRect> Scale(float sx, float sy) const;
};

} // namespace Kolvex
