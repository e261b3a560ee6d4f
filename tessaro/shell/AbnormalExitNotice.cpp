#include "AbnormalExitNotice.h"

#include "LKPreferences.h"
#include "TConstants.h"
#include "TDialogs.h"
#include "TLogger.h"

#include <QCoreApplication>

bool AbnormalExitNotice::showIfMarked(QWidget* parent)
{
    LKPreferences* preferences = LKPreferences::instance();
    if (!preferences || preferences->ignoreList->deleteException != 1)
        return false;
    reportFeatureUsage(featureKeyAbnormalExit, QString());
    TDialogs::information(
        parent,
        QCoreApplication::translate("MainWindow", "Abnormal Exit Detected During Last Deletion"),
        QCoreApplication::translate(
            "MainWindow",
            "The program exited unexpectedly during the last batch deletion. The files it had "
            "not reached yet were left where they are: scan again to see what remains."));
    preferences->ignoreList->deleteException = 0;
    preferences->save();
    return true;
}
