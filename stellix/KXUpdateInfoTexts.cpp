/*
 * Builds every label of the update-information window from the product name and the installed and
 * offered versions. Each phrase is looked up at call time, so the current language applies.
 */
#include "KXUpdateInfoTexts.h"

#include <QCoreApplication>

namespace Kolvex {

namespace {
// Looks the window's phrases up under the window class's context; only the title uses the QObject
// context.
QString tr(const char* text)
{
    return QCoreApplication::translate("KXUpdateInfoWndCtrWin", text);
}
} // namespace

KXUpdateInfoTexts KXUpdateInfoTexts::Make(const QString& name, const QString& currentVersion,
                                          const QString& newVersion, bool japanese)
{
    KXUpdateInfoTexts texts;
    texts.windowTitle = QCoreApplication::translate("QObject", "Software Update");
    // The Japanese "is available!" carries the whole phrase.
    texts.heading =
        japanese
            ? QStringLiteral("%1 %2").arg(name, tr("is available!"))
            : QStringLiteral("%1 %2 %3").arg(tr("A new version of"), name, tr("is available!"));
    // "%4%5" has no space between them, so the closing sentence follows the installed version at
    // once: App, 2.0.0 and 1.0.0, untranslated, read "App 2.0.0 is now available---you have 1.0.0.
    // Would you like to download it now?".
    texts.comparison = QStringLiteral("%1 %2 %3 %4%5")
                           .arg(name, newVersion, tr("is now available---you have"), currentVersion,
                                tr(". Would you like to download it now?"));
    texts.notesLabel = tr("Release notes:");
    texts.skip = tr("Skip This Version");
    texts.remind = tr("Remind Me Later");
    texts.install = tr("Install Update");
    return texts;
}

} // namespace Kolvex
