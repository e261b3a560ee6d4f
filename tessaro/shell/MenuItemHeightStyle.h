#pragma once

#include <QProxyStyle>

// Gives every menu entry but separators one fixed height.
class MenuItemHeightStyle : public QProxyStyle
{
public:
    explicit MenuItemHeightStyle(int itemHeight, QStyle* style = nullptr);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

private:
    int m_itemHeight;
};
