#pragma once

#include <QString>
#include <QTypeInfo>
#include <QStringList>

// One row of the group list: a duplicate group as the result window shows it.
struct GroupItem
{
    QString key;
    // The entries as the result store holds them (similar entries keep their marker); the
    // folder paths for a duplicate-folder group.
    QStringList files;
    // The first entry as a file path; the key of the group's thumbnail. Empty for no entries.
    QString path;
    QString name;
    qint64 size = 0;
    int selectedCount = 0;
    int count = 0;
    int type = 0;
};

// Only implicitly shared members and plain values: lists may move rows by copying bytes.
Q_DECLARE_TYPEINFO(GroupItem, Q_RELOCATABLE_TYPE);
