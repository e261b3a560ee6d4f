#pragma once

#include <QPushButton>

class QMenu;

// The "Delete" button: a press on its right-hand strip opens a menu, a press elsewhere acts as
// the button itself.
class SplitButton : public QPushButton
{
    Q_OBJECT
public:
    // Width of the menu zone at the right edge.
    static constexpr int menuZoneWidth = 24;

    explicit SplitButton(QWidget* parent = nullptr);
    ~SplitButton() override;

    void setDropMenu(QMenu* menu);
    // The menu zone in widget coordinates, both edges included.
    QRect menuZone() const;

signals:
    void mainClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text;
    QMenu* menu = nullptr;
    bool pressed = false;
    bool hovered = false;
    bool overMenu = false;
};
