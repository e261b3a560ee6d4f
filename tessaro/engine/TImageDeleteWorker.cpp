/*
 * doDelete emits finished with the worker's current files, dirs and selected members. setCancelled
 * only raises the cancelled flag, and deleteSelected leaves the hash as given.
 */
#include "TImageDeleteWorker.h"

TImageDeleteWorker::TImageDeleteWorker(QObject* parent) : QObject(parent) {}

void TImageDeleteWorker::doDelete()
{
    emit finished(files, dirs, selected);
}

void TImageDeleteWorker::setCancelled()
{
    cancelled = true;
}

void TImageDeleteWorker::deleteSelected(QHash<QString, QStringList>&) {}
