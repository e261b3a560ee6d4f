#pragma once

#include "FindWidget.h"
#include "ResultForm.h"
#include "TImageListView.h"
#include "TImageModel.h"

#include <QComboBox>
#include <QTest>

// Reaches into an open result window the way its user sees it: the group list, the image pane
// and the moment loading is over (the sort box is enabled then).
class ResultWindowProbe
{
public:
    static TImageModel* groups(const QWidget& form)
    {
        return qobject_cast<TImageModel*>(findWidget<TImageListView>(&form, "listView")->model());
    }
    static TImageModel* images(const QWidget& form)
    {
        return qobject_cast<TImageModel*>(findWidget<TImageListView>(&form, "iconView")->model());
    }
    static bool waitLoaded(const QWidget& form)
    {
        return QTest::qWaitFor(
            [&form] { return findWidget<QComboBox>(&form, "comboBox")->isEnabled(); }, 20000);
    }
};
