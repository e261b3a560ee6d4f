#include "KXUpdateInfoTexts.h"

#include <QCoreApplication>

namespace Kolvex {

namespace {
// Texts are marked where they stand, so that the translation tools see their context.
QString translated(const char* text)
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
            ? QStringLiteral("%1 %2").arg(
                  name, translated(QT_TRANSLATE_NOOP("KXUpdateInfoWndCtrWin", "is available!")))
            : QStringLiteral("%1 %2 %3")
                  .arg(translated(QT_TRANSLATE_NOOP("KXUpdateInfoWndCtrWin", "A new version of")),
                       name,
                       translated(QT_TRANSLATE_NOOP("KXUpdateInfoWndCtrWin", "is available!")));
    texts.comparison =
        QStringLiteral("%1 %2 %3 %4%5")
            .arg(name, newVersion,
                 translated(
                     QT_TRANSLATE_NOOP("KXUpdateInfoWndCtrWin", "is now available---you have")),
                 currentVersion,
                 translated(QT_TRANSLATE_NOOP("KXUpdateInfoWndCtrWin",
                                              ". Would you like to download it now?")));
    texts.notesLabel = translated(QT_TRANSLATE_NOOP("KXUpdateInfoWndCtrWin", "Release notes:"));
    texts.skip = translated(QT_TRANSLATE_NOOP("KXUpdateInfoWndCtrWin", "Skip This Version"));
    texts.remind = translated(QT_TRANSLATE_NOOP("KXUpdateInfoWndCtrWin", "Remind Me Later"));
    texts.install = translated(QT_TRANSLATE_NOOP("KXUpdateInfoWndCtrWin", "Install Update"));
    return texts;
}

} // namespace Kolvex
