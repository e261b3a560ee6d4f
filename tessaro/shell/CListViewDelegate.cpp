/*
 * Paints list rows without a focus frame and, while the mouse is over a row, a clear icon in its
 * top-right corner; a mouse press inside a small area near that corner emits deleteItem for the
 * row.
 */
#include "CListViewDelegate.h"

#include <QMouseEvent>
#include <QPainter>

CListViewDelegate::CListViewDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_clearIcon(QStringLiteral(":/resource/btn_clear.png"))
{
}

CListViewDelegate::~CListViewDelegate() = default;

QRect CListViewDelegate::clearIconRect(const QRect& item)
{
    // With item.right() 200 and item.top() 10 this spans (181,10) to (200,29), a 20 by 20 square,
    // since QRect corners are inclusive.
    return QRect(QPoint(item.right() - 19, item.top()), QPoint(item.right(), item.top() + 19));
}

QRect CListViewDelegate::clearHitRect(const QRect& item)
{
    return QRect(QPoint(item.right() - 24, item.top()), QPoint(item.right() - 5, item.top() + 19));
}

void CListViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || !index.model())
        return;
    QStyleOptionViewItem copy(option);
    // Dropping the focus state keeps the base painter from drawing a focus rectangle.
    copy.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, copy, index);
    if (option.state & QStyle::State_MouseOver)
        painter->drawPixmap(clearIconRect(option.rect), m_clearIcon);
}

bool CListViewDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (clearHitRect(option.rect).contains(press->position().toPoint()))
            emit deleteItem(index);
    }
    // The press still reaches the base handler, so selection keeps working after deleteItem.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
