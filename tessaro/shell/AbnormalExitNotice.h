#pragma once

class QWidget;

// The notice that the last run ended inside a bulk deletion: the result window marks the
// preferences before one and clears the mark afterwards.
class AbnormalExitNotice
{
public:
    // Shows the notice when the mark is set, reports it and clears the mark once the notice
    // was closed. True when it was shown.
    static bool showIfMarked(QWidget* parent);
};
