#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Presses Return on every real message box that opens while it lives, as a user who only hits
// Enter would, and records each box's default button. No script stands in for the boxes.
class EnterOnRealBoxes : public QObject
{
public:
    EnterOnRealBoxes();

    // The default button's text of each box answered, in order ("none" where a box had none).
    QStringList defaults;
    // The text of each box answered, in order.
    QStringList texts;
    // A box whose text holds one of these gets its Yes button clicked instead, as a user who
    // chose Yes would.
    QStringList yesTo;

private:
    QTimer timer;
};
