/*
 * A QThread that keeps project paths. openProject and saveProject store the path in openPath or
 * savePath and return false, as do openDocument and saveDocument, and run returns at once.
 */
#include "TOpenSaveThread.h"

const QString AppIdentifier = QStringLiteral("WexlorTessaro");

TOpenSaveThread::TOpenSaveThread(QObject* parent) : QThread(parent) {}

bool TOpenSaveThread::openProject(QString filepath)
{
    openPath = filepath;
    return false;
}

bool TOpenSaveThread::saveProject(QString filepath, qlonglong, QString)
{
    savePath = filepath;
    return false;
}

void TOpenSaveThread::run() {}

bool TOpenSaveThread::openDocument()
{
    return false;
}

bool TOpenSaveThread::saveDocument()
{
    return false;
}
