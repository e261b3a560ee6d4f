/*
 * Polls every 20 ms for an active, visible modal message box and answers it, recording its default
 * button's text and its own text first.
 */
#include "EnterOnRealBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>

EnterOnRealBoxes::EnterOnRealBoxes()
{
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        defaults << (box->defaultButton() ? box->defaultButton()->text() : QStringLiteral("none"));
        texts << box->text();
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        // Yes is clicked only when the box has that button and its text contains one of the
        // `yesTo` parts; otherwise Return triggers the default.
        const bool chooseYes =
            yes && std::any_of(yesTo.cbegin(), yesTo.cend(),
                               [box](const QString& part) { return box->text().contains(part); });
        if (chooseYes)
            yes->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    });
    timer.start();
}
