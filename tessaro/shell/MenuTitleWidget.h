#pragma once

#include <QWidget>

// A menu's section caption: the title centred on a thin horizontal rule.
class MenuTitleWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MenuTitleWidget(const QString& title, QWidget* parent = nullptr);
    ~MenuTitleWidget() override;

    QSize sizeHint() const override;
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
