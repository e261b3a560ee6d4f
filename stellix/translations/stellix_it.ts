<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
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
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Verifica aggiornamenti...</translation>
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
        <translation>Una nuova versione di</translation>
    </message>
    <message>
        <source>is available!</source>
        <translation>è disponibile!</translation>
    </message>
    <message>
        <source>is now available---you have</source>
        <translation>è ora disponibile---hai</translation>
    </message>
    <message>
        <source>. Would you like to download it now?</source>
        <translation>. Vuoi scaricarla ora?</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>Nota di rilascio:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Salta Questa Versione</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Ricordamelo Più Tardi</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Installa Aggiornamento</translation>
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
        <translation>È disponibile una nuova versione di App!</translation>
    </message>
    <message>
        <source>App 2.0.0 is now available---you have 1.0.0. Would you like to download it now?</source>
        <translation>App 2.0.0 è ora disponibile (hai la 1.0.0). Vuoi scaricarla ora?</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>Nota di rilascio:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Salta Questa Versione</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Ricordamelo Più Tardi</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Installa Aggiornamento</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Software Update</source>
        <translation>Aggiornamento Software</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Verifica aggiornamenti...</translation>
    </message>
    <message>
        <source>Downloading updates...</source>
        <translation>Scaricamento degli aggiornamenti…</translation>
    </message>
    <message>
        <source>You’re up-to-date!</source>
        <translation>Sei aggiornato!</translation>
    </message>
    <message>
        <source>is currently the newest version available.</source>
        <translation>è al momento la versione più recente disponibile.</translation>
    </message>
    <message>
        <source>No Internet</source>
        <translation>Niente Internet</translation>
    </message>
    <message>
        <source>Cannot connect to update server.</source>
        <translation>Impossibile connettersi al server di aggiornamento.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The new version will be installed to complete the update.</source>
        <translation>La nuova versione verrà installata per completare l&apos;aggiornamento.</translation>
    </message>
    <message>
        <source>The downloaded update is damaged and was deleted.</source>
        <translation>L&apos;aggiornamento scaricato è danneggiato ed è stato eliminato.</translation>
    </message>
    <message>
        <source>The update could not be started.</source>
        <translation>Impossibile avviare l&apos;aggiornamento.</translation>
    </message>
    <message>
        <source>The update could not be verified.</source>
        <translation>Impossibile verificare l&apos;aggiornamento.</translation>
    </message>
    <message>
        <source>It was saved to %1 and was not started.</source>
        <translation>È stato salvato in %1 e non è stato avviato.</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Apri pagina di download</translation>
    </message>
    <message>
        <source>Update Refused</source>
        <translation>Aggiornamento rifiutato</translation>
    </message>
    <message>
        <source>The update server&apos;s answer could not be trusted and was not used.</source>
        <translation>La risposta del server degli aggiornamenti non era affidabile e non è stata usata.</translation>
    </message>
</context>
</TS>
