#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// Paints a source-list entry and, under the mouse, a clear icon in its top-right corner; a press
// on the clear square asks for the entry's removal.
class CListViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CListViewDelegate(QObject* parent = nullptr);
    ~CListViewDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where the icon is drawn and where a press removes, for an item rectangle.
    static QRect clearIconRect(const QRect& item);
    static QRect clearHitRect(const QRect& item);

signals:
    void deleteItem(QModelIndex index);

private:
    QPixmap m_clearIcon;
};
