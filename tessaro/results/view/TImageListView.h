#pragma once

#include "GridLayout.h"
#include "GroupHeader.h"

#include <QAbstractItemView>
#include <QCache>
#include <QImage>
#include <QPixmap>

#include <functional>

class QMenu;
class QTimer;
class TImageModel;

// The result window's own item view: the group list (CompactView), and the image pane as a grid
// of cards under one header per group (IconView) or as large detail rows (DetailView). It lays
// out, paints and hit-tests its items itself and keeps its own selection rules.
class TImageListView : public QAbstractItemView
{
    Q_OBJECT
public:
    enum ViewMode { CompactView = 0, IconView = 1, DetailView = 2 };
    Q_ENUM(ViewMode)

    explicit TImageListView(QWidget* parent = nullptr);
    ~TImageListView() override;

    void setViewMode(ViewMode mode);
    ViewMode viewMode() const { return mode; }
    void setItemSize(int side);
    QSize itemSize() const { return QSize(itemWidth, itemHeight); }
    int columnCount() const { return columns; }
    void setGroupLayout(const QList<GroupHeader>& headers);
    const QList<GroupLayout>& groupLayouts();
    // The layout record of a group, or null.
    const GroupLayout* groupLayoutFor(const QString& key);
    void setCheckEnabled(bool enabled);
    void setCloudMode(bool cloud);
    int clickedRow() const { return clicked; }

    // The first and last row that can be seen, and in the grid the rows of one more line of
    // cards above and below (rows the thumbnails are asked for); last < first when none.
    std::pair<int, int> visibleRowRange();
    // The size of the box a thumbnail is drawn into in the current mode.
    QSize thumbnailBox() const;
    // Bytes the scaled thumbnails hold.
    qint64 scaledCacheBytes() const { return scaledCache.totalCost(); }

    // Bytes of thumbnails scaled to their boxes that a view keeps.
    static constexpr qint64 scaledCacheLimit = 64LL << 20;

    // Turns a group's files and a selection rule into the files to check, handed to `answer`
    // (now or later: a rule may have to read the files, which the GUI thread never does).
    using RuleAnswer = std::function<void(const QStringList& files)>;
    std::function<void(const QStringList& files, int rule, const RuleAnswer& answer)>
        groupRuleSelector;
    // Runs a context or group menu and gives the chosen action; tests replace it.
    std::function<QAction*(QMenu& menu, const QPoint& globalPos)> menuRunner;

    // The text of a card's similarity badge: empty for other files than images and while the
    // picture is loading.
    static QString similarityBadgeText(int type, bool similar, int similarity, bool hasThumbnail);
    // The rows of the flat modes between a scroll offset and the bottom of a viewport.
    static std::pair<int, int> flatRowRange(int offset, int viewportHeight, int itemHeight,
                                            int spacing, int columns, int rowCount);

    QModelIndex indexAt(const QPoint& point) const override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void setModel(QAbstractItemModel* model) override;

signals:
    void hideClicked(QModelIndex index);
    void openClicked(QModelIndex index);
    void deletedClicked(QModelIndex index);
    void groupDeleted(QString key, int row, int coun);
    void groupIgnore(QString key, int row, int count);

public slots:
    void requestVisibleThumbnails();

protected slots:
    void rowsRemoved(const QModelIndex& parent, int start, int end);
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void updateGeometries() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    QModelIndexList selectedIndexes() const override;

private:
    TImageModel* imageModel() const;
    int rows() const;
    void handleResize();
    void ensureLayout() const;
    void invalidateLayout();
    QRect groupCheckRect(const QRect& header) const;
    QRect groupMenuRect(const QRect& header) const;
    QRect itemCheckRect(const QRect& item) const;
    void endBand();
    void toggleGroupChecks(const GroupLayout& group);
    void runGroupMenu(const GroupLayout& group, const QRect& button);
    // Checks the answer's files among the rows of the group of `key` as laid out now.
    void applyRuleAnswer(const QString& key, const QStringList& answer);
    QStringList groupFiles(const GroupLayout& group) const;
    // The rows of the record's span that hold its key.
    QList<int> groupRows(const GroupLayout& group) const;
    void moveCurrentTo(int row, Qt::KeyboardModifiers modifiers);
    QItemSelection rowsSelection(const QList<int>& sortedRows) const;
    QAction* runMenu(QMenu& menu, const QPoint& globalPos);

    void paintGroupRow(QPainter& painter, int row, const QRect& rect);
    void paintCard(QPainter& painter, const QModelIndex& index, const QRect& rect);
    void paintDetailRow(QPainter& painter, const QModelIndex& index, const QRect& rect);
    void paintGroups(QPainter& painter);
    void paintThumbnail(QPainter& painter, const QModelIndex& index, const QRect& target,
                        bool withBadge);
    void paintSimilarityBadge(QPainter& painter, const QRect& rect, const QString& text);
    QPixmap scaledThumbnail(const QPixmap& pixmap, const QString& path, const QSize& size);
    // Tells the model the thumbnail size and how many rows fit on screen.
    void updateThumbnailDemand();

    ViewMode mode = CompactView;
    int columns = 1;
    int itemWidth = 300;
    int itemHeight = 300;
    int spacing = 10;
    int groupSpacing = 10;
    int headerHeight = 30;
    bool grouped = false;
    bool checkEnabled = true;
    bool cloudMode = false;
    QList<GroupHeader> groupHeaders;
    mutable GridLayout layout;
    mutable bool layoutDirty = true;
    mutable int layoutWidth = -1;
    bool rubberBandActive = false;
    QPoint pressPos;
    QRect rubberRect;
    int clicked = -1;
    // Wheel turns below one notch add up until they make one.
    int wheelRemainder = 0;
    QImage uncheckedImage;
    QImage checkedImage;
    QImage groupDeleteImage;
    QImage badgeImage;
    QImage badgeImageSelected;
    QImage emptyImage;
    QMenu* itemMenu = nullptr;
    QAction* ignoreAction = nullptr;
    QAction* openAction = nullptr;
    QAction* deleteAction = nullptr;
    QTimer* thumbnailTimer = nullptr;
    // A thumbnail scaled to its box, so that a repaint does not scale it again: one per file,
    // of the picture and box last drawn, costing its bytes.
    struct ScaledThumbnail
    {
        qint64 source = 0;
        QSize box;
        QPixmap pixmap;
    };
    QCache<QString, ScaledThumbnail> scaledCache{scaledCacheLimit};
};
