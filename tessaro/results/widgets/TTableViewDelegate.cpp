/*
 * Draws the file table's check-box column and its two action-icon columns, and turns mouse events
 * on them into check changes and hideClicked or openClicked. A press on an action cell is kept in
 * pressed as a persistent index. paint draws that cell's icon smaller, and a release on the same
 * cell emits the signal. Moves away from the pressed cell are seen both in editorEvent and through
 * a filter on the view's viewport. Either one clears pressed through forgetPressed, which repaints
 * the cell.
 */
#include "TTableViewDelegate.h"

#include "TImageModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

namespace {

bool isActionColumn(const QModelIndex& index)
{
    return index.column() == 4 || index.column() == 5;
}

} // namespace

TTableViewDelegate::TTableViewDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    // Without an item view as parent no filter is installed, and forgetPressed has no view to
    // repaint.
    if (auto* view = qobject_cast<QAbstractItemView*>(parent))
        view->viewport()->installEventFilter(this);
}

TTableViewDelegate::~TTableViewDelegate() = default;

QRect TTableViewDelegate::iconRect(const QRect& cell, bool isPressed)
{
    // 20 * 9 / 10 gives 18, so a pressed icon is 18 by 18, centred on the cell like the normal 20
    // by 20 one.
    const int edge = isPressed ? iconEdge * 9 / 10 : iconEdge;
    QRect r(0, 0, edge, edge);
    r.moveCenter(cell.center());
    return r;
}

void TTableViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    painter->save();
    if (index.column() == 0) {
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled;
        box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                           : QStyle::State_Off;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        // The indicator takes the style's size for a check box and is then centred on the cell
        // rather than left-aligned.
        const QRect indicator =
            style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
        box.rect = indicator;
        box.rect.moveCenter(option.rect.center());
        style->drawControl(QStyle::CE_CheckBox, &box, painter, option.widget);
    } else if (isActionColumn(index)) {
        const QIcon icon(index.column() == 4 ? QStringLiteral(":/resource/hideFile.png")
                                             : QStringLiteral(":/resource/openInFinder.png"));
        // Only the cell whose index equals pressed is drawn at the smaller size.
        icon.paint(painter, iconRect(option.rect, index == pressed), Qt::AlignCenter,
                   QIcon::Normal);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    painter->restore();
}

bool TTableViewDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (isActionColumn(index) && option.rect.contains(mouse->position().toPoint())) {
            pressed = index;
            // Returning true keeps the base delegate from handling the press.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside this cell goes to the base handling, and pressed stays set.
        if (!option.rect.contains(mouse->position().toPoint()))
            break;
        if (isActionColumn(index)) {
            // Only the cell the press began on: a release elsewhere would hide or open a file the
            // user never pressed.
            const bool sameCell = pressed.isValid() && index == pressed;
            forgetPressed();
            if (sameCell)
                emit(index.column() == 4 ? hideClicked(index) : openClicked(index));
            return true;
        }
        if (index.column() == 0) {
            forgetPressed();
            // Only a TImageModel is toggled; with any other model the release is still consumed
            // and nothing changes.
            if (auto* images = qobject_cast<TImageModel*>(model)) {
                const int value = index.data(Qt::CheckStateRole).toInt() == Qt::Checked
                                      ? Qt::Unchecked
                                      : Qt::Checked;
                images->setItemChecked(index, value, Qt::CheckStateRole, true);
            }
            return true;
        }
        forgetPressed();
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Handled in every column, so the base delegate never sees a double click.
        return true;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!option.rect.contains(mouse->position().toPoint()))
            forgetPressed();
        break;
    }
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool TTableViewDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && pressed.isValid()) {
        auto* view = qobject_cast<QAbstractItemView*>(parent());
        if (view && watched == view->viewport()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // visualRect gives the pressed cell's current rectangle; the event itself is passed
            // on, never consumed.
            if (!view->visualRect(pressed).contains(mouse->position().toPoint()))
                forgetPressed();
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void TTableViewDelegate::forgetPressed()
{
    if (!pressed.isValid())
        return;
    // Copied first because the cell's rectangle is still needed after pressed is reset; only that
    // cell is repainted, to restore its full-size icon.
    const QModelIndex was = pressed;
    pressed = QPersistentModelIndex();
    if (auto* view = qobject_cast<QAbstractItemView*>(parent()))
        view->viewport()->update(view->visualRect(was));
}
