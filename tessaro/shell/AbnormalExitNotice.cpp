#include "AbnormalExitNotice.h"

#include "DeletionMarker.h"
#include "LKPreferences.h"
#include "TConstants.h"
#include "TDialogs.h"
#include "TLogger.h"

#include <QCoreApplication>

bool AbnormalExitNotice::showIfMarked(QWidget* parent)
{
    LKPreferences* preferences = LKPreferences::instance();
    // Each running copy holds a mark of its own while it deletes; one left behind is a copy
    // that ended inside a deletion. The stored flag alone speaks only while no running copy
    // holds a mark: otherwise it is that copy's, set for the deletion it is doing now.
    const int left = DeletionMarker::takeLeft();
    const bool flagged =
        preferences && preferences->ignoreList->deleteException == 1 && !DeletionMarker::anyHeld();
    if (left == 0 && !flagged)
        return false;
    reportFeatureUsage(featureKeyAbnormalExit, QString());
    TDialogs::information(
        parent,
        QCoreApplication::translate("MainWindow", "Abnormal Exit Detected During Last Deletion"),
        QCoreApplication::translate(
            "MainWindow",
            "The program exited unexpectedly during the last batch deletion. The files it had "
            "not reached yet were left where they are: scan again to see what remains."));
    if (flagged) {
        preferences->ignoreList->deleteException = 0;
        preferences->save();
    }
    return true;
}
