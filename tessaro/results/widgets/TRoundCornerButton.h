#pragma once

#include <QPushButton>

// A painted toggle of the category filter row whose left, right or all corners are rounded.
class TRoundCornerButton : public QPushButton
{
    Q_OBJECT
public:
    // 0 square corners, 1 left corners rounded, 2 right corners rounded, 3 all rounded.
    enum CornerMode { Square = 0, RoundLeft = 1, RoundRight = 2, RoundAll = 3 };

    explicit TRoundCornerButton(QWidget* parent = nullptr);
    ~TRoundCornerButton() override;

    void setCornerMode(int mode);
    int cornerMode() const { return corners; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hovered = false;
    bool pressed = false;
    int corners = Square;
};
