<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>GLanguage</name>
    <message>
        <source>info</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>The folder has been added.</source>
        <translation>Der Ordner wurde bereits hinzugefügt.</translation>
    </message>
    <message>
        <source>To avoid deleting system files, it is not allowed to directly import the whole system disk for scanning, please import the target folders under the system disk instead.</source>
        <translation>Um das Löschen von Systemdateien zu vermeiden, darf nicht das gesamte Systemlaufwerk zum Scannen importiert werden. Bitte importieren Sie stattdessen die gewünschten Ordner auf dem Systemlaufwerk.</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>folders added</source>
        <translation>Ordner hinzugefügt</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Unerwartetes Beenden beim letzten Löschen erkannt</translation>
    </message>
    <message>
        <source>Tessaro</source>
        <translation>Tessaro</translation>
    </message>
    <message>
        <source>0 folders added</source>
        <translation>0 Ordner hinzugefügt</translation>
    </message>
    <message>
        <source>Duplicates Found</source>
        <translation>Gefundene Duplikate</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <source>Files Scanned</source>
        <translation>Gescannte Dateien</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scannen</translation>
    </message>
    <message>
        <source>Show results</source>
        <translation>Ergebnisse anzeigen</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>Lokaler Computer</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>The current scan results have not been saved. Do you want to save the file?</source>
        <translation>Die aktuellen Scanergebnisse wurden nicht gespeichert. Möchten Sie die Datei speichern?</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved.</source>
        <translation>Die Scanergebnisse des Cloud-Laufwerks können nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>The project file could not be saved.</source>
        <translation>Die Projektdatei konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The project file could not be opened.</source>
        <translation>Die Projektdatei konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Product FAQ</source>
        <translation>Produkt-FAQ</translation>
    </message>
    <message>
        <source>Feedback and Support</source>
        <translation>Feedback und Support</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Show Log in Explorer</source>
        <translation>Protokoll im Explorer anzeigen</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion,&lt;br&gt;possibly due to interference from antivirus software.&lt;br&gt;&lt;br&gt;Please disable your antivirus temporarily or add this application&lt;br&gt;to its whitelist to avoid deletion failures or crashes.</source>
        <translation>Das Programm wurde während der letzten Stapellöschung unerwartet beendet,&lt;br&gt;möglicherweise durch eine Antivirensoftware.&lt;br&gt;&lt;br&gt;Deaktivieren Sie Ihr Antivirenprogramm vorübergehend oder fügen Sie diese Anwendung&lt;br&gt;seiner Ausnahmeliste hinzu, um Löschfehler oder Abstürze zu vermeiden.</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>Sie haben sich als %1 angemeldet, nicht als %2. Die Ordner von %1 werden angezeigt.</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>Die Anmeldung bei %1 ist auf diesem Computer nicht eingerichtet: Die Registrierungswerte fehlen. Tragen Sie sie in %2 ein (siehe README) und starten Sie das Programm neu.</translation>
    </message>
</context>
<context>
    <name>TAddButton</name>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>New Scan</source>
        <translation>Neuer Scan</translation>
    </message>
</context>
<context>
    <name>QAbout</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>More Info</source>
        <translation>Mehr Infos</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
</TS>
