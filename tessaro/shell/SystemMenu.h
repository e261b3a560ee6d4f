#pragma once

#include <QObject>
#include <QUrl>

class QAction;
class QMenu;
class QWidget;

// The main window's system menu: help pages, About, the update check, the project entries, the
// language submenu and the log folder. Every entry with an id carries it in its data; a chosen
// entry is handed on as that id, a chosen language as its entry.
class SystemMenu : public QObject
{
    Q_OBJECT
public:
    enum Id {
        UserGuide = 1,
        Faq = 2,
        Support = 3,
        About = 4,
        CheckForUpdates = 5,
        OpenProject = 6,
        SaveProject = 7,
        NewProject = 8,
        LogFolder = 10,
    };

    explicit SystemMenu(QWidget* window);

    QMenu* menu() const { return sysMenu; }
    QMenu* languageMenu() const { return languages; }
    QAction* action(int id) const;
    QAction* languageAction() const { return language; }

    // Sets every entry's text again in the current language.
    void retranslate();
    // Makes the language entries checkable and checks the stored language, if it is one.
    void updateLanguageMenu();
    // Unchecks every language entry, then checks entry.
    void setLanguageChecked(QAction* entry);
    // Switches the project entries and the language entry for a page state of the window.
    void applyPageState(int state);

    // The address an entry opens: a help page, or the log folder. Empty for the others.
    static QUrl address(int id);

signals:
    void commandTriggered(int id);
    void languageChosen(QAction* entry);

private:
    QAction* makeAction(int id);

    QMenu* sysMenu = nullptr;
    QMenu* languages = nullptr;
    QAction* language = nullptr;
    QList<QAction*> actions;
};
