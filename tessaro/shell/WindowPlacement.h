#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// Where the program's windows go on a screen's available area. Positions include the area's own
// top-left corner, so a panel on the left or top does not push a window off centre.
class WindowPlacement
{
public:
    // Centred when the window fits, else nothing (the window is then shown minimised).
    static std::optional<QPoint> mainWindow(const QRect& available, const QSize& window);

    struct Result
    {
        bool maximised = false;
        QRect geometry;
    };
    // The result window from its stored size: maximised when the size reaches 90 % of the area
    // in either direction, else clamped (20 pixels kept free below) and centred.
    static Result resultWindow(const QRect& available, const QSize& stored);

    // The settings window: centred, a few pixels left of the middle.
    static QPoint preferencesWindow(const QRect& available, const QSize& window);
};
