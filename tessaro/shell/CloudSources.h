#pragma once

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class Nubilo;
class QAction;
class QMenu;
class QWidget;
class TAddButton;
class TCloudFolderDialog;

// The main window's cloud side: the add-source menu's cloud entries and saved accounts, the
// sign-in, the folder picker, the received groups with their pre-selection, the notes at the end
// of a cloud scan and the clean-up of the download folder at quit. It keeps the cloud source
// (account, type, chosen folders); the window lists it and starts the scan.
class CloudSources : public QObject
{
    Q_OBJECT
public:
    // What the main window lends.
    struct Host
    {
        std::function<QStringList()> localFolders;
        // The picker was accepted: the source list shows these folders (id -> name) from now.
        std::function<void(const QMap<QString, QString>&)> takeFolders;
        // The scan ended: counts, statistics, page state and the result window.
        std::function<void()> finishScan;
    };

    CloudSources(QWidget* window, Nubilo* cloud, const QString& dataDir, Host host);
    ~CloudSources() override;

    // Connects the facade's signals handled here and starts the facade on the data folder.
    void initCloud();
    // Adds the provider entries and the saved accounts of the data folder to the menu.
    void addCloudEntries(QMenu* menu, TAddButton* button);
    // The saved accounts' caption in the add menu, in the language now loaded.
    void retranslate();

    // The text of the note that refuses a menu choice; "" when the choice may go on.
    static QString refusal(const QStringList& localFolders, bool isCloud,
                           const QMap<QString, QString>& cloudFolders, const QString& account,
                           const QString& currentAccount);
    // Writes each group's pre-selection by the selection preference (8 selects nothing; a
    // group whose rule selects nothing is left with nothing selected). Blocks until done.
    static void autoSelectGroups(Nubilo* cloud, bool isCloud);
    // Empties the facade's download folder when it is the data folder's own "downloads" and
    // not a link; anything else is left alone. True when it was emptied.
    static bool cleanDownloads(const QString& downloadDir, const QString& dataDir);
    // The notes shown after a cloud scan: (title, text) pairs in order.
    struct Note
    {
        QString title;
        QString text;
    };
    // failedFolders: folders not listed at all; notCompared: pictures the similar stage went
    // without; partlyListed: folders some of whose pages or entries could not be read.
    static QList<Note> endOfScanNotes(bool isAbort, int failedFolders, int notCompared = 0,
                                      int partlyListed = 0);
    // The question at the end of a scan whose account must sign in again.
    static QString signInAgainText(const QString& account);

    Nubilo* facade() const { return cloud; }
    QString account() const { return cloudAccount; }
    int type() const { return cloudType; }
    const QMap<QString, QString>& folders() const { return cloudFolders; }
    void setFolders(const QMap<QString, QString>& folders) { cloudFolders = folders; }
    void removeFolder(const QString& id) { cloudFolders.remove(id); }
    // The icon and caption of a listed cloud folder (id "root" is the whole drive).
    QString captionOf(const QString& id);
    QString iconOf(const QString& id) const;
    void clear();
    QString dataFolder() const { return dataDir; }

    // How the picker runs; exec() unless set (tests).
    std::function<int(TCloudFolderDialog&)> runPicker;

    void on_cloud_menu_clicked(QAction* entry);
    void showSelectFolderDialog(const QString& account, int cloudType);
    void refreshAccountMenu(const QString& account, int cloudType);
    void allCloudThreadComplated(bool isAbort);
    void onAboutToQuit();

private:
    QAction* makeEntry(QMenu* menu, const QString& text, int type, const QString& account);
    static QString accountCaption();
    void bringToFront();

    QWidget* window = nullptr;
    Nubilo* cloud = nullptr;
    QString dataDir;
    Host host;
    QPointer<TAddButton> addButton;
    QString cloudAccount;
    int cloudType = 20;
    QMap<QString, QString> cloudFolders;
    // Sign-ins this window asked for, by cloud type: only those open the picker.
    QHash<int, QString> pendingSignIns;
    int failedFolders = 0;
    int partlyListed = 0;
    int notCompared = 0;
    // The account, by cloud type, whose token was refused during the scan.
    std::optional<std::pair<QString, int>> signInLost;
};
