/*
 * Wraps another style and changes only the measured size of menu items, after the wrapped style
 * has sized them.
 */
#include "MenuItemHeightStyle.h"

#include <QStyleOptionMenuItem>

MenuItemHeightStyle::MenuItemHeightStyle(int itemHeight, QStyle* style)
    : QProxyStyle(style), m_itemHeight(itemHeight)
{
}

QSize MenuItemHeightStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                            const QSize& size, const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Only the height is replaced, so items keep the width the wrapped style computed and
        // separators keep their own height.
        if (item && item->menuItemType != QStyleOptionMenuItem::Separator)
            result.setHeight(m_itemHeight);
    }
    return result;
}
