#pragma once

class QWidget;

// The notice that a run ended inside a bulk deletion: the result window sets its copy's
// deletion mark (and the stored flag) before one and clears them afterwards.
class AbnormalExitNotice
{
public:
    // Shows the notice when a copy that is gone left its mark (or, with no copy deleting, the
    // stored flag is set), reports it and clears what it found once the notice was closed.
    // True when it was shown.
    static bool showIfMarked(QWidget* parent);
};
