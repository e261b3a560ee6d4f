#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

// What a user can read in a window, for the checks that every text is translated and shown whole.
class WindowTexts
{
public:
    // Every text in `window` by where it stands (object path and kind): the window title,
    // labels, buttons and their menus, group titles, placeholders, combo items, tab and column
    // headers, the actions of menus the window owns. Each page of each stacked widget is shown in
    // turn, then the pages first shown come back.
    static QMap<QString, QString> collect(QWidget* window);

    // Visible labels, buttons and check boxes whose text needs more room than the control has,
    // as "objectName: text", and every text painted wider than its room (paintedCutOff). Shows
    // the window first.
    static QStringList cutOff(QWidget* window);

    // Texts drawn wider than the room they are drawn in, found by painting the window and its
    // children as they are now: labels, buttons and custom-painted widgets alike.
    static QStringList paintedCutOff(QWidget* window);

    // Every run of text the widget paints as it is now, its children's included, in order.
    static QStringList painted(QWidget* widget);

private:
    // cutOff for the widgets shown now.
    static QStringList measure(QWidget* window);
};
