#pragma once

#include "TPieChart.h"

#include <QColor>
#include <QCoreApplication>
#include <QList>

class QChart;
class QLabel;
class QWidget;

// The overview page's picture of one set of category totals: a donut with a slice per
// category and a count and size label per category.
class CategoryDonut
{
    Q_DECLARE_TR_FUNCTIONS(CategoryDonut)

public:
    struct Category
    {
        int id;
        // Shown as it stands, not translated.
        QString name;
        QColor color;
        // "lab_<stem>_num" and "lab_<stem>_size" in the figures panel.
        QString labelStem;
    };

    static const QList<Category>& categories();

    // A slice's share in percent. When every found file is empty there is nothing to divide
    // by: each slice is then 0 rather than not-a-number.
    static float sliceValue(qint64 size, qint64 totalSize);

    // Replaces whatever the chart shows by one donut of `map` and fills the labels of `panel`
    // and the centre label. Sizes not `complete`, or of a category not known, read "unknown"
    // (their counts a dash); an incomplete count draws no slices, which would show shares of an
    // unknown whole.
    static void fill(QChart* chart, QWidget* panel, QLabel* centerSizeLabel,
                     const FileCategoryStatsMap& map, int count, qint64 totalSize,
                     bool complete = true);
};
