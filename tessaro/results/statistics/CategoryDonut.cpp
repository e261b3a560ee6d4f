/*
 * Fills the overview page's donut chart and its figure labels from per-category totals.
 * categories() is one fixed table giving each category id its shown name, slice colour and label
 * stem. fill() looks each map entry up in that table, so an id missing from the table is skipped.
 * fill() first sets every count and size label of the panel to zero, then writes the totals and
 * each category's figures, and adds a slice only when the totals are complete.
 */
#include "CategoryDonut.h"

#include "TConstants.h"
#include "TUtils.h"

#include <QChart>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>

const QList<CategoryDonut::Category>& CategoryDonut::categories()
{
    // Function-local static: built once, on the first call, and the same list is handed back on
    // every later call.
    static const QList<Category> table{
        {CategoryImage, QStringLiteral("Images"), QColor(91, 143, 230), QStringLiteral("images")},
        {CategoryDocument, QStringLiteral("Documents"), QColor(241, 161, 85),
         QStringLiteral("documents")},
        {CategoryAudio, QStringLiteral("Musics"), QColor(236, 86, 76), QStringLiteral("musics")},
        {CategoryVideo, QStringLiteral("Videos"), QColor(113, 219, 206), QStringLiteral("videos")},
        {CategoryFolder, QStringLiteral("Folder"), QColor(250, 223, 98), QStringLiteral("folder")},
        {CategoryOther, QStringLiteral("Others"), QColor(155, 155, 155), QStringLiteral("others")},
    };
    return table;
}

float CategoryDonut::sliceValue(qint64 size, qint64 totalSize)
{
    if (totalSize <= 0)
        return 0.0f;
    // The share is a percent of the total, not a fraction: 25 MiB of 100 MiB gives 25.0.
    return float(size) / float(totalSize) * 100.0f;
}

void CategoryDonut::fill(QChart* chart, QWidget* panel, QLabel* centerSizeLabel,
                         const FileCategoryStatsMap& map, int count, qint64 totalSize,
                         bool complete)
{
    const QString unknown = tr("unknown");
    // The count columns are too narrow for the word in every language; the size beside says it.
    const QString noCount = QStringLiteral("\u2013");
    // Dropping the previous series first keeps a repeated fill from stacking a second donut on the
    // first.
    chart->removeAllSeries();
    auto* series = new QPieSeries(chart);
    series->setHoleSize(0.45);
    series->setPieSize(0.8);

    // Any label whose object name holds "num" or "size" goes back to zero first, so a category
    // missing from `map` does not keep its figure from an earlier fill; a name holding both ends
    // with the size text.
    const auto labels = panel->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        const QString name = label->objectName();
        if (name.contains(QLatin1String("num")))
            label->setText(QStringLiteral("0"));
        if (name.contains(QLatin1String("size")))
            label->setText(formatSize(0));
    }
    // A label name the panel lacks is skipped without error.
    const auto setLabel = [panel](const QString& name, const QString& text) {
        if (auto* label = panel->findChild<QLabel*>(name))
            label->setText(text);
    };
    setLabel(QStringLiteral("lab_all_num"), complete ? QStringLiteral("%1").arg(count) : noCount);
    setLabel(QStringLiteral("lab_all_size"), complete ? formatSize(totalSize) : unknown);
    if (centerSizeLabel)
        centerSizeLabel->setText(complete ? formatSize(totalSize) : unknown);

    // Slices are appended in the map's order, not the table's order.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const auto& table = categories();
        const auto category = std::find_if(table.cbegin(), table.cend(),
                                           [&it](const Category& c) { return c.id == it.key(); });
        if (category == table.cend())
            continue;
        // A category whose count is not known gets the dash and "unknown" and no slice, even when
        // `complete` is set.
        if (!it->known) {
            setLabel(QStringLiteral("lab_%1_num").arg(category->labelStem), noCount);
            setLabel(QStringLiteral("lab_%1_size").arg(category->labelStem), unknown);
            continue;
        }
        setLabel(QStringLiteral("lab_%1_num").arg(category->labelStem),
                 QStringLiteral("%1").arg(it->count));
        setLabel(QStringLiteral("lab_%1_size").arg(category->labelStem), formatSize(it->size));
        // When incomplete, the category's own figures are still shown, but no share of the whole
        // is drawn.
        if (!complete)
            continue;
        auto* slice =
            new QPieSlice(QStringLiteral("%1  %2").arg(category->name, formatSize(it->size)),
                          sliceValue(it->size, totalSize));
        slice->setColor(category->color);
        series->append(slice);
    }
    // Once, after the slices: a chart takes a series only once, and an empty result still
    // leaves an (empty) donut rather than none.
    chart->addSeries(series);

    chart->setBackgroundVisible(false);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::AllAnimations);
}
