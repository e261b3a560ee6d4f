#pragma once

#include <QMessageBox>

// What closing the main window does, decided from what the program is doing at that moment.
class CloseDecision
{
public:
    struct Situation
    {
        bool hasResults = false;
        bool saved = false; // the results belong to a project file
        bool cloud = false;
        bool scanning = false;
        bool opening = false;  // a project file is being read
        bool deleting = false; // the result window is removing files
        bool saving = false;   // a project file is being written: its own Cancel comes first
    };

    enum class Step {
        Close,                // stop what runs and close
        AskToSave,            // the unsaved-results question decides
        StopOpeningThenClose, // stop the project opening, never waiting for it, and close
        KeepOpen,             // nothing may interrupt what runs: the close is refused
    };

    struct Plan
    {
        Step step = Step::Close;
        bool stopCloud = false; // the cloud facade's tasks, rather than the local scan
    };

    static Plan decide(const Situation& situation);

    // What follows the question's answer: close, stay, or save first and close only once saved.
    enum class Answer { Close, Stay, SaveThenClose };
    static Answer afterQuestion(QMessageBox::StandardButton button);
};
