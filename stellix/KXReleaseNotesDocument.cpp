/*
 * Rich release notes may load only data-scheme resources; any other name loads as nothing.
 */
#include "KXReleaseNotesDocument.h"

#include <QUrl>

namespace Kolvex {

QVariant KXReleaseNotesDocument::loadResource(int type, const QUrl& name)
{
    // Files, relative paths and network addresses all end here with an empty value, so nothing
    // outside the notes is read.
    if (name.scheme() != QLatin1String("data"))
        return {};
    return QTextDocument::loadResource(type, name);
}

} // namespace Kolvex
