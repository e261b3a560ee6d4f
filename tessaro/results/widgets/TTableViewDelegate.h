#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

// Paints the file table's check boxes (column 0) and its hide and open icons (columns 4 and 5),
// and turns clicks on them into check changes and signals. A click counts only where the press
// began: a release on another row does nothing.
class TTableViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Edge of the action icons; pressed, they shrink to 90 %.
    static constexpr int iconEdge = 20;

    // With an item view as parent it also watches the pointer leave the pressed cell, which the
    // view does not report to its delegate.
    explicit TTableViewDelegate(QObject* parent = nullptr);
    ~TTableViewDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    QModelIndex pressedIndex() const { return pressed; }
    // Where an action icon is drawn in a cell.
    static QRect iconRect(const QRect& cell, bool isPressed);

signals:
    void hideClicked(QModelIndex index);
    void openClicked(QModelIndex index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forgetPressed();

    QPersistentModelIndex pressed;
};
