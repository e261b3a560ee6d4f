<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>KXMessageBoxWinCtrClass</name>
    <message>
        <source>KXMessageBoxWinCtr</source>
        <translation>KXMessageBoxWinCtr</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
</context>
<context>
    <name>KXProgressCtrWinClass</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Suche nach Aktualisierungen...</translation>
    </message>
    <message>
        <source>KXProgressCtrWin</source>
        <translation>KXProgressCtrWin</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
</context>
<context>
    <name>KXUpdateInfoWndCtrWin</name>
    <message>
        <source>A new version of</source>
        <translation>Eine neue Version von</translation>
    </message>
    <message>
        <source>is available!</source>
        <translation>ist verfügbar!</translation>
    </message>
    <message>
        <source>is now available---you have</source>
        <translation>ist jetzt verfügbar---Sie haben</translation>
    </message>
    <message>
        <source>. Would you like to download it now?</source>
        <translation>. Möchten Sie sie jetzt herunterladen?</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>Veröffentlichungshinweis:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Aktualisierung installieren</translation>
    </message>
</context>
<context>
    <name>KXUpdateInfoWndCtrWinClass</name>
    <message>
        <source>KXUpdateInfoWndCtrWin</source>
        <translation>KXUpdateInfoWndCtrWin</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>A new version of App is available!</source>
        <translation>Eine neue Version von App ist verfügbar!</translation>
    </message>
    <message>
        <source>App 2.0.0 is now available---you have 1.0.0. Would you like to download it now?</source>
        <translation>App 2.0.0 ist jetzt verfügbar – Sie haben 1.0.0. Möchten Sie sie jetzt herunterladen?</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>Veröffentlichungshinweis:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Aktualisierung installieren</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Software Update</source>
        <translation>Software-Aktualisierung</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Suche nach Aktualisierungen...</translation>
    </message>
    <message>
        <source>Downloading updates...</source>
        <translation>Aktualisierungen werden heruntergeladen...</translation>
    </message>
    <message>
        <source>You’re up-to-date!</source>
        <translation>Sie sind auf dem neuesten Stand!</translation>
    </message>
    <message>
        <source>is currently the newest version available.</source>
        <translation>ist derzeit die neueste verfügbare Version.</translation>
    </message>
    <message>
        <source>No Internet</source>
        <translation>Kein Internet</translation>
    </message>
    <message>
        <source>Cannot connect to update server.</source>
        <translation>Kann keine Verbindung zum Aktualisierungsserver herstellen.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The new version will be installed to complete the update.</source>
        <translation>Die neue Version wird installiert, um das Update abzuschließen.</translation>
    </message>
    <message>
        <source>The downloaded update is damaged and was deleted.</source>
        <translation>Die heruntergeladene Aktualisierung ist beschädigt und wurde gelöscht.</translation>
    </message>
    <message>
        <source>The update could not be started.</source>
        <translation>Die Aktualisierung konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The update could not be verified.</source>
        <translation>Die Aktualisierung konnte nicht überprüft werden.</translation>
    </message>
    <message>
        <source>It was saved to %1 and was not started.</source>
        <translation>Sie wurde unter %1 gespeichert und nicht gestartet.</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Download-Seite öffnen</translation>
    </message>
    <message>
        <source>Update Refused</source>
        <translation>Aktualisierung abgelehnt</translation>
    </message>
    <message>
        <source>The update server&apos;s answer could not be trusted and was not used.</source>
        <translation>Die Antwort des Aktualisierungsservers war nicht vertrauenswürdig und wurde nicht verwendet.</translation>
    </message>
</context>
</TS>
