/*
 * Joins the cloud facade to the main window. A menu choice passes refusal, records a pending
 * sign-in for its type and starts authorization. The facade's success signal then reaches
 * showSelectFolderDialog, which goes on only for a pending type, runs the picker and hands the
 * chosen folders to the host. Counters set by signals during a scan are read and reset in
 * allCloudThreadComplated, which shows the end-of-scan notes and may start a new sign-in. The
 * folder map, account and type are the state the window reads through the accessors.
 */
#include "CloudSources.h"

#include "CloudAccountFiles.h"
#include "GroupItemAutoSelector.h"
#include "LKPreferences.h"
#include "MenuTitleWidget.h"
#include "Nubilo.h"
#include "RwLocker.h"
#include "TAddButton.h"
#include "TCloudFolderDialog.h"
#include "TControlUI.h"
#include "TDialogs.h"
#include "TFileData.h"
#include "TLogger.h"
#include "TUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QWidgetAction>
#include <QWindow>

namespace {

QString mainText(const char* text)
{
    return QCoreApplication::translate("MainWindow", text);
}

QString infoTitle()
{
    return QCoreApplication::translate("GLanguage", "info");
}

} // namespace

// Parented to the window, so Qt deletes it with the window. runPicker defaults to a modal exec()
// and can be replaced.
CloudSources::CloudSources(QWidget* window, Nubilo* cloud, const QString& dataDir, Host host)
    : QObject(window), window(window), cloud(cloud), dataDir(dataDir), host(std::move(host))
{
    runPicker = [](TCloudFolderDialog& dialog) { return dialog.exec(); };
}

CloudSources::~CloudSources() = default;

void CloudSources::initCloud()
{
    // Without a facade nothing is connected and initialization is never called, so none of the
    // handlers below can run.
    if (!cloud)
        return;
    // Written from whichever thread logs; the log serialises its writers.
    connect(
        cloud, &Nubilo::logMessage, cloud,
        [](const QString& message) { splog_d(QStringLiteral("[Nubilo]:%1.").arg(message)); },
        Qt::DirectConnection);
    // Any completed sign-in raises the window, including one this window did not start.
    connect(cloud, &Nubilo::onAuthorizedCompleted, this, [this](bool update) {
        splog_d(QStringLiteral("[Nubilo]:onAuthorizedCompleted. update:%1").arg(update ? 1 : 0));
        bringToFront();
    });
    // A failure forgets every pending request, not only the failed type's, so a later success is
    // ignored until the user asks again.
    connect(cloud, &Nubilo::onAuthorizedFailed, this, [this](const QString& message) {
        splog_d(QStringLiteral("[Nubilo]:onAuthorizedFailed. error:%1").arg(message));
        pendingSignIns.clear();
    });
    connect(cloud, &Nubilo::onFindedDuplicateItem, this,
            [](const QHash<QString, QStringList>& groups) {
                splog_d(QStringLiteral("[Nubilo]:onFindedDuplicateItem.dupItmes.size=%1")
                            .arg(groups.size()));
                // The groups replace the store's groups under its write lock; autoSelectGroups
                // later copies them under a read lock.
                TFileData* store = TFileData::instance();
                RwLocker locker(store->lock, RwLocker::Write);
                store->groups = groups;
            });
    connect(cloud, &Nubilo::diskSpaceLow, this, [] {
        splog_d(QStringLiteral("[Nubilo]:diskSpaceLow.") + QString(20, QLatin1Char('*')));
        TDialogs::warning(
            nullptr, mainText(QT_TRANSLATE_NOOP("MainWindow", "Not Enough Disk Space")),
            mainText(QT_TRANSLATE_NOOP("MainWindow",
                                       "Thumbnail download was not completed. This may affect "
                                       "similar image detection results. Please free up some disk "
                                       "space and try again.")));
    });
    connect(cloud, &Nubilo::listingIncomplete, this, [this](int unlisted, int inPart) {
        // These counts are kept until the scan ends, when allCloudThreadComplated reads them and
        // sets them back to zero.
        failedFolders = unlisted;
        partlyListed = inPart;
    });
    connect(cloud, &Nubilo::picturesNotCompared, this, [this](int count) { notCompared = count; });
    connect(cloud, &Nubilo::signInNeeded, this, [this](const QString& account, int type) {
        splog_d(QStringLiteral("[Nubilo]:signInNeeded. type:%1").arg(type));
        // Only the last account to need a sign-in is kept; a later signal overwrites the pair.
        signInLost = std::make_pair(account, type);
    });
    connect(cloud, &Nubilo::onAllComplate, this, &CloudSources::allCloudThreadComplated);
    // The success signal carries the account and type the picker needs.
    connect(cloud, &Nubilo::onAuthorizedSuccess, this, &CloudSources::showSelectFolderDialog);
    connect(cloud, &Nubilo::signInUnavailable, this, [this](int type) {
        // Only that type's request is dropped, so a sign-in of another type can still open the
        // picker. The note shows the data folder's cloud.ini path with control characters escaped.
        pendingSignIns.remove(type);
        TDialogs::information(
            nullptr, infoTitle(),
            mainText(
                QT_TRANSLATE_NOOP("MainWindow",
                                  "Signing in to %1 is not set up on this computer: its "
                                  "registration values are missing. Add them to %2 (the README "
                                  "says how) and start the program again."))
                .arg(CloudAccountFiles::providerName(type),
                     escapeControls(QDir::toNativeSeparators(
                         QDir(dataDir).filePath(QStringLiteral("cloud.ini"))))));
    });
    // The facade gets the folder with a trailing slash: "/data" becomes "/data/", and "/data/" is
    // passed unchanged.
    QString folder = dataDir.endsWith(QLatin1Char('/')) ? dataDir : dataDir + QLatin1Char('/');
    cloud->initialization(folder);
}

// The type goes in the action's data and the saved account in a property; an empty account marks a
// provider entry, which asks for a new sign-in. The menu owns the action.
QAction* CloudSources::makeEntry(QMenu* menu, const QString& text, int type, const QString& account)
{
    auto* entry = new QAction(QIcon(CloudAccountFiles::iconOf(type)), text, menu);
    entry->setData(type);
    // The text may gain a mnemonic '&' from the style; the account is kept apart.
    entry->setProperty("account", account);
    // The lambda captures the action, so on_cloud_menu_clicked reads its type and account at the
    // moment it is triggered.
    connect(entry, &QAction::triggered, this, [this, entry] { on_cloud_menu_clicked(entry); });
    return entry;
}

void CloudSources::addCloudEntries(QMenu* menu, TAddButton* button)
{
    // The button is remembered so that retranslate and refreshAccountMenu can reach the menu later
    // through popupMenu.
    addButton = button;
    // Only OneDrive and Dropbox get provider entries; saved accounts of any other type that has an
    // icon still appear under the caption.
    menu->addAction(makeEntry(menu, QStringLiteral("OneDrive"), 7, QString()));
    menu->addAction(makeEntry(menu, QStringLiteral("Dropbox"), 2, QString()));
    const QList<CloudAccountFiles::Entry> saved = CloudAccountFiles::parse(
        CloudAccountFiles::fileNames(QDir(dataDir).filePath(QStringLiteral("account"))));
    // With no saved account no caption is added; refreshAccountMenu then puts a separator before
    // the first account it appends.
    if (saved.isEmpty())
        return;
    auto* title = new QWidgetAction(menu);
    title->setDefaultWidget(new MenuTitleWidget(accountCaption()));
    menu->addAction(title);
    // Each saved entry carries its account as the property, so choosing it signs in to that exact
    // account.
    for (const CloudAccountFiles::Entry& entry : saved)
        menu->addAction(makeEntry(menu, entry.account, entry.type, entry.account));
}

QString CloudSources::accountCaption()
{
    return mainText(QT_TRANSLATE_NOOP("MainWindow", "Account"));
}

void CloudSources::retranslate()
{
    QMenu* menu = addButton ? addButton->popupMenu() : nullptr;
    if (!menu)
        return;
    // The caption is found by its widget type, so only the MenuTitleWidget row is retitled; the
    // provider entries keep their fixed names.
    for (QAction* action : menu->actions())
        if (auto* caption = qobject_cast<QWidgetAction*>(action))
            if (auto* title = qobject_cast<MenuTitleWidget*>(caption->defaultWidget()))
                title->setTitle(accountCaption());
}

QString CloudSources::refusal(const QStringList& localFolders, bool isCloud,
                              const QMap<QString, QString>& cloudFolders, const QString& account,
                              const QString& currentAccount)
{
    if (!localFolders.isEmpty() && !isCloud)
        return mainText(QT_TRANSLATE_NOOP(
            "MainWindow",
            "After adding local directories, cloud accounts can no longer be added."));
    if (!cloudFolders.isEmpty() && !CloudAccountFiles::sameAccount(account, currentAccount))
        return mainText(QT_TRANSLATE_NOOP(
            "MainWindow", "Multiple cloud accounts cannot be scanned at the same time."));
    return {};
}

void CloudSources::on_cloud_menu_clicked(QAction* entry)
{
    if (!entry)
        return;
    const int type = entry->data().toInt();
    const QString saved = entry->property("account").toString();
    // A saved entry uses its stored account; a provider entry uses its text, which isProviderName
    // below turns into an empty account for a fresh sign-in.
    const QString text = saved.isEmpty() ? entry->text() : saved;
    TControlUI* controller = TControlUI::instance();
    // In cloud mode the host reports no local folders, so only the account check can refuse.
    const QString refused = refusal(host.localFolders ? host.localFolders() : QStringList(),
                                    controller->isCloud, cloudFolders, text, cloudAccount);
    if (!refused.isEmpty()) {
        TDialogs::information(nullptr, infoTitle(), refused);
        return;
    }
    // Cloud mode is set as soon as the choice is accepted, before the facade is checked.
    controller->isCloud = true;
    const QString account = CloudAccountFiles::isProviderName(text) ? QString() : text;
    if (!cloud)
        return;
    // The request is inserted before the call so that an answer arriving within the call finds it,
    // and a refused start removes it again. A second choice of the same type replaces the account
    // asked for earlier.
    pendingSignIns.insert(type, account);
    // A valid stored token answers within this call.
    if (!cloud->start_authorization(account, type, 1))
        pendingSignIns.remove(type);
}

void CloudSources::showSelectFolderDialog(const QString& account, int type)
{
    const auto pending = pendingSignIns.constFind(type);
    // Only a sign-in this window started opens the picker.
    if (pending == pendingSignIns.constEnd() || account.isEmpty()) {
        splog_d(QStringLiteral("[MainWindows]: A sign-in nobody asked for was ignored."));
        return;
    }
    // take removes the request, so each sign-in opens the picker at most once.
    const QString asked = pendingSignIns.take(type);
    // An empty account asked for, from a provider entry, accepts whichever account answered.
    if (!asked.isEmpty() && !CloudAccountFiles::sameAccount(asked, account)) {
        // The user signed in to another account in the browser: say so, then go on with the
        // account that answered, unless the folders of another one are listed already.
        splog_d(QStringLiteral("[MainWindows]: The sign-in answered for another account."));
        TDialogs::information(
            nullptr, infoTitle(),
            mainText(QT_TRANSLATE_NOOP("MainWindow",
                                       "You signed in as %1, not as %2. The folders of %1 are "
                                       "shown."))
                .arg(account, asked));
        // Checked with cloud mode on and no local folders, so only a clash with an account whose
        // folders are already listed refuses.
        const QString refused = refusal({}, true, cloudFolders, account, cloudAccount);
        if (!refused.isEmpty()) {
            TDialogs::information(nullptr, infoTitle(), refused);
            return;
        }
    }
    // The answering account becomes current before the picker runs, and stays current even if the
    // picker is cancelled.
    cloudAccount = account;
    cloudType = type;
    bringToFront();
    refreshAccountMenu(account, type);
    // The picker is handed the folders listed so far.
    TCloudFolderDialog dialog(account, type, cloud, cloudFolders, window);
    if (runPicker(dialog) != QDialog::Accepted)
        return;
    // The choice replaces the folder map rather than merging into it; the host then rebuilds the
    // source list from it.
    cloudFolders = dialog.selectedFolders;
    if (host.takeFolders)
        host.takeFolders(cloudFolders);
}

void CloudSources::refreshAccountMenu(const QString& account, int type)
{
    QMenu* menu = addButton ? addButton->popupMenu() : nullptr;
    if (!menu)
        return;
    // Returns when an entry with this account (case ignored) and this type exists. Provider
    // entries carry an empty account, so they never match the non-empty account passed here.
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        if (CloudAccountFiles::sameAccount(action->property("account").toString(), account) &&
            action->data().toInt() == type)
            return;
    QAction* entry = makeEntry(menu, account, type, account);
    // The first QWidgetAction is taken as the caption. The new entry goes right after it, at the
    // head of the saved accounts, or at the end when the caption is the last action.
    QAction* title = nullptr;
    for (QAction* action : actions)
        if (qobject_cast<QWidgetAction*>(action)) {
            title = action;
            break;
        }
    if (title) {
        const int at = int(actions.indexOf(title));
        QAction* before = at + 1 < actions.size() ? actions.at(at + 1) : nullptr;
        menu->insertAction(before, entry);
    } else {
        // With no caption present, a separator stands before the new entry.
        menu->addSeparator();
        menu->addAction(entry);
    }
}

void CloudSources::bringToFront()
{
    if (!window)
        return;
    // Clears the minimised flag and asks the window system for activation, then raises and
    // activates the window, so a sign-in answer brings the window to the front.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    if (QWindow* handle = window->windowHandle())
        handle->requestActivate();
    window->raise();
    window->activateWindow();
}

void CloudSources::autoSelectGroups(Nubilo* cloud, bool isCloud)
{
    QHash<QString, QStringList> groups;
    TFileData* store = TFileData::instance();
    {
        // The groups are copied under a read lock, so the selector works without holding the
        // store's lock.
        RwLocker locker(store->lock, RwLocker::Read);
        groups = store->groups;
    }
    if (groups.isEmpty())
        return;
    LKPreferences* preferences = LKPreferences::instance();
    if (!preferences)
        return;
    // The preference value is cast to the selector's rule; NoSelected returns here, before any
    // group is touched.
    const int rule = preferences->selection->selectDuplicate;
    if (rule == LKSelectionPreferences::NoSelected)
        return;
    // The hash becomes a list of (key, files) pairs in the hash's own order.
    QList<std::pair<QString, QStringList>> pairs;
    pairs.reserve(groups.size());
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        pairs.append({it.key(), it.value()});
    // A group the rule selects nothing in is left with nothing selected.
    GroupItemAutoSelector::autoSelectAllEx(pairs, GroupItemAutoSelector::AutoSelectRule(rule),
                                           isCloud ? cloud : nullptr, isCloud);
}

QString CloudSources::signInAgainText(const QString& account)
{
    return mainText(QT_TRANSLATE_NOOP("MainWindow",
                                      "The sign-in of %1 has expired and could not be renewed, "
                                      "so the scan stopped before it was complete. Sign in to "
                                      "this account again?"))
        .arg(account);
}

// The notes come in a fixed order: abort, unlisted folders, partly listed folders, pictures not
// compared. A count of zero or less adds no note. For example, (false, 2, 0, 1) gives two notes:
// unlisted first, then partly listed.
QList<CloudSources::Note> CloudSources::endOfScanNotes(bool isAbort, int failedFolders,
                                                       int notCompared, int partlyListed)
{
    QList<Note> notes;
    if (isAbort)
        notes.append(
            {infoTitle(),
             mainText(QT_TRANSLATE_NOOP(
                 "MainWindow", "Thumbnail download was not completed. This may affect similar "
                               "image detection results. "))});
    if (failedFolders > 0)
        notes.append({infoTitle(),
                      mainText(QT_TRANSLATE_NOOP(
                                   "MainWindow",
                                   "Some cloud folders could not be listed (%1). The results cover "
                                   "the folders that could."))
                          .arg(failedFolders)});
    if (partlyListed > 0)
        notes.append({infoTitle(),
                      mainText(QT_TRANSLATE_NOOP(
                                   "MainWindow",
                                   "Some cloud folders were listed only in part (%1): the cloud "
                                   "service sent pages or entries that could not be read. The "
                                   "results cover the files that were listed."))
                          .arg(partlyListed)});
    if (notCompared > 0)
        notes.append({infoTitle(),
                      mainText(QT_TRANSLATE_NOOP(
                                   "MainWindow",
                                   "Pictures that could not be compared because their thumbnails "
                                   "could not be downloaded or read: %1. The similar images found "
                                   "come from the other pictures."))
                          .arg(notCompared)});
    return notes;
}

void CloudSources::allCloudThreadComplated(bool isAbort)
{
    // The pre-selection is written before the host finishes the scan and counts the results.
    autoSelectGroups(cloud, TControlUI::instance()->isCloud);
    if (host.finishScan)
        host.finishScan();
    if (isAbort)
        splog_d(QStringLiteral("[MainWindows]: allCloudThreadComplated isAbort."));
    // exchange reads and zeroes each counter in one step, so the next scan starts from zero.
    const int failed = std::exchange(failedFolders, 0);
    const int inPart = std::exchange(partlyListed, 0);
    const int left = std::exchange(notCompared, 0);
    const auto lost = std::exchange(signInLost, std::nullopt);
    // A scan stopped for the sign-in says so, not that its thumbnails were stopped.
    for (const Note& note : endOfScanNotes(isAbort && !lost, failed, left, inPart))
        TDialogs::information(nullptr, note.title, note.text);
    if (!lost)
        return;
    const auto& [account, type] = *lost;
    // Only Yes, with a facade present, starts a new sign-in; No is the default button.
    if (TDialogs::question(nullptr, infoTitle(), signInAgainText(account),
                           QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::No) != QMessageBox::Yes ||
        !cloud)
        return;
    // As a choice of the account in the menu: the picker follows the new sign-in.
    pendingSignIns.insert(type, account);
    // A refused start withdraws the request, as in the menu path.
    if (!cloud->start_authorization(account, type, 1))
        pendingSignIns.remove(type);
}

bool CloudSources::cleanDownloads(const QString& downloadDir, const QString& dataDir)
{
    // An empty or relative download path, or an empty data folder, is refused before anything is
    // looked at.
    if (downloadDir.isEmpty() || dataDir.isEmpty() || QDir::isRelativePath(downloadDir))
        return false;
    // Both sides are compared in canonical form, so "/data/./downloads" matches "/data/downloads".
    // A missing own folder gives an empty canonical path and is refused, and a link on either side
    // is refused too.
    const QFileInfo folder(QDir::cleanPath(downloadDir));
    const QString own = QDir(dataDir).filePath(QStringLiteral("downloads"));
    const QString ownCanonical = QFileInfo(own).canonicalFilePath();
    if (folder.isSymLink() || !folder.isDir() || ownCanonical.isEmpty() ||
        QFileInfo(own).isSymLink() || folder.canonicalFilePath() != ownCanonical)
        return false;
    QDir dir(folder.absoluteFilePath());
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is removed as itself: what it points to is not ours.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
    // True once every entry has been tried.
    return true;
}

void CloudSources::onAboutToQuit()
{
    splog_d(QStringLiteral("[MainWindows]: Application is about to quit, start clean cache."));
    // Runs at quit and empties the facade's download folder only when cleanDownloads finds it is
    // the data folder's own.
    if (cloud)
        cleanDownloads(cloud->get_download_dir(), dataDir);
}

QString CloudSources::captionOf(const QString& id)
{
    // The root id shows the provider name of the current type.
    if (id == QLatin1String("root"))
        return CloudAccountFiles::providerName(cloudType);
    // An unknown id is inserted with an empty name, so asking for a caption adds the id to the
    // folder map.
    if (!cloudFolders.contains(id))
        cloudFolders.insert(id, QString());
    return cloudFolders.value(id);
}

QString CloudSources::iconOf(const QString& id) const
{
    // Every non-root folder gets the same icon; the root gets the larger provider picture, and an
    // unknown type gives an empty path.
    if (id != QLatin1String("root"))
        return QStringLiteral(":/resource/cloudfolder128.png");
    switch (cloudType) {
    case 1:
        return QStringLiteral(":/resource/googledrive100.png");
    case 2:
        return QStringLiteral(":/resource/dropbox100.png");
    case 5:
        return QStringLiteral(":/resource/google_photo100.png");
    case 7:
        return QStringLiteral(":/resource/onedrive100.png");
    default:
        return {};
    }
}

void CloudSources::clear()
{
    // The type and the pending sign-ins are kept; only the folders and the account go.
    cloudFolders.clear();
    cloudAccount.clear();
}
