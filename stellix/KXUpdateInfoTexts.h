#pragma once

#include "StellixExport.h"

#include <QString>

namespace Kolvex {

// The words of the update-information window for one product, installed version and offered
// version, in the current language. Values from outside (the server's version text, the
// product name) are put in whole: a "%1" inside them stays as it is.
struct STELLIX_EXPORT KXUpdateInfoTexts
{
    QString windowTitle;
    QString heading;
    QString comparison;
    QString notesLabel;
    QString skip;
    QString remind;
    QString install;

    static KXUpdateInfoTexts Make(const QString& name, const QString& currentVersion,
                                  const QString& newVersion, bool japanese);
};

} // namespace Kolvex
