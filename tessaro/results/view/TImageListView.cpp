/*
 * Draws result images either as a grouped card grid (IconView) or as a flat list of compact or
 * detail rows, and turns presses, drags, keys and menus into selection changes, check changes on
 * TImageModel and signals. In the grid, positions come from a GridLayout that ensureLayout()
 * rebuilds lazily when the headers, item size or viewport width change; the flat modes compute
 * positions from columns, spacing and item size. Scrolling restarts a short timer whose timeout
 * asks the model for the thumbnails of rows in and near the viewport and cancels tasks outside
 * them. Painting scales what has arrived into each box through a cache keyed by path.
 */
#include "TImageListView.h"

#include "AppGlobals.h"
#include "FittedWord.h"
#include "TImageModel.h"
#include "TUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace {

// Extra width given to the count badge image beyond its own width in the compact row.
constexpr int badgeMargin = 10;

// Elides only when the text is wider than the box; text that fits is returned as is.
QString elided(const QString& text, const QFontMetrics& metrics, Qt::TextElideMode mode, int width)
{
    return metrics.horizontalAdvance(text) > width ? metrics.elidedText(text, mode, width) : text;
}

// Loads an image from the application's resource prefix; a missing name gives a null image, which
// each drawing site checks before drawing.
QImage resource(const QString& name)
{
    return QImage(QStringLiteral(":/resource/") + name);
}

} // namespace

TImageListView::TImageListView(QWidget* parent) : QAbstractItemView(parent)
{
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionMode(MultiSelection);
    setSelectionBehavior(SelectItems);
    setAutoScroll(false);
    // Mouse tracking on both the widget and the viewport lets mouseMoveEvent see moves with no
    // button held, which the card tooltip needs.
    setAttribute(Qt::WA_MouseTracking, true);
    viewport()->setAttribute(Qt::WA_MouseTracking, true);

    uncheckedImage = resource(QStringLiteral("unchkImage.png"));
    checkedImage = resource(QStringLiteral("chkImage.png"));
    groupDeleteImage = resource(QStringLiteral("selected_del.png"));
    badgeImage = resource(QStringLiteral("tipsBg_normal.png"));
    badgeImageSelected = resource(QStringLiteral("tipsBg_selected.png"));
    if (!noSelectionLiteBgImage.isEmpty())
        emptyImage = resource(noSelectionLiteBgImage);

    thumbnailTimer = new QTimer(this);
    thumbnailTimer->setSingleShot(true);
    // Each scroll step restarts the 150 ms timer, so thumbnails are requested once scrolling
    // pauses, not for every row passed on the way.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { thumbnailTimer->start(150); });
    connect(thumbnailTimer, &QTimer::timeout, this, &TImageListView::requestVisibleThumbnails);
}

TImageListView::~TImageListView() = default;

// Null when the model is not a TImageModel; callers that need its methods check for that.
TImageModel* TImageListView::imageModel() const
{
    return qobject_cast<TImageModel*>(model());
}

int TImageListView::rows() const
{
    // Top-level rows under the root index; 0 without a model.
    return model() ? model()->rowCount(rootIndex()) : 0;
}

// Moves the rowsRemoved connection from the old model to the new one.
void TImageListView::setModel(QAbstractItemModel* newModel)
{
    if (model())
        disconnect(model(), &QAbstractItemModel::rowsRemoved, this, &TImageListView::rowsRemoved);
    QAbstractItemView::setModel(newModel);
    if (newModel)
        connect(newModel, &QAbstractItemModel::rowsRemoved, this, &TImageListView::rowsRemoved,
                Qt::UniqueConnection);
    // Scaled copies are keyed by path and belong to the previous model's pictures, so they are
    // dropped.
    scaledCache.clear();
    updateThumbnailDemand();
}

// --- modes and layout ---------------------------------------------------------------------------

void TImageListView::setViewMode(ViewMode newMode)
{
    // Setting the same mode again changes nothing.
    if (newMode == mode)
        return;
    mode = newMode;
    // Only the card grid is grouped; compact and detail rows are one full-width item per line.
    grouped = mode == IconView;
    if (mode == IconView) {
        itemWidth = itemHeight = 160;
    } else {
        itemHeight = mode == CompactView ? 60 : 300;
        // Compact rows set spacing to 2; the other modes keep whatever spacing was set before.
        if (mode == CompactView)
            spacing = 2;
        itemWidth = viewport()->width();
    }
    // Marks the layout stale before handleResize recomputes columns and the scroll range from it.
    invalidateLayout();
    handleResize();
}

void TImageListView::setItemSize(int side)
{
    // Only the grid takes a chosen size; list rows are sized by their mode.
    if (mode != IconView)
        return;
    itemWidth = itemHeight = side;
    invalidateLayout();
    handleResize();
}

void TImageListView::setGroupLayout(const QList<GroupHeader>& headers)
{
    groupHeaders = headers;
    invalidateLayout();
    ensureLayout();
    // Rows removed one by one (not by a reset) leave no other call that would set the range.
    updateGeometries();
    viewport()->update();
}

const QList<GroupLayout>& TImageListView::groupLayouts()
{
    // The layout is rebuilt first if stale, so the groups returned match the current width.
    ensureLayout();
    return layout.groups();
}

// Linear search by key; the pointer points into the built layout and stays valid only until the
// next rebuild.
const GroupLayout* TImageListView::groupLayoutFor(const QString& key)
{
    for (const GroupLayout& group : groupLayouts())
        if (group.key == key)
            return &group;
    return nullptr;
}

void TImageListView::setCheckEnabled(bool enabled)
{
    checkEnabled = enabled;
}

void TImageListView::setCloudMode(bool cloud)
{
    cloudMode = cloud;
}

void TImageListView::invalidateLayout()
{
    layoutDirty = true;
}

// Rebuilds only when invalidated or when the viewport width changed since the last build, so its
// many callers can call it freely.
void TImageListView::ensureLayout() const
{
    // Laid out with the viewport's width: the scroll bar's strip holds no cards.
    const int width = viewport()->width();
    if (!layoutDirty && width == layoutWidth)
        return;
    // headerHeight and groupSpacing are passed in place of GridLayout's defaults.
    layout.build(width, groupHeaders, itemWidth, itemHeight, headerHeight, groupSpacing);
    layoutWidth = width;
    layoutDirty = false;
}

void TImageListView::handleResize()
{
    const int vpW = viewport()->width();
    if (mode == IconView) {
        // Columns feed the flat geometry, keyboard moves and thumbnail demand; the grid's own
        // items per line come from GridLayout.
        columns = std::max(1, (vpW - spacing) / (itemWidth + spacing));
    } else {
        columns = 1;
        // List rows are as wide as the viewport, so a resize changes their width.
        itemWidth = vpW;
        if (mode == CompactView) {
            itemHeight = 60;
            // Compact rows restore their height and spacing on each resize; detail rows only their
            // height.
            spacing = 2;
        } else {
            itemHeight = 300;
        }
    }
    updateGeometries();
    updateThumbnailDemand();
    viewport()->update();
}

// The box each mode paints a thumbnail into, so the model can load thumbnails at the size they are
// drawn. Example: a 160 card gives 136 by 136, a 60 compact row 48 by 50.
QSize TImageListView::thumbnailBox() const
{
    switch (mode) {
    case CompactView:
        return QSize(itemHeight - 12, itemHeight - 10);
    case IconView:
        return QSize(itemWidth - 24, itemHeight - 24);
    case DetailView:
        return QSize(itemWidth - itemWidth / 2 - 4, itemHeight - 4);
    }
    return {};
}

void TImageListView::updateThumbnailDemand()
{
    TImageModel* images = imageModel();
    if (!images)
        return;
    const QSize box = thumbnailBox();
    // Example: compact rows of 60 with spacing 2 in a 600-pixel viewport: 600 / 62 is 9, plus 4
    // gives 13 lines, times one column asks for 13 thumbnails up to 50 pixels on their longer
    // side.
    const int pitch = itemHeight + (grouped ? groupSpacing : spacing);
    // The lines a viewport can show, cut ones included, and the margin line on either side.
    const int lines = viewport()->height() / std::max(pitch, 1) + 4;
    // Side is the box's longer edge; count is how many thumbnails that many lines can show.
    images->setThumbnailDemand(std::max(box.width(), box.height()), lines * columns);
}

void TImageListView::resizeEvent(QResizeEvent*)
{
    handleResize();
}

void TImageListView::updateGeometries()
{
    const int vpH = viewport()->height();
    // The grid's range comes from the built layout's content height; the page step is one
    // viewport.
    if (grouped) {
        ensureLayout();
        verticalScrollBar()->setRange(0, std::max(0, layout.contentHeight() - vpH));
        verticalScrollBar()->setPageStep(vpH);
        return;
    }
    // Example: 10 compact rows in one column take 10 × 62 + 2 = 622 pixels; in a 500-pixel
    // viewport the bar runs from 0 to 122.
    const int lines = (rows() + columns - 1) / columns;
    const int contentHeight = (itemHeight + spacing) * lines + spacing;
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - vpH));
}

void TImageListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    updateGeometries();
    viewport()->update();
}

void TImageListView::rowsRemoved(const QModelIndex&, int, int)
{
    // In the grid the result window hands in new headers, which lay out again.
    if (mode == IconView)
        return;
    updateGeometries();
    viewport()->update();
}

// --- geometry -----------------------------------------------------------------------------------

int TImageListView::horizontalOffset() const
{
    // No horizontal offset: items are laid out within the viewport's width.
    return 0;
}

int TImageListView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool TImageListView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

// Rectangle selection is done by mouseMoveEvent's rubber band, so the base class's call does
// nothing here.
void TImageListView::setSelection(const QRect&, QItemSelectionModel::SelectionFlags) {}

QRegion TImageListView::visualRegionForSelection(const QItemSelection&) const
{
    return {};
}

QModelIndexList TImageListView::selectedIndexes() const
{
    return QAbstractItemView::selectedIndexes();
}

QRect TImageListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    // The grid's rectangles are in content coordinates; shifting by the scroll value puts them in
    // the viewport. A null rectangle, for a row no group covers, is returned unshifted so it stays
    // null.
    if (grouped) {
        ensureLayout();
        const QRect rect = layout.itemRect(row);
        return rect.isNull() ? rect : rect.translated(0, -verticalOffset());
    }
    // Example: one column, row 3, compact 60 with spacing 2: top = 2 + 3 × 62 = 188 before the
    // scroll value is taken off.
    return QRect(spacing + (row % columns) * (itemWidth + spacing),
                 spacing + (row / columns) * (itemHeight + spacing) - verticalOffset(), itemWidth,
                 itemHeight);
}

QModelIndex TImageListView::indexAt(const QPoint& point) const
{
    if (!model())
        return {};
    int row = -1;
    if (grouped) {
        ensureLayout();
        // The point moves to content coordinates before the layout is asked.
        row = layout.rowAt(point + QPoint(0, verticalOffset()));
    } else {
        row = (point.y() - spacing + verticalOffset()) / (itemHeight + spacing) * columns +
              (point.x() - spacing) / (itemWidth + spacing);
    }
    // Rows past the model, or -1, give an invalid index.
    if (row < 0 || row >= rows())
        return {};
    return model()->index(row, 0, rootIndex());
}

void TImageListView::scrollTo(const QModelIndex& index, ScrollHint)
{
    if (!index.isValid())
        return;
    const QRect r = visualRect(index);
    const QRect area = viewport()->rect();
    // Scrolls by just the part of the rectangle that sticks out, above first, otherwise below.
    if (r.top() < area.top())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + r.top() - area.top());
    else if (r.bottom() > area.bottom())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + r.bottom() - area.bottom());
    if (r.left() < area.left())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.left() - area.left());
    else if (r.right() > area.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + r.right() - area.right());
}

// Returns the first row of the line at the offset and an end one past the rows that two more lines
// than the viewport holds can show. Example: pitch 62, offset 130, height 600, one column: first
// 2, end min(rowCount, 13).
std::pair<int, int> TImageListView::flatRowRange(int offset, int viewportHeight, int itemHeight,
                                                 int spacing, int columns, int rowCount)
{
    const int pitch = itemHeight + spacing;
    const int first = std::max(0, offset / pitch * columns);
    const int last = std::min(rowCount, (viewportHeight / pitch + 2) * columns + first);
    return {first, last};
}

std::pair<int, int> TImageListView::visibleRowRange()
{
    // No rows gives an empty range at row 0.
    if (rows() == 0)
        return {0, 0};
    if (!grouped)
        return flatRowRange(verticalOffset(), viewport()->height(), itemHeight, spacing, columns,
                            rows());
    ensureLayout();
    // Cards only, not the groups they are in: a group of thousands scrolled to its middle
    // shows a few dozen of them.
    const int margin = itemHeight + groupSpacing;
    const QRect area =
        viewport()->rect().translated(0, verticalOffset()).adjusted(0, -margin, 0, margin);
    int first = -1;
    int last = -1;
    // Called per card in top-to-bottom order; min and max keep the bounds right either way.
    layout.visit(area, nullptr, [&](int row, const QRect&) {
        first = first < 0 ? row : std::min(first, row);
        last = std::max(last, row);
    });
    // Inclusive bounds; {0, -1} when no card meets the area, which makes the request loop run zero
    // times.
    return first < 0 ? std::pair{0, -1} : std::pair{first, last};
}

void TImageListView::requestVisibleThumbnails()
{
    if (TImageModel* images = imageModel()) {
        const auto [first, last] = visibleRowRange();
        // Pending loads for rows outside the range are cancelled before the range is requested
        // again.
        images->cancelTasksOutside(first, last);
        for (int row = first; row <= last; ++row)
            images->requestThumbnail(row);
    }
    viewport()->update();
}

// --- painting -----------------------------------------------------------------------------------

QString TImageListView::similarityBadgeText(int type, bool similar, int similarity,
                                            bool hasThumbnail)
{
    // Example: type 1 with a thumbnail, similar, 87 gives "87%"; one that is not similar gives
    // "100%"; any other type, or no thumbnail, gives no badge.
    if (type != 1 || !hasThumbnail)
        return {};
    return similar ? QString::number(similarity) + QLatin1Char('%') : QStringLiteral("100%");
}

void TImageListView::paintEvent(QPaintEvent* event)
{
    if (!model())
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    // The damaged area is cleared to white before anything is drawn on it.
    painter.fillRect(event->rect(), Qt::white);
    // An empty grid or detail list shows the empty picture centred on the widget; an empty compact
    // list stays white.
    if (rows() == 0 && mode != CompactView) {
        if (!emptyImage.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(width() / 2 - emptyImage.width() / 2,
                              height() / 2 - emptyImage.height() / 2, emptyImage);
        }
        return;
    }
    if (grouped) {
        paintGroups(painter);
    } else {
        // Only the rows that can reach the viewport are visited, and of those only the ones
        // meeting the damaged rectangle are painted.
        const auto [first, last] = flatRowRange(verticalOffset(), viewport()->height(), itemHeight,
                                                spacing, columns, rows());
        for (int row = first; row < last; ++row) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            const QRect rect = visualRect(index);
            if (!rect.intersects(event->rect()))
                continue;
            if (mode == CompactView)
                paintGroupRow(painter, row, rect);
            else
                paintDetailRow(painter, index, rect);
        }
    }
    // The band is painted last so it lies over the items.
    if (rubberBandActive && !rubberRect.isNull()) {
        painter.setPen(
            QPen(QColor(30, 144, 255, 255), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(QColor(30, 144, 255, 40));
        painter.drawRect(rubberRect);
    }
}

QPixmap TImageListView::scaledThumbnail(const QPixmap& pixmap, const QString& path,
                                        const QSize& size)
{
    // The model loads thumbnails at the size of the box: most need no scaling at all.
    if (pixmap.size().scaled(size, Qt::KeepAspectRatio) == pixmap.size())
        return pixmap;
    // A cached copy is reused only when it was made from the same pixmap (same cacheKey) for the
    // same box.
    if (const ScaledThumbnail* hit = scaledCache.object(path);
        hit && hit->source == pixmap.cacheKey() && hit->box == size)
        return hit->pixmap;
    const QPixmap scaled = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Replaces the file's copy at another size or of another picture.
    const qint64 bytes = qint64(scaled.width()) * scaled.height() * std::max(scaled.depth(), 8) / 8;
    // Cost is the scaled copy's bytes, at least one per pixel and at least one in all, so the
    // cache's budget is counted in memory. Example: 136 by 90 at depth 32 costs 48960.
    scaledCache.insert(path, new ScaledThumbnail{pixmap.cacheKey(), size, scaled},
                       std::max<qint64>(bytes, 1));
    return scaled;
}

void TImageListView::paintThumbnail(QPainter& painter, const QModelIndex& index,
                                    const QRect& target, bool withBadge)
{
    // The model's thumbnail may still be missing while it loads.
    const QPixmap pixmap = index.data(TImageModel::ThumbnailRole).value<QPixmap>();
    // A missing or empty pixmap falls through to the loading word.
    const bool usable = !pixmap.isNull() && pixmap.width() > 0 && pixmap.height() > 0;
    if (usable && target.width() > 0 && target.height() > 0) {
        const QPixmap scaled =
            scaledThumbnail(pixmap, index.data(TImageModel::PathRole).toString(), target.size());
        const QRect drawn(target.left() + (target.width() - scaled.width()) / 2,
                          target.top() + (target.height() - scaled.height()) / 2, scaled.width(),
                          scaled.height());
        painter.drawPixmap(drawn.topLeft(), scaled);
        // Cards and detail rows pass true; compact rows pass false and show no badge.
        if (withBadge)
            paintSimilarityBadge(
                painter, drawn,
                similarityBadgeText(index.data(TImageModel::TypeRole).toInt(),
                                    index.data(TImageModel::SimilarRole).toBool(),
                                    index.data(TImageModel::SimilarityRole).toInt(), true));
        return;
    }
    const QString loading = mode == CompactView
                                //: Alone in a tile 48 pixels wide: keep it short.
                                ? tr("Loading")
                                : tr("Loading...");
    // Compact and detail rows draw the word in gray; cards keep the painter's pen.
    if (mode == CompactView || mode == DetailView)
        painter.setPen(QPen(QColor("gray"), 1, Qt::SolidLine));
    // Grid cards give the word a box 4 pixels wider and trimmed at top and bottom; list rows use
    // the thumbnail box as is.
    const QRect box = mode == IconView ? target.adjusted(-2, 8, 2, -38) : target;
    // Small tiles are narrower than the word in several languages.
    const FittedWord fitted = FittedWord::fit(painter.font(), loading, box.width());
    // save and restore keep the fitted font from reaching later text.
    painter.save();
    painter.setFont(fitted.font);
    painter.drawText(box, Qt::AlignCenter, fitted.text);
    painter.restore();
}

void TImageListView::paintSimilarityBadge(QPainter& painter, const QRect& rect, const QString& text)
{
    if (text.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The badge sits in the picture's top-right corner, 36 by 20.
    const QRect box(rect.right() - 36, rect.top(), 36, 20);
    QLinearGradient gradient(QPointF(box.topLeft()) + QPointF(0.5, 0.5),
                             QPointF(box.bottomRight()) + QPointF(0.5, 0.5));
    gradient.setColorAt(0, QColor(0, 0, 0, 200));
    gradient.setColorAt(1, QColor(0, 0, 0, 140));
    // A dark translucent rounded box under white bold 8-point text.
    painter.setOpacity(0.85);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(box, 5, 5);
    QFont font = painter.font();
    font.setPointSize(8);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void TImageListView::paintGroupRow(QPainter& painter, int row, const QRect& rect)
{
    const QModelIndex index = model()->index(row, 0, rootIndex());
    // Selection shows as a blue fill with white text and counts.
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    const int x1 = rect.left();
    const int y1 = rect.top();
    const int x2 = rect.right();
    painter.save();
    if (selected)
        painter.fillRect(rect, QColor("#3b99fc"));
    // With a 60 row this leaves a 48 by 50 box at the row's left, the compact thumbnail box, so no
    // rescaling is needed.
    paintThumbnail(painter, index, rect.adjusted(6, 6, itemHeight - 6 - rect.width(), -4), false);

    const QColor namePen = selected ? QColor(Qt::white) : QColor(Qt::black);
    const QColor sizePen = selected ? QColor(Qt::white) : QColor("#9c9c9c");
    const QColor countPen = selected ? QColor(Qt::white) : QColor("#3b99fc");

    const QRect nameBox(QPoint(x1 + itemHeight + 5, y1 + 10), QPoint((x2 - x1) - 70, y1 + 29));
    painter.setPen(namePen);
    painter.drawText(nameBox,
                     elided(index.data(TImageModel::NameRole).toString(), painter.fontMetrics(),
                            Qt::ElideRight, nameBox.width()),
                     QTextOption());
    painter.setPen(sizePen);
    painter.drawText(QRect(x1 + itemHeight + 5, y1 + 30, 100, 20), Qt::AlignLeft | Qt::AlignTop,
                     index.data(TImageModel::SizeTextRole).toString());

    // The badge image under the counts switches with selection.
    const QImage& badge = selected ? badgeImageSelected : badgeImage;
    if (!badge.isNull())
        painter.drawImage(QRect(x2 - 60, y1 + 23, badge.width() + badgeMargin, badge.height()),
                          badge);
    painter.setPen(sizePen);
    // Right count: the group's total in the gray size color; left count, over the badge: its
    // selected entries in blue.
    painter.drawText(QRect(x2 - 35, y1 + 25, 25, 20), Qt::AlignCenter,
                     formatCount(index.data(TImageModel::CountRole).toInt()));
    painter.setPen(countPen);
    painter.drawText(QRect(x2 - 60, y1 + 25, 25, 20), Qt::AlignCenter,
                     formatCount(index.data(TImageModel::SelectedCountRole).toInt()));
    painter.restore();
}

void TImageListView::paintCard(QPainter& painter, const QModelIndex& index, const QRect& rect)
{
    if (!index.isValid())
        return;
    painter.save();
    // A selected card gets a translucent blue fill behind its picture.
    if (selectionModel() && selectionModel()->isSelected(index))
        painter.fillRect(rect, QColor(0, 128, 255, 80));
    // With a 160 card this is 136 by 136, the grid's thumbnail box; the 22 pixels below hold the
    // check box and name.
    const QRect picture = rect.adjusted(12, 2, -12, -22);
    paintThumbnail(painter, index, picture, true);
    const QImage& box =
        index.data(TImageModel::CheckedRole).toBool() ? checkedImage : uncheckedImage;
    if (!box.isNull())
        painter.drawImage(QRect(rect.left() + 10, rect.bottom() - 18, 14, 14), box);
    const QRect nameBox(QPoint(rect.left() + 30, rect.bottom() - 18),
                        QPoint(rect.right() - 10, rect.bottom() + 1));
    painter.setPen(QColor("#000000"));
    painter.drawText(nameBox, Qt::AlignHCenter,
                     elided(index.data(TImageModel::NameRole).toString(), painter.fontMetrics(),
                            Qt::ElideRight, nameBox.width()));
    painter.restore();
}

void TImageListView::paintDetailRow(QPainter& painter, const QModelIndex& index, const QRect& rect)
{
    if (!index.isValid())
        return;
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    // The picture takes the left half of the row, captions and values the right.
    const int half = rect.width() / 2;
    painter.save();
    if (selected)
        painter.fillRect(rect, QColor(0, 128, 255, 80));
    const QRect picture = rect.adjusted(2, 2, -half, -2);
    paintThumbnail(painter, index, picture, true);

    painter.setPen(QPen(QColor("#9c9c9c"), 1, Qt::SolidLine));
    const TImageModel* images = imageModel();
    // With no model or a cloudType of 20 the full path is shown, otherwise the folder part of the
    // cloud path.
    const bool local = !images || images->cloudType == 20;
    const QString path = local
                             ? index.data(TImageModel::PathRole).toString()
                             : QFileInfo(index.data(TImageModel::CloudPathRole).toString()).path();
    const QList<std::pair<QString, QString>> lines{
        {TImageModel::dateCaption(index.data(TImageModel::DateCreatedRole).toBool()),
         index.data(TImageModel::DateRole).toString()},
        {tr("Size:"), index.data(TImageModel::SizeTextRole).toString()},
        {tr("Resolution:"), index.data(TImageModel::ResolutionRole).toString()},
        {tr("Path:"), path}};
    // Tops of the four caption lines, 22 pixels apart, measured from the picture's top.
    const int tops[] = {35, 57, 79, 101};
    // The captions' column is as wide as the longest caption in the language shown.
    int captionWidth = 100;
    for (const auto& line : lines)
        captionWidth = std::max(captionWidth, painter.fontMetrics().horizontalAdvance(line.first));
    for (int i = 0; i < lines.size(); ++i) {
        const QRect label(picture.right(), picture.top() + tops[i], captionWidth, 20);
        // The value column starts 11 pixels past the caption column and takes the rest of the
        // row's right half.
        QRect value(label.right() + 11, label.top(), half - captionWidth - 10, 20);
        // The row reaches one spacing past the viewport's edge; its values end inside it.
        value.setRight(std::min(value.right(), viewport()->width() - 1 - spacing));
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, lines.at(i).first);
        // The first three values are drawn as they are; only the path is elided.
        if (i < 3) {
            painter.drawText(value, Qt::AlignLeft | Qt::AlignVCenter, lines.at(i).second);
        } else {
            // Middle elision keeps the path's beginning and end visible.
            QTextOption option(Qt::AlignLeft | Qt::AlignTop | Qt::AlignVCenter);
            option.setWrapMode(QTextOption::WordWrap);
            painter.drawText(
                value,
                elided(lines.at(i).second, painter.fontMetrics(), Qt::ElideMiddle, value.width()),
                option);
        }
    }
    const QImage& box =
        index.data(TImageModel::CheckedRole).toBool() ? checkedImage : uncheckedImage;
    if (!box.isNull())
        painter.drawImage(QRect(picture.right() + 10, picture.top() + 8, 14, 14), box);

    painter.setPen(QColor(selected ? "#FFFFFF" : "#000000"));
    // The previous font is put back after the name so later text starts from it.
    const QFont previous = painter.font();
    QFont font = previous;
    font.setWeight(QFont::Bold);
    font.setPointSize(12);
    painter.setFont(font);
    // The bold name sits right of the check box drawn at picture.right() + 10.
    const QRect nameBox(picture.right() + 35, picture.top(), half - 10, 25);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     elided(index.data(TImageModel::NameRole).toString(), painter.fontMetrics(),
                            Qt::ElideMiddle, nameBox.width() - 50));
    painter.setFont(previous);
    painter.restore();
}

// A 14-pixel check box 40 pixels from the header's right end, centred vertically: in a 30-pixel
// header its top is 8 below the header's.
QRect TImageListView::groupCheckRect(const QRect& h) const
{
    return QRect(h.right() - 40, h.top() + (h.bottom() - h.top() - 13) / 2, 14, 14);
}

// The 30 by 20 hot area of the delete button and its arrow, 80 pixels from the right end; a
// 30-pixel header puts it 5 below the top.
QRect TImageListView::groupMenuRect(const QRect& h) const
{
    return QRect(h.right() - 80, h.top() + (h.bottom() - h.top() - 19) / 2, 30, 20);
}

void TImageListView::paintGroups(QPainter& painter)
{
    ensureLayout();
    const int offset = verticalOffset();
    // The viewport rectangle in content coordinates, which visit() expects.
    const QRect area = viewport()->rect().translated(0, offset);
    layout.visit(
        area,
        [&](int g) {
            const GroupLayout& group = layout.groups().at(g);
            const QRect h = group.headerRect.translated(0, -offset);
            painter.fillRect(h, QColor("#f8f8f8"));
            QString title = group.name;
            // While the clicked card is in this group, the header shows that card's name instead
            // of the group's.
            if (clicked >= group.firstRow && clicked < group.firstRow + group.count)
                title =
                    model()->index(clicked, 0, rootIndex()).data(TImageModel::NameRole).toString();
            const QRect titleBox = h.adjusted(10, 0, -90, 0);
            painter.setPen(Qt::gray);
            painter.drawText(
                titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                elided(title, painter.fontMetrics(), Qt::ElideMiddle, titleBox.width()));
            // The group's box is checked only when every member is; the loop stops at the first
            // unchecked one, and an empty group counts as checked.
            bool allChecked = true;
            for (int i = 0; i < group.count && allChecked; ++i)
                allChecked = model()
                                 ->index(group.firstRow + i, 0, rootIndex())
                                 .data(TImageModel::CheckedRole)
                                 .toBool();
            const QImage& box = allChecked ? checkedImage : uncheckedImage;
            if (!box.isNull())
                painter.drawImage(groupCheckRect(h), box);
            // Same left and top as groupMenuRect but 20 wide: the icon alone, with the arrow drawn
            // beside it.
            const QRect button(h.right() - 80, h.top() + (h.bottom() - h.top() - 19) / 2, 20, 20);
            if (!groupDeleteImage.isNull())
                QIcon(QPixmap::fromImage(groupDeleteImage))
                    .paint(&painter, button, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
            // An 8 by 5 downward triangle just right of the icon marks the button as opening a
            // menu.
            const QRect t(button.right() + 4,
                          button.top() + 6 + (button.bottom() - button.top() - 10) / 2, 8, 5);
            QPainterPath triangle;
            triangle.moveTo(t.left(), t.top());
            triangle.lineTo(t.right(), t.top());
            triangle.lineTo(t.center().x(), t.bottom());
            triangle.closeSubpath();
            painter.fillPath(triangle, Qt::black);
        },
        [&](int row, const QRect& rect) {
            // Card rectangles come in content coordinates and are shifted into the viewport.
            paintCard(painter, model()->index(row, 0, rootIndex()), rect.translated(0, -offset));
        });
}

// --- interaction --------------------------------------------------------------------------------

QAction* TImageListView::runMenu(QMenu& menu, const QPoint& globalPos)
{
    // A set menuRunner answers in place of showing the menu; otherwise the menu runs modally at
    // the given point.
    return menuRunner ? menuRunner(menu, globalPos) : menu.exec(globalPos);
}

QRect TImageListView::itemCheckRect(const QRect& r) const
{
    // Near where paintCard and paintDetailRow draw the check box; the press handler widens it by 5
    // pixels on each side.
    if (mode == IconView)
        return QRect(r.left() + 10, r.bottom() - 20, 14, 14);
    const QRect picture = r.adjusted(2, 2, -r.width() / 2, -2);
    return QRect(picture.right() + 10, picture.top() + 8, 14, 14);
}

void TImageListView::endBand()
{
    rubberBandActive = false;
    rubberRect = QRect();
}

// Example: rows 3, 4, 5 and 9 become the ranges 3–5 and 9–9. The rows must be ascending for runs
// to join.
QItemSelection TImageListView::rowsSelection(const QList<int>& sortedRows) const
{
    // Consecutive rows become one range: selections stay small however many rows they hold.
    QItemSelection selection;
    for (int i = 0; i < sortedRows.size();) {
        int j = i;
        while (j + 1 < sortedRows.size() && sortedRows.at(j + 1) == sortedRows.at(j) + 1)
            ++j;
        selection.append(QItemSelectionRange(model()->index(sortedRows.at(i), 0, rootIndex()),
                                             model()->index(sortedRows.at(j), 0, rootIndex())));
        i = j + 1;
    }
    return selection;
}

void TImageListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractItemView::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (grouped && model()) {
        ensureLayout();
        const int offset = verticalOffset();
        // Headers within 40 pixels above or below the press, in content coordinates, are visited;
        // their check and menu areas are widened by 4 pixels on each side.
        const QRect area(QPoint(0, pos.y() + offset - 40),
                         QPoint(viewport()->width(), pos.y() + offset + 40));
        const GroupLayout* hitGroup = nullptr;
        bool onCheck = false;
        QRect button;
        layout.visit(
            area,
            [&](int g) {
                // The first header hit wins.
                if (hitGroup)
                    return;
                const GroupLayout& group = layout.groups().at(g);
                const QRect h = group.headerRect.translated(0, -offset);
                if (groupCheckRect(h).adjusted(-4, -4, 4, 4).contains(pos)) {
                    hitGroup = &group;
                    onCheck = true;
                } else if (groupMenuRect(h).adjusted(-4, -4, 4, 4).contains(pos)) {
                    hitGroup = &group;
                    button = groupMenuRect(h);
                }
            },
            nullptr);
        if (hitGroup) {
            // A hit header takes the press whole: no selection and no band.
            if (onCheck)
                toggleGroupChecks(*hitGroup);
            else
                runGroupMenu(*hitGroup, button);
            event->accept();
            return;
        }
    }

    // Each remaining left press starts a rubber band; a press on a check box ends it again when
    // checking is on.
    pressPos = pos;
    rubberBandActive = true;
    rubberRect = QRect(pressPos, QSize());
    // Presses outside any item pass to the base class with the band already started.
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) {
        QAbstractItemView::mousePressEvent(event);
        return;
    }
    // The group list has no check boxes: a press anywhere on a row selects it.
    if (mode != CompactView &&
        itemCheckRect(visualRect(index)).adjusted(-5, -5, 5, 5).contains(pos)) {
        // A press on a check box is accepted even when checking is off, so it never selects the
        // row.
        event->accept();
        if (!checkEnabled)
            return;
        endBand();
        if (TImageModel* images = imageModel())
            images->setItemChecked(index, !index.data(TImageModel::CheckedRole).toBool(),
                                   TImageModel::CheckedRole, true);
        viewport()->update();
        return;
    }

    QItemSelectionModel* selection = selectionModel();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Control toggles the pressed row alone.
    if (modifiers & Qt::ControlModifier) {
        selection->select(index, QItemSelectionModel::Toggle);
    } else if (modifiers & Qt::ShiftModifier) {
        const QModelIndexList selected = selection->selectedIndexes();
        if (!selected.isEmpty()) {
            // Shift extends from the last selected index to the pressed row, adding to the
            // selection; with nothing selected it does nothing.
            const int anchor = selected.last().row();
            const int from = std::min(anchor, index.row());
            const int to = std::max(anchor, index.row());
            selection->select(QItemSelection(model()->index(from, 0, rootIndex()),
                                             model()->index(to, 0, rootIndex())),
                              QItemSelectionModel::Select);
        }
    } else {
        // A plain press makes the row the only selected one and the current index; in the grid it
        // also becomes the clicked card, whose name the header then shows and whose tooltip mouse
        // moves give.
        selection->clearSelection();
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Current);
        if (grouped)
            clicked = index.row();
    }
    viewport()->update();
    QAbstractItemView::mousePressEvent(event);
}

void TImageListView::toggleGroupChecks(const GroupLayout& group)
{
    if (!checkEnabled)
        return;
    endBand();
    TImageModel* images = imageModel();
    if (!images)
        return;
    const QList<int> members = groupRows(group);
    // Checks all members when any is unchecked, otherwise unchecks all: a fully checked group
    // toggles off.
    bool newValue = false;
    for (int row : members) {
        if (!model()->index(row, 0, rootIndex()).data(TImageModel::CheckedRole).toBool()) {
            newValue = true;
            break;
        }
    }
    QList<std::pair<int, bool>> states;
    states.reserve(members.size());
    for (int row : members)
        states.append({row, newValue});
    // The whole group goes to the model in one call with its key.
    images->setRowsChecked(group.key, states);
    viewport()->update();
}

QList<int> TImageListView::groupRows(const GroupLayout& group) const
{
    // Only rows that hold the group's key: a record laid out before the rows changed may reach
    // into another group.
    QList<int> members;
    // Rows are clamped to the model's range before their keys are compared.
    const int end = std::min(group.firstRow + group.count, rows());
    for (int row = std::max(group.firstRow, 0); row < end; ++row)
        if (model()->index(row, 0, rootIndex()).data(TImageModel::KeyRole).toString() == group.key)
            members << row;
    return members;
}

QStringList TImageListView::groupFiles(const GroupLayout& group) const
{
    // Paths of the rows groupRows keeps, in row order.
    QStringList files;
    for (int row : groupRows(group))
        files << model()->index(row, 0, rootIndex()).data(TImageModel::PathRole).toString();
    return files;
}

void TImageListView::runGroupMenu(const GroupLayout& group, const QRect& button)
{
    if (!checkEnabled)
        return;
    endBand();
    // The first row's type decides whether the image-quality and resolution rules are offered.
    const int type =
        model()->index(group.firstRow, 0, rootIndex()).data(TImageModel::TypeRole).toInt();
    // A local menu, run modally below the header's menu button.
    QMenu menu;
    const auto add = [&](const QString& text, int data) { menu.addAction(text)->setData(data); };
    // Negative data codes are handled here as delete and ignore; any other code goes to
    // groupRuleSelector as the rule chosen.
    add(tr("Delete selected"), -101);
    add(tr("Ignore this group"), -100);
    menu.addSeparator();
    add(tr("Select by Filename"), 2);
    add(tr("Select by Priority"), 3);
    add(tr("Select Newest"), 0);
    add(tr("Select Oldest"), 1);
    if (type == 1) {
        add(tr("Select high-quality"), 6);
        add(tr("Select low-quality"), 7);
        add(tr("Select high-resolution"), 4);
        add(tr("Select low-resolution"), 5);
    }
    // The record may be laid out again while the menu runs: keep what the choice needs.
    const GroupLayout chosenGroup = group;
    QAction* chosen = runMenu(menu, viewport()->mapToGlobal(button.bottomLeft()));
    if (chosen) {
        const int data = chosen->data().toInt();
        if (data == -101) {
            emit groupDeleted(chosenGroup.key, chosenGroup.firstRow, chosenGroup.count);
        } else if (data == -100) {
            emit groupIgnore(chosenGroup.key, chosenGroup.firstRow, chosenGroup.count);
        } else if (groupRuleSelector) {
            // The answer may come after the view is gone; the QPointer makes a late answer do
            // nothing then.
            const QPointer<TImageListView> view(this);
            const QString key = chosenGroup.key;
            groupRuleSelector(groupFiles(chosenGroup), data, [view, key](const QStringList& files) {
                if (view)
                    view->applyRuleAnswer(key, files);
            });
        }
    }
    viewport()->update();
}

void TImageListView::applyRuleAnswer(const QString& key, const QStringList& answer)
{
    TImageModel* images = imageModel();
    // An empty answer leaves every check as it was.
    if (answer.isEmpty() || !images)
        return;
    ensureLayout();
    const QList<GroupLayout>& laidOut = layout.groups();
    // The group is looked up again by key, since the layout may have been rebuilt after the menu
    // ran.
    const auto found = std::find_if(laidOut.cbegin(), laidOut.cend(),
                                    [&key](const GroupLayout& group) { return group.key == key; });
    if (found == laidOut.cend())
        return;
    const GroupLayout group = *found;
    // The path role holds plain paths already.
    const QSet<QString> chosen(answer.cbegin(), answer.cend());
    QList<std::pair<int, bool>> states;
    // Rows whose path is in the answer become checked, the group's other rows unchecked.
    for (int row : groupRows(group))
        states.append(
            {row, chosen.contains(
                      model()->index(row, 0, rootIndex()).data(TImageModel::PathRole).toString())});
    images->setRowsChecked(group.key, states);
}

void TImageListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!model())
        return;
    const QPoint pos = event->position().toPoint();
    if (rubberBandActive) {
        rubberRect = QRect(pressPos, pos).normalized();
        // The band lies in the viewport: only rows that can be seen can meet it.
        QList<int> hit;
        if (grouped) {
            ensureLayout();
            layout.visit(rubberRect.translated(0, verticalOffset()), nullptr,
                         [&](int row, const QRect&) { hit << row; });
            // Sorted so rowsSelection can join neighbouring rows into ranges.
            std::sort(hit.begin(), hit.end());
        } else {
            // Flat mode tests each row that can reach the viewport against the band.
            const auto [first, last] = flatRowRange(verticalOffset(), viewport()->height(),
                                                    itemHeight, spacing, columns, rows());
            for (int row = first; row < last; ++row)
                if (visualRect(model()->index(row, 0, rootIndex())).intersects(rubberRect))
                    hit << row;
        }
        // ClearAndSelect replaces the previous selection with what the band meets now.
        selectionModel()->select(rowsSelection(hit), QItemSelectionModel::ClearAndSelect);
        viewport()->update();
        return;
    }
    if (mode == IconView) {
        const QModelIndex index = indexAt(pos);
        QString text;
        // Only the clicked card gets a tip: its folder for local files, its name otherwise.
        if (index.isValid() && index.row() == clicked) {
            const TImageModel* images = imageModel();
            const bool local = !images || images->cloudType == 20;
            text = local ? QFileInfo(index.data(TImageModel::PathRole).toString()).dir().path()
                         : index.data(TImageModel::NameRole).toString();
            // An empty path, or name, gives no tip.
            if (index.data(local ? TImageModel::PathRole : TImageModel::NameRole)
                    .toString()
                    .isEmpty())
                text.clear();
            // A card shows no date of its own: its tip says the one the rules go by.
            const QString date = index.data(TImageModel::DateRole).toString();
            if (!text.isEmpty() && !date.isEmpty())
                text +=
                    QLatin1Char('\n') +
                    TImageModel::dateCaption(index.data(TImageModel::DateCreatedRole).toBool()) +
                    QLatin1Char(' ') + date;
        }
        // Moves off the clicked card hide the tip.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            // File names are text, never markup.
            QToolTip::showText(event->globalPosition().toPoint(),
                               Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), viewport());
    }
    QAbstractItemView::mouseMoveEvent(event);
}

void TImageListView::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing ends the band without passing to the base class; the selection the band made
    // stays.
    if (event->button() == Qt::LeftButton && rubberBandActive) {
        endBand();
        viewport()->update();
        return;
    }
    QAbstractItemView::mouseReleaseEvent(event);
}

// Double clicks are swallowed: the base class handler is not called.
void TImageListView::mouseDoubleClickEvent(QMouseEvent*) {}

void TImageListView::wheelEvent(QWheelEvent* event)
{
    // Touchpads and fine wheels send small deltas: they add up to whole notches.
    wheelRemainder += event->angleDelta().y();
    // Example: three deltas of 40 add up to 120, one notch, which scrolls one item height plus
    // spacing; a leftover under 120 waits for the next event. Positive deltas scroll up.
    const int steps = wheelRemainder / 120;
    wheelRemainder -= steps * 120;
    if (steps != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() -
                                      steps * (itemHeight + spacing));
    event->accept();
}

// No cursor moves come from the base class; arrow keys are handled in keyPressEvent.
QModelIndex TImageListView::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    return {};
}

void TImageListView::keyPressEvent(QKeyEvent* event)
{
    // Select all puts every row in one range, replacing the selection.
    if (event->matches(QKeySequence::SelectAll)) {
        if (model() && rows() > 0) {
            selectionModel()->select(QItemSelection(model()->index(0, 0, rootIndex()),
                                                    model()->index(rows() - 1, 0, rootIndex())),
                                     QItemSelectionModel::ClearAndSelect);
            viewport()->update();
        }
        event->accept();
        return;
    }
    // Holding Control turns dragging on until it is released.
    if (event->key() == Qt::Key_Control) {
        setDragEnabled(true);
        event->accept();
        return;
    }
    if (!model()) {
        QAbstractItemView::keyPressEvent(event);
        return;
    }
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const int col = current.isValid() ? row % columns : -1;
    const int count = rows();
    switch (event->key()) {
    case Qt::Key_Up:
        // Up and Down move by one line of flat columns when such a row exists; at an edge the key
        // goes on to the base class.
        if (row >= columns)
            return moveCurrentTo(row - columns, event->modifiers());
        break;
    case Qt::Key_Down:
        if (row + columns < count)
            return moveCurrentTo(row + columns, event->modifiers());
        break;
    case Qt::Key_Left:
        if (!current.isValid())
            break;
        // Left from the first column moves to the previous line's last item; on the very first row
        // the key is taken and nothing moves.
        if (col > 0 || row >= columns)
            return moveCurrentTo(row - 1, event->modifiers());
        event->accept();
        return;
    case Qt::Key_Right:
        if (!current.isValid())
            break;
        if (col < columns - 1 && row + 1 < count)
            return moveCurrentTo(row + 1, event->modifiers());
        // Right from the last column moves to the first item of the next line when that line
        // exists. Example: 4 columns, row 7 (column 3) moves to row 8.
        if (row + columns < count)
            return moveCurrentTo(row + columns - col, event->modifiers());
        event->accept();
        return;
    default:
        break;
    }
    QAbstractItemView::keyPressEvent(event);
}

void TImageListView::moveCurrentTo(int row, Qt::KeyboardModifiers modifiers)
{
    // Rows outside the model give an invalid index and no move.
    const QModelIndex target = model()->index(row, 0, rootIndex());
    if (!target.isValid())
        return;
    QItemSelectionModel* selection = selectionModel();
    // Shift selects from the current index to the target, replacing the selection; with no current
    // index the selection is emptied.
    if (modifiers & Qt::ShiftModifier) {
        const QModelIndex from = selection->currentIndex();
        QItemSelection span;
        if (from.isValid())
            span.select(model()->index(std::min(from.row(), row), 0, rootIndex()),
                        model()->index(std::max(from.row(), row), 0, rootIndex()));
        selection->select(span, QItemSelectionModel::ClearAndSelect);
        selection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    } else if (modifiers & Qt::ControlModifier) {
        // Control moves only the current index and leaves the selection as it is.
        selection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    } else {
        selection->clearSelection();
        selection->select(target, QItemSelectionModel::Select);
        selection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    }
    // The new current row is scrolled into view.
    scrollTo(target);
    viewport()->update();
}

void TImageListView::keyReleaseEvent(QKeyEvent* event)
{
    // Every key release is accepted here, so none goes on to the base class.
    if (event->key() == Qt::Key_Control)
        setDragEnabled(false);
    event->accept();
}

void TImageListView::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // Compact rows have no item menu.
    if (!index.isValid() || mode == CompactView)
        return;
    // The menu is built once, on first use; the open action's text follows cloudMode as it was
    // then.
    if (!itemMenu) {
        itemMenu = new QMenu(this);
        ignoreAction = itemMenu->addAction(tr("Ignore this item"));
        openAction =
            itemMenu->addAction(cloudMode ? tr("Preview in Browser") : tr("Show in File Manager"));
        deleteAction = itemMenu->addAction(tr("Delete this item"));
    }
    // Each chosen action becomes a signal carrying the index under the menu's point; a dismissed
    // menu emits nothing.
    QAction* chosen = runMenu(*itemMenu, event->globalPos());
    if (chosen == ignoreAction)
        emit hideClicked(index);
    else if (chosen == openAction)
        emit openClicked(index);
    else if (chosen == deleteAction)
        emit deletedClicked(index);
}
