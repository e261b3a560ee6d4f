#pragma once

#include "GroupHeader.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>
#include <vector>

// The grouped grid as a pure function of its width: a header band per group, then its items
// line by line. Built once per change of width, sizes or groups; every look-up (by point, by
// row, by rectangle) is a binary search over the groups' positions.
class GridLayout
{
public:
    static constexpr int defaultHeaderHeight = 30;

    void build(int width, const QList<GroupHeader>& headers, int itemWidth, int itemHeight,
               int headerHeight = defaultHeaderHeight, int gap = 10);
    void clear();

    const QList<GroupLayout>& groups() const { return layouts; }
    int contentHeight() const { return height; }
    // Items on one line of this layout.
    int itemsPerLine() const { return perLine; }

    // The group whose rows cover `row`, or -1.
    int groupOfRow(int row) const;
    // A row's rectangle; null when no group covers it.
    QRect itemRect(int row) const;
    // The row under a point, or -1; a point on a header gives -1 and sets onHeader.
    int rowAt(const QPoint& point, bool* onHeader = nullptr) const;

    // Visits, in order, every group whose extent meets the rows [top, bottom] of the content and
    // within it every item whose rectangle meets `area` (content coordinates).
    void visit(const QRect& area, const std::function<void(int group)>& onGroup,
               const std::function<void(int row, const QRect& rect)>& onItem) const;
    // First group whose extent reaches down to y or below, or groups().size().
    int firstGroupReaching(int y) const;

private:
    QList<GroupLayout> layouts;
    // Per group: the lowest y it covers (header or last item), ascending.
    std::vector<int> bottoms;
    // Per group: firstRow, for the row look-up; rowsSorted when ascending.
    std::vector<int> firstRows;
    bool rowsSorted = true;
    int height = 0;
    int perLine = 1;
};
