#pragma once

#include <QPushButton>

class QMenu;

// The add button beside the source list: a plus sign with a menu arrow that pops the add-source
// menu, and a blue "Stop" or "New Scan" pill while a scan runs or after it.
class TAddButton : public QPushButton
{
    Q_OBJECT
public:
    enum ButtonState { AddState = 0, StopState = 1, NewScanState = 2 };

    explicit TAddButton(QWidget* parent = nullptr);
    ~TAddButton() override;

    // Sets the pill's words in the language now loaded: called again after a language switch.
    void setButtonState(int state);
    // In the pill states, room for its words; the owner widens the button to it.
    QSize sizeHint() const override;
    int buttonState() const { return m_state; }
    // Not owned.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return m_menu; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int pillMargin = 6;
    int m_state = AddState;
    bool m_hovered = false;
    QMenu* m_menu = nullptr;
};
