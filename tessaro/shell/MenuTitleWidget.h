#pragma once

#include <QWidget>

// A menu's section caption: the title centred on a thin horizontal rule.
class MenuTitleWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    explicit MenuTitleWidget(const QString& title, QWidget* parent = nullptr);
    ~MenuTitleWidget() override;

    QSize sizeHint() const override;
    QString title() const { return m_title; }
    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
