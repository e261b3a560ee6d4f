/*
 * Computes window positions and sizes on a screen's available area from plain geometry, without
 * touching any window.
 */
#include "WindowPlacement.h"

#include <QtGlobal>

std::optional<QPoint> WindowPlacement::mainWindow(const QRect& available, const QSize& window)
{
    if (window.height() > available.height() || window.width() > available.width())
        return std::nullopt;
    // Uses integer halves of the free space: an area 1920 wide at x 0 with a window 1000 wide
    // gives x 460.
    return QPoint(available.x() + (available.width() - window.width()) / 2,
                  available.y() + (available.height() - window.height()) / 2);
}

WindowPlacement::Result WindowPlacement::resultWindow(const QRect& available, const QSize& stored)
{
    Result result;
    const int aw = available.width();
    const int ah = available.height();
    // Compared in double so the 90 % limit is not rounded: on a 1920 by 1040 area, a stored width
    // of 1728 or more maximises.
    if (double(stored.width()) >= 0.9 * aw || double(stored.height()) >= 0.9 * ah) {
        result.maximised = true;
        result.geometry = available;
        return result;
    }
    const int w = qMin(stored.width(), aw);
    // The height keeps 20 pixels free below, so a stored height of 1030 on a 1040-high area
    // becomes 1020.
    const int h = qMin(stored.height(), ah - 20);
    const int x = available.x() + (aw - w) / 2;
    const int y = qMax(available.y(), available.y() + (ah - h) / 2);
    result.geometry = QRect(x, y, w, h);
    return result;
}

QPoint WindowPlacement::preferencesWindow(const QRect& available, const QSize& window)
{
    return QPoint(available.x() + (available.width() - window.width()) / 2 - 5,
                  available.y() + (available.height() - window.height()) / 2);
}
