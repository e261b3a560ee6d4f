#include "EnterOnRealBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

EnterOnRealBoxes::EnterOnRealBoxes()
{
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        defaults << (box->defaultButton() ? box->defaultButton()->text() : QStringLiteral("none"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    timer.start();
}
