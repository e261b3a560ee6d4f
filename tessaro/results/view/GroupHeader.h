#pragma once

#include <QList>
#include <QRect>
#include <QString>

// One shown group of the image pane, handed in by the result window in display order.
struct GroupHeader
{
    QString key;
    QString name;
    // Row of the group's first image, and the number of consecutive rows that belong to it.
    int firstRow = 0;
    int count = 0;
};

// Where one group lies in the grid, in content coordinates (y from the top of the content).
struct GroupLayout
{
    QString key;
    QString name;
    int firstRow = 0;
    int count = 0;
    QRect headerRect;
    // Entry i belongs to row firstRow + i.
    QList<QRect> itemRects;
};
