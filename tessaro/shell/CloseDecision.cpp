/*
 * Maps a snapshot of what the window is doing to a close plan, and maps the unsaved-results
 * question's button to what follows.
 */
#include "CloseDecision.h"

CloseDecision::Plan CloseDecision::decide(const Situation& s)
{
    Plan plan;
    plan.stopCloud = s.cloud;
    // The order matters: a running delete or save refuses the close ahead of an opening, and an
    // opening skips the save question.
    if (s.deleting || s.saving)
        plan.step = Step::KeepOpen;
    else if (s.opening)
        plan.step = Step::StopOpeningThenClose;
    // Cloud results cannot be saved, so asking about them leads nowhere.
    else if (s.hasResults && !s.saved && !s.cloud)
        plan.step = Step::AskToSave;
    else
        plan.step = Step::Close;
    return plan;
}

CloseDecision::Answer CloseDecision::afterQuestion(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes:
        return Answer::SaveThenClose;
    case QMessageBox::No:
        return Answer::Close;
    // Cancel and any other button keep the window.
    default:
        return Answer::Stay;
    }
}
