#pragma once

#include <QMetaType>
#include <QModelIndex>
#include <QString>

// Where a cloud deletion came from in the result window; handed back unchanged with the result.
struct DelParams
{
    QString groupKey;
    qint64 value = 0;
    QModelIndex index;
    int firstRow = 0;
    int rowCount = 0;
};

Q_DECLARE_METATYPE(DelParams)
