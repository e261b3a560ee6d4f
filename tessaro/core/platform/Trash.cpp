#include "Trash.h"

#include <QFile>

bool Trash::moveToTrash(const QString& path, QString* error, QString* pathInTrash)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No file name given");
        return false;
    }
    QFile file(path);
    if (!file.moveToTrash()) {
        if (error) {
            *error = file.errorString();
            if (error->isEmpty())
                *error = QStringLiteral("The trash refused the file");
        }
        return false;
    }
    if (pathInTrash)
        *pathInTrash = file.fileName();
    return true;
}
