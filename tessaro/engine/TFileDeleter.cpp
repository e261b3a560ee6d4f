/*
 * Answers every delete request for `path` with a Failed result and a fixed message. Nothing on
 * disk is touched.
 */
#include "TFileDeleter.h"

namespace TFileDeleter {

DeleteResult deleteEntry(const QString& path, int, const QString&)
{
    return {path, false, Failed, QStringLiteral("Deletion failed.")};
}

} // namespace TFileDeleter
