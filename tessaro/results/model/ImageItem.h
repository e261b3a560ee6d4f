#pragma once

#include "FileFacts.h"

#include <QString>
#include <QTypeInfo>

// One file row of the groups selected in the group list.
struct ImageItem
{
    QString key;
    // Row of the group in the group list when the record was built.
    int groupIndex = -1;
    QString path;
    QString name;
    qint64 size = 0;
    // Cloud files only: the provider's date as it gave it.
    QString date;
    // Local files only: the last change the result store recorded, in milliseconds since 1970
    // UTC; made local time only when the row is shown. FileFacts::unknownTime when unknown.
    qint64 modifiedMs = FileFacts::unknownTime;
    bool similar = false;
    bool checked = false;
    int type = 0;
    // 1 to 99 for a similar entry, 100 for an exact duplicate.
    int similarity = 100;
    QString cloudPath;
};

// Only implicitly shared members and plain values: lists may move rows by copying bytes.
Q_DECLARE_TYPEINFO(ImageItem, Q_RELOCATABLE_TYPE);
