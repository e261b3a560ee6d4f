#pragma once

#include <QLabel>
#include <QTimer>

// A picture label that turns its picture while rotation is on; it paints nothing while off.
class CRotateLabel : public QLabel
{
public:
    explicit CRotateLabel(QWidget* parent = nullptr);
    ~CRotateLabel() override;

    void setRotating(bool rotating);
    bool isRotating() const { return m_rotating; }
    double angle() const { return m_angle; }
    bool timerRunning() const { return m_timer.isActive(); }

    // One animation step: 8 degrees further.
    void advance();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_timer;
    double m_angle = 0;
    bool m_rotating = false;
};
