/*
 * Builds the main window's system menu from a fixed set of ids, each action carrying its id in its
 * data, and turns triggers into commandTriggered(id) or languageChosen(entry). Texts are kept
 * untranslated by id in textOf, so retranslate can look each one up again after a switch. action
 * finds entries by a search on that data. The language submenu follows LanguageTable's order and
 * is checked against the stored language; applyPageState enables entries for the window's state
 * and address gives what an entry opens.
 */
#include "SystemMenu.h"

#include "AppGlobals.h"
#include "LanguageTable.h"
#include "ServiceSettings.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

// Texts by id, translated in the main window's context.
const char* textOf(int id)
{
    switch (id) {
    case SystemMenu::UserGuide:
        return QT_TRANSLATE_NOOP("MainWindow", "User Guide");
    case SystemMenu::Faq:
        return QT_TRANSLATE_NOOP("MainWindow", "Product FAQ");
    case SystemMenu::Support:
        return QT_TRANSLATE_NOOP("MainWindow", "Feedback and Support");
    case SystemMenu::About:
        return QT_TRANSLATE_NOOP("MainWindow", "About");
    case SystemMenu::CheckForUpdates:
        return QT_TRANSLATE_NOOP("MainWindow", "Check for Updates");
    case SystemMenu::OpenProject:
        return QT_TRANSLATE_NOOP("MainWindow", "Open Project");
    case SystemMenu::SaveProject:
        return QT_TRANSLATE_NOOP("MainWindow", "Save Project");
    case SystemMenu::NewProject:
        return QT_TRANSLATE_NOOP("MainWindow", "New");
    case SystemMenu::LogFolder:
        return QT_TRANSLATE_NOOP("MainWindow", "Show Log in File Manager");
    default:
        // Ids without a text, such as 9, get an empty string.
        return "";
    }
}

QString translated(const char* text)
{
    // The same context as the QT_TRANSLATE_NOOP marks, so the lookup finds the entries marked
    // above.
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

SystemMenu::SystemMenu(QWidget* window) : QObject(window)
{
    sysMenu = new QMenu(window);
    sysMenu->setWindowFlags(sysMenu->windowFlags() | Qt::FramelessWindowHint);
    sysMenu->setObjectName(QStringLiteral("sysMenu"));

    // Creation order fixes the order in actions; the order shown in the menu is set separately
    // below.
    for (const int id : {UserGuide, Faq, Support, CheckForUpdates, About})
        makeAction(id);
    // The Language entry has no id and stays out of actions, so retranslate sets its text on its
    // own.
    language = new QAction(translated(QT_TRANSLATE_NOOP("MainWindow", "Language")), window);
    for (const int id : {LogFolder, OpenProject, SaveProject, NewProject})
        makeAction(id);
    // Only Open Project starts enabled, the same as idle state 1 in applyPageState.
    action(SaveProject)->setEnabled(false);
    action(NewProject)->setEnabled(false);

    sysMenu->addAction(action(OpenProject));
    sysMenu->addAction(action(SaveProject));
    sysMenu->addSeparator();
    sysMenu->addAction(language);
    sysMenu->addSeparator();
    for (const int id : {LogFolder, UserGuide, Faq, Support, CheckForUpdates})
        sysMenu->addAction(action(id));
    sysMenu->addSeparator();
    sysMenu->addAction(action(About));

    languages = new QMenu(window);
    for (const LanguageTable::Entry& entry : LanguageTable::menuOrder()) {
        QAction* item = languages->addAction(entry.displayName);
        // Language entries carry the language number, not a menu id, and live only in their own
        // menu, so action() never finds them.
        item->setData(entry.language);
        // The handler gets the entry itself, whose data gives the chosen language.
        connect(item, &QAction::triggered, this, [this, item] { emit languageChosen(item); });
    }
    language->setMenu(languages);
    updateLanguageMenu();
}

QAction* SystemMenu::makeAction(int id)
{
    // The action is parented to the window, the widget sysMenu was made with.
    auto* item = new QAction(translated(textOf(id)), sysMenu->parentWidget());
    item->setData(id);
    connect(item, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
    actions.append(item);
    return item;
}

QAction* SystemMenu::action(int id) const
{
    // The first action with a matching id wins; null when none, and applyPageState uses the result
    // directly, so each id it names must have been made in the constructor.
    for (QAction* item : actions)
        if (item->data().toInt() == id)
            return item;
    return nullptr;
}

void SystemMenu::retranslate()
{
    for (QAction* item : std::as_const(actions))
        item->setText(translated(textOf(item->data().toInt())));
    language->setText(translated(QT_TRANSLATE_NOOP("MainWindow", "Language")));
}

void SystemMenu::updateLanguageMenu()
{
    // The same key and default of 1 as ShellServices::start reads.
    const int stored = makeUserSettings()->value(QStringLiteral("Language"), 1).toInt();
    QAction* current = nullptr;
    for (QAction* item : languages->actions()) {
        item->setCheckable(true);
        if (item->data().toInt() == stored)
            current = item;
    }
    // When the stored number matches no entry, the checks are left as they were.
    if (current)
        setLanguageChecked(current);
}

void SystemMenu::setLanguageChecked(QAction* entry)
{
    for (QAction* item : languages->actions())
        item->setChecked(false);
    // Passing null just clears every check.
    if (entry)
        entry->setChecked(true);
}

void SystemMenu::applyPageState(int state)
{
    // The window's page states: 1 idle, 2 scanning, 4 finished, 5 opening a project.
    switch (state) {
    case 1:
        language->setEnabled(true);
        action(OpenProject)->setEnabled(true);
        action(SaveProject)->setEnabled(false);
        action(NewProject)->setEnabled(false);
        break;
    case 2:
        language->setEnabled(false);
        for (const int id : {OpenProject, SaveProject, NewProject})
            action(id)->setEnabled(false);
        break;
    case 4:
        language->setEnabled(true);
        for (const int id : {OpenProject, SaveProject, NewProject})
            action(id)->setEnabled(true);
        break;
    // State 5 leaves the language entry as it is; any state other than 1, 2, 4 and 5 changes
    // nothing.
    case 5:
        for (const int id : {OpenProject, SaveProject, NewProject})
            action(id)->setEnabled(false);
        break;
    default:
        break;
    }
}

QUrl SystemMenu::address(int id)
{
    // Settings are read on each call, so addresses follow the current service settings.
    const ServiceSettings services = ServiceSettings::current();
    switch (id) {
    case UserGuide:
        return services.webPage(QStringLiteral("resource/wexlor-tessaro-windows-user-guide.html"));
    case Faq:
        return services.webPage(QStringLiteral("tessaro-windows/faqs.html"));
    case Support:
        return services.webPage(QStringLiteral("support.html"));
    case LogFolder:
        // The same folder that ShellServices::start makes, as a local file URL.
        return QUrl::fromLocalFile(appDataFolder() + QStringLiteral("/Log"));
    default:
        return {};
    }
}
