/*
 * Lays the grouped grid out once into header and item rectangles per group, then answers look-ups
 * against that record. build() fills layouts, bottoms and firstRows in display order with y
 * growing group by group, so bottoms ascends and firstGroupReaching() can binary-search it.
 * firstRows is searched the same way only while headers arrive in ascending row order. rowAt() and
 * visit() start at the first group reaching the wanted y and stop at the first header below it.
 */
#include "GridLayout.h"

#include <algorithm>

void GridLayout::clear()
{
    layouts.clear();
    bottoms.clear();
    firstRows.clear();
    rowsSorted = true;
    height = 0;
    perLine = 1;
}

void GridLayout::build(int width, const QList<GroupHeader>& headers, int itemWidth, int itemHeight,
                       int headerHeight, int gap)
{
    clear();
    // A line takes items while the next one would still end within the width; the first item
    // of a line is always placed.
    perLine = 1;
    // Counts how many more items fit after the first. Example: width 400, items 160 wide, gap 10:
    // the second item ends at 340, a third would end at 510, so perLine is 2.
    for (int x = gap; x + 2 * itemWidth + gap <= width; x += itemWidth + gap)
        ++perLine;

    layouts.reserve(headers.size());
    bottoms.reserve(size_t(headers.size()));
    firstRows.reserve(size_t(headers.size()));
    int y = 0;
    for (const GroupHeader& header : headers) {
        GroupLayout group;
        group.key = header.key;
        group.name = header.name;
        group.firstRow = header.firstRow;
        group.count = header.count;
        group.headerRect = QRect(0, y, width, headerHeight);
        y += headerHeight + gap;
        const int count = std::max(0, header.count);
        group.itemRects.reserve(count);
        for (int i = 0; i < count; ++i)
            group.itemRects.append(QRect(gap + (i % perLine) * (itemWidth + gap),
                                         y + (i / perLine) * (itemHeight + gap), itemWidth,
                                         itemHeight));
        // Each started line adds one item height and one gap: 5 items at 2 per line take 3 lines.
        y += (count + perLine - 1) / perLine * (itemHeight + gap);
        // An empty group reaches only to its header's bottom.
        const int bottom = group.itemRects.isEmpty() ? group.headerRect.bottom()
                                                     : std::max(group.headerRect.bottom(),
                                                                group.itemRects.last().bottom());
        // One header out of row order turns off the binary search for the whole layout.
        if (!firstRows.empty() && header.firstRow < firstRows.back())
            rowsSorted = false;
        firstRows.push_back(header.firstRow);
        bottoms.push_back(bottom);
        layouts.append(std::move(group));
    }
    height = y;
}

int GridLayout::groupOfRow(int row) const
{
    const auto covers = [&](int g) {
        const GroupLayout& group = layouts.at(g);
        return row >= group.firstRow && row - group.firstRow < group.itemRects.size();
    };
    // Unsorted headers fall back to a scan that returns the first group in display order covering
    // the row.
    if (!rowsSorted) {
        for (int g = 0; g < layouts.size(); ++g)
            if (covers(g))
                return g;
        return -1;
    }
    // The last group starting at or before the row; empty groups may share its first row.
    auto it = std::upper_bound(firstRows.begin(), firstRows.end(), row);
    // Walks back from the last group starting at or before the row; groups with no items are
    // passed over, but the first non-empty one that misses the row ends the search with -1.
    for (int g = int(it - firstRows.begin()) - 1; g >= 0 && firstRows[size_t(g)] <= row; --g) {
        if (covers(g))
            return g;
        if (layouts.at(g).count > 0)
            break;
    }
    return -1;
}

QRect GridLayout::itemRect(int row) const
{
    const int g = groupOfRow(row);
    return g < 0 ? QRect() : layouts.at(g).itemRects.at(row - layouts.at(g).firstRow);
}

int GridLayout::firstGroupReaching(int y) const
{
    // Bottoms ascend, so this is the first group not wholly above y; with y below everything it
    // gives the group count.
    return int(std::lower_bound(bottoms.begin(), bottoms.end(), y) - bottoms.begin());
}

int GridLayout::rowAt(const QPoint& point, bool* onHeader) const
{
    if (onHeader)
        *onHeader = false;
    for (int g = firstGroupReaching(point.y()); g < layouts.size(); ++g) {
        const GroupLayout& group = layouts.at(g);
        if (group.headerRect.top() > point.y())
            break;
        if (group.headerRect.contains(point)) {
            if (onHeader)
                *onHeader = true;
            return -1;
        }
        if (group.itemRects.isEmpty())
            continue;
        const QRect& first = group.itemRects.first();
        // Pitches are read off the laid-out rectangles; with one line or one item the fallback, a
        // pixel past the item, only keeps the division nonzero.
        const int pitchY = group.itemRects.size() > perLine
                               ? group.itemRects.at(perLine).top() - first.top()
                               : first.height() + 1;
        const int pitchX = perLine > 1 && group.itemRects.size() > 1
                               ? group.itemRects.at(1).left() - first.left()
                               : first.width() + 1;
        const int line = point.y() < first.top() ? -1 : (point.y() - first.top()) / pitchY;
        const int column = point.x() < first.left() ? -1 : (point.x() - first.left()) / pitchX;
        // Points in a gap left of the first column, above the first line or right of the last
        // column hit no item of this group.
        if (line < 0 || column < 0 || column >= perLine)
            continue;
        const int i = line * perLine + column;
        if (i < group.itemRects.size() && group.itemRects.at(i).contains(point))
            return group.firstRow + i;
    }
    return -1;
}

void GridLayout::visit(const QRect& area, const std::function<void(int group)>& onGroup,
                       const std::function<void(int row, const QRect& rect)>& onItem) const
{
    for (int g = firstGroupReaching(area.top()); g < layouts.size(); ++g) {
        const GroupLayout& group = layouts.at(g);
        if (group.headerRect.top() > area.bottom())
            break;
        if (onGroup)
            onGroup(g);
        if (!onItem || group.itemRects.isEmpty())
            continue;
        // Whole lines above the area are skipped by arithmetic.
        const QRect& first = group.itemRects.first();
        const int pitchY = group.itemRects.size() > perLine
                               ? group.itemRects.at(perLine).top() - first.top()
                               : first.height() + 1;
        const int skipLines = area.top() > first.bottom() ? (area.top() - first.top()) / pitchY : 0;
        for (int i = std::max(0, (skipLines - 1) * perLine); i < group.itemRects.size(); ++i) {
            const QRect& rect = group.itemRects.at(i);
            if (rect.top() > area.bottom())
                break;
            if (rect.intersects(area))
                onItem(group.firstRow + i, rect);
        }
    }
}
