#pragma once

#include <QCoreApplication>
#include <QString>

// Why a file step failed, said in the user's language from the system's error number. The
// system's own text is English whatever the language, so it is never shown.
class SystemErrorText
{
    Q_DECLARE_TR_FUNCTIONS(SystemErrorText)

public:
    // A short phrase without a capital or a full stop, to stand in a sentence or alone. A
    // number without a text of its own gets a general one naming it (as "EOPNOTSUPP").
    static QString reason(int error);
};
