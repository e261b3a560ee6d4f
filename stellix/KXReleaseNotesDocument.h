#pragma once

#include <QTextDocument>

namespace Kolvex {

// Release notes come from the update server: they may be rich text, but they load nothing
// from outside the text itself (no files, no network); only "data:" pictures show.
class KXReleaseNotesDocument : public QTextDocument
{
    Q_OBJECT

public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace Kolvex
