<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CategoryDonut</name>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
</context>
<context>
    <name>CustomProgressDialog</name>
    <message>
        <source>Deleting Files</source>
        <translation>Dateien werden gelöscht</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Canceling, please wait</source>
        <translation>Wird abgebrochen, bitte warten</translation>
    </message>
</context>
<context>
    <name>DeleteFailures</name>
    <message numerus="yes">
        <source>%n file(s) could not be deleted.</source>
        <translation>
            <numerusform>%n Datei konnte nicht gelöscht werden.</numerusform>
            <numerusform>%n Dateien konnten nicht gelöscht werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>und %n weitere.</numerusform>
            <numerusform>und %n weitere.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) could not be deleted.</source>
        <translation>
            <numerusform>%n Ordner konnte nicht gelöscht werden.</numerusform>
            <numerusform>%n Ordner konnten nicht gelöscht werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) were deleted only in part.</source>
        <translation>
            <numerusform>%n Ordner wurde nur teilweise gelöscht.</numerusform>
            <numerusform>%n Ordner wurden nur teilweise gelöscht.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DeletionCheck</name>
    <message>
        <source>the file is gone</source>
        <translation>die Datei ist nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>no copy that stays in the group</source>
        <translation>in der Gruppe bliebe keine Kopie erhalten</translation>
    </message>
    <message>
        <source>%1 is no longer an identical copy (%2)</source>
        <translation>%1 ist keine identische Kopie mehr (%2)</translation>
    </message>
    <message>
        <source>not a member of its group</source>
        <translation>kein Mitglied seiner Gruppe</translation>
    </message>
    <message>
        <source>no picture that stays in the group</source>
        <translation>kein Bild, das in der Gruppe bleibt</translation>
    </message>
    <message>
        <source>it is no longer similar to a picture that stays in the group</source>
        <translation>sie ähnelt keinem Bild mehr, das in der Gruppe bleibt</translation>
    </message>
    <message>
        <source>no folder that stays in the group</source>
        <translation>kein Ordner, der in der Gruppe bleibt</translation>
    </message>
    <message>
        <source>the folder that stays is gone</source>
        <translation>der Ordner, der bleibt, ist nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>one folder lies in the other</source>
        <translation>ein Ordner liegt im anderen</translation>
    </message>
    <message>
        <source>%1 is neither a file nor a folder</source>
        <translation>%1 ist weder eine Datei noch ein Ordner</translation>
    </message>
    <message>
        <source>no link like %1</source>
        <translation>keine Verknüpfung wie %1</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>no file like %1</source>
        <translation>keine Datei wie %1</translation>
    </message>
    <message>
        <source>it is no longer a regular file</source>
        <translation>es ist keine gewöhnliche Datei mehr</translation>
    </message>
    <message>
        <source>its size has changed since it was found</source>
        <translation>ihre Größe hat sich seit dem Fund geändert</translation>
    </message>
    <message>
        <source>it lies outside the scanned folders</source>
        <translation>sie liegt außerhalb der durchsuchten Ordner</translation>
    </message>
    <message>
        <source>it belongs to another user, and no scan of yours found it</source>
        <translation>sie gehört einem anderen Benutzer, und keine Ihrer eigenen Suchen hat sie gefunden</translation>
    </message>
    <message>
        <source>what the scan found in it is not known</source>
        <translation>was der Scan darin gefunden hat, ist nicht bekannt</translation>
    </message>
    <message>
        <source>%1 was not in it when it was scanned</source>
        <translation>%1 war beim Scan nicht darin</translation>
    </message>
    <message>
        <source>%1 has changed since it was scanned</source>
        <translation>%1 hat sich seit dem Scan geändert</translation>
    </message>
    <message>
        <source>it cannot be read as a picture, so it cannot be compared with one that stays</source>
        <translation>sie lässt sich nicht als Bild lesen und daher mit keinem Bild vergleichen, das bleibt</translation>
    </message>
    <message>
        <source>its only copy of %1 may go at any time: it is in the Trash, another user&apos;s, or where another user or the system may remove it</source>
        <translation>seine einzige Kopie von %1 kann jederzeit verschwinden: Sie liegt im Papierkorb, gehört einem anderen Benutzer oder liegt dort, wo ein anderer Benutzer oder das System sie entfernen kann</translation>
    </message>
    <message>
        <source>the folder is gone</source>
        <translation>der Ordner ist nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>an earlier deletion that was stopped has not ended yet and may still remove %1</source>
        <translation>ein früherer, abgebrochener Löschvorgang ist noch nicht beendet und könnte %1 noch entfernen</translation>
    </message>
    <message>
        <source>%1 does not hold everything this folder holds (%2)</source>
        <translation>%1 enthält nicht alles, was dieser Ordner enthält (%2)</translation>
    </message>
    <message>
        <source>another program is working on this file or its copy</source>
        <translation>ein anderes Programm arbeitet an dieser Datei oder ihrer Kopie</translation>
    </message>
    <message>
        <source>%1 could not be opened (%2)</source>
        <translation>%1 konnte nicht geöffnet werden (%2)</translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine normale Datei</translation>
    </message>
    <message>
        <source>both names lead to one file</source>
        <translation>beide Namen verweisen auf dieselbe Datei</translation>
    </message>
    <message>
        <source>the sizes differ</source>
        <translation>die Größen unterscheiden sich</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>the contents differ</source>
        <translation>die Inhalte unterscheiden sich</translation>
    </message>
</context>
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
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>The maximum file size cannot be less than the minimum file size.</source>
        <translation>Die maximale Dateigröße darf nicht kleiner als die minimale Dateigröße sein.</translation>
    </message>
    <message>
        <source>Please select the folder where the deleted files will be moved to.</source>
        <translation>Bitte wählen Sie den Ordner, in den die gelöschten Dateien verschoben werden.</translation>
    </message>
    <message>
        <source>You cannot change settings of preferences while the scan is in progress.</source>
        <translation>Während eines Scans können die Einstellungen nicht geändert werden.</translation>
    </message>
    <message>
        <source>The selected files will be permanently deleted, are you sure to delete?</source>
        <translation>Die ausgewählten Dateien werden endgültig gelöscht. Möchten Sie sie wirklich löschen?</translation>
    </message>
    <message>
        <source>Selected files will be moved to the Trash. A file that cannot be moved to the Trash stays where it is. Are you sure you want to delete them?</source>
        <translation>Die ausgewählten Dateien werden in den Papierkorb verschoben. Eine Datei, die nicht in den Papierkorb verschoben werden kann, bleibt, wo sie ist. Möchten Sie sie wirklich löschen?</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) added</source>
        <translation>
            <numerusform>%n Ordner hinzugefügt</numerusform>
            <numerusform>%n Ordner hinzugefügt</numerusform>
        </translation>
    </message>
    <message>
        <source>To avoid deleting system files, the whole file system or a system folder cannot be scanned. Please add the folders that hold your own files instead.</source>
        <translation>Um das Löschen von Systemdateien zu vermeiden, können weder das gesamte Dateisystem noch ein Systemordner gescannt werden. Bitte fügen Sie stattdessen die Ordner hinzu, die Ihre eigenen Dateien enthalten.</translation>
    </message>
</context>
<context>
    <name>Genernal</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Enable similar images function</source>
        <translation>Suche nach ähnlichen Bildern aktivieren</translation>
    </message>
    <message>
        <source>Similarity Comparison Algorithms</source>
        <translation>Vergleichsverfahren</translation>
    </message>
    <message>
        <source>Smart Selection</source>
        <translation>Intelligente Auswahl</translation>
    </message>
    <message>
        <source>Histogram Data Comparison (Quality First)</source>
        <translation>Histogrammvergleich (Qualität zuerst)</translation>
    </message>
    <message>
        <source>pHash Data Comparison (Speed First)</source>
        <translation>pHash-Vergleich (Geschwindigkeit zuerst)</translation>
    </message>
    <message>
        <source>Histogram similarity</source>
        <translation>Histogramm-Ähnlichkeit</translation>
    </message>
    <message>
        <source>The basic algorithm detects similar images quickly but vaguely, the larger the value, the higher the similarty.</source>
        <translation>Das einfache Verfahren findet ähnliche Bilder schnell, aber ungenau. Je größer der Wert, desto ähnlicher müssen die Bilder sein.</translation>
    </message>
    <message>
        <source>Features similarity</source>
        <translation>Merkmal-Ähnlichkeit</translation>
    </message>
    <message>
        <source>The advanced algorithm detects similar images through feature points in the image. Using this algorithm, detecting simialr images takes more time, but the result will be more accurate. The larger the value, the higher the similarity.</source>
        <translation>Das erweiterte Verfahren erkennt ähnliche Bilder anhand von Merkmalspunkten im Bild. Die Suche dauert damit länger, das Ergebnis ist aber genauer. Je größer der Wert, desto ähnlicher müssen die Bilder sein.</translation>
    </message>
    <message>
        <source>No comparision between different types of images</source>
        <translation>Bilder verschiedener Typen nicht vergleichen</translation>
    </message>
    <message>
        <source>Compare images with similar size and aspect ratio (within ratio)</source>
        <translation>Nur Bilder mit ähnlicher Größe und ähnlichem Seitenverhältnis vergleichen (innerhalb des Verhältnisses)</translation>
    </message>
    <message>
        <source>Select similar images for removal following preset rules below </source>
        <translation>Ähnliche Bilder nach den folgenden Regeln zum Entfernen auswählen </translation>
    </message>
    <message>
        <source>Follow the duplicates removal rule</source>
        <translation>Regel für Duplikate übernehmen</translation>
    </message>
    <message>
        <source>Select high-resolution similar images for removal</source>
        <translation>Ähnliche Bilder mit hoher Auflösung zum Entfernen auswählen</translation>
    </message>
    <message>
        <source>Select low-resolution similar images for removal</source>
        <translation>Ähnliche Bilder mit niedriger Auflösung zum Entfernen auswählen</translation>
    </message>
    <message>
        <source>Select high-quality similar images for removal</source>
        <translation>Ähnliche Bilder mit hoher Qualität zum Entfernen auswählen</translation>
    </message>
    <message>
        <source>Select low-quality similar images for removal</source>
        <translation>Ähnliche Bilder mit niedriger Qualität zum Entfernen auswählen</translation>
    </message>
</context>
<context>
    <name>IgnoreList</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Remove method</source>
        <translation>Löschmethode</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>Endgültig löschen</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>In Ordner verschieben</translation>
    </message>
    <message>
        <source>Select minimum and maximum file size</source>
        <translation>Minimale und maximale Dateigröße festlegen</translation>
    </message>
    <message>
        <source>Minimum file size </source>
        <translation>Minimale Dateigröße </translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Maximum file size</source>
        <translation>Maximale Dateigröße</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Ignore folders and files in the list</source>
        <translation>Ordner und Dateien in der Liste ignorieren</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Support or Ignore</source>
        <translation>Einschließen oder ignorieren</translation>
    </message>
    <message>
        <source>Scan only file formats:</source>
        <translation>Nur diese Formate scannen:</translation>
    </message>
    <message>
        <source>Ignore scanning file formats:</source>
        <translation>Diese Formate ignorieren:</translation>
    </message>
    <message>
        <source>Separate extensions with comma, such as txt, avi, dll</source>
        <translation>Erweiterungen durch Kommas trennen, z. B. txt, avi, dll</translation>
    </message>
    <message>
        <source>Ignore system hidden folders and files</source>
        <translation>Versteckte Systemordner und -dateien ignorieren</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
</context>
<context>
    <name>LKIgnoreListWidget</name>
    <message>
        <source>Select folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>Dateien auswählen</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>LKPreferencesDialog</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>Doppelte Dateien</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>Ähnliche Bilder</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
</context>
<context>
    <name>LKSelectionWidget</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>%1 is not a number.</source>
        <translation>%1 ist keine Zahl.</translation>
    </message>
    <message>
        <source>%1 is added.</source>
        <translation>%1 wurde bereits hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>LeftAsides</name>
    <message>
        <source>another item has its name now</source>
        <translation>ein anderes Element trägt jetzt seinen Namen</translation>
    </message>
    <message>
        <source>Files Not Put Back</source>
        <translation>Nicht zurückgelegte Dateien</translation>
    </message>
    <message>
        <source>%1
is at %2 (%3)</source>
        <translation>%1
liegt unter %2 (%3)</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>These files were on their way out when the program ended or their drive went away, and could not be put back under their names yet. Each is still there, under a hidden name; the program tries again at its next start and before the next deletion.</source>
        <translation>
            <numerusform>Diese Datei war im Begriff, entfernt zu werden, als das Programm endete oder ihr Laufwerk getrennt wurde, und konnte noch nicht unter ihrem Namen zurückgelegt werden. Sie ist weiterhin vorhanden, unter einem verborgenen Namen; das Programm versucht es beim nächsten Start und vor dem nächsten Löschen erneut.</numerusform>
            <numerusform>Diese Dateien waren im Begriff, entfernt zu werden, als das Programm endete oder ihr Laufwerk getrennt wurde, und konnten noch nicht unter ihren Namen zurückgelegt werden. Jede ist weiterhin vorhanden, unter einem verborgenen Namen; das Programm versucht es beim nächsten Start und vor dem nächsten Löschen erneut.</numerusform>
        </translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine normale Datei</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>sie ist größer als %1 MB</translation>
    </message>
    <message>
        <source>%1
is at %2</source>
        <translation>%1
liegt unter %2</translation>
    </message>
    <message>
        <source>The folder %1, which holds the records of files on their way out, could not be read (%2), so no file left under a hidden name was put back.</source>
        <translation>Der Ordner %1, der die Aufzeichnungen über Dateien enthält, die im Begriff waren, entfernt zu werden, konnte nicht gelesen werden (%2); daher wurde keine unter einem verborgenen Namen verbliebene Datei zurückgelegt.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be read (%2), so the program does not act on it. Each file it names lies under a hidden name that begins with %3.</source>
        <translation>Die Aufzeichnung %1, die Dateien auflistet, die im Begriff waren, entfernt zu werden, konnte nicht gelesen werden (%2); das Programm handelt daher nicht danach. Jede darin genannte Datei liegt unter einem verborgenen Namen, der mit %3 beginnt.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, belongs to another user (as when the program ran with sudo), so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until the program runs as that user again.</source>
        <translation>Die Aufzeichnung %1, die Dateien auflistet, die im Begriff waren, entfernt zu werden, gehört einem anderen Benutzer (etwa weil das Programm mit sudo lief); das Programm handelt daher nicht danach. Jede darin genannte Datei bleibt unter einem verborgenen Namen, der mit %2 beginnt, bis das Programm wieder als dieser Benutzer läuft.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, is a symbolic link, so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until it is renamed by hand.</source>
        <translation>Die Aufzeichnung %1, die Dateien auflistet, die im Begriff waren, entfernt zu werden, ist ein symbolischer Link; das Programm handelt daher nicht danach. Jede darin genannte Datei bleibt unter einem verborgenen Namen, der mit %2 beginnt, bis sie von Hand umbenannt wird.</translation>
    </message>
    <message>
        <source>not one of its lines can be read</source>
        <translation>keine ihrer Zeilen ist lesbar</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be settled (%2), so what it names was not put back yet; the program tries again at its next start and before the next deletion. Each file it names stays under a hidden name that begins with %3 until then.</source>
        <translation>Die Aufzeichnung %1, die Dateien auflistet, die im Begriff waren, entfernt zu werden, konnte nicht verarbeitet werden (%2), daher wurde noch nichts davon zurückgelegt; das Programm versucht es beim nächsten Start und vor dem nächsten Löschen erneut. Jede darin genannte Datei bleibt bis dahin unter einem verborgenen Namen, der mit %3 beginnt.</translation>
    </message>
    <message numerus="yes">
        <source>%n more files it names were not looked for.</source>
        <translation>
            <numerusform>%n weitere darin genannte Datei wurde nicht gesucht.</numerusform>
            <numerusform>%n weitere darin genannte Dateien wurden nicht gesucht.</numerusform>
        </translation>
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
        <translation>Ergebnisse</translation>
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
        <translation>Nach Aktualisierungen suchen</translation>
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
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>0M</source>
        <translation>0M</translation>
    </message>
    <message>
        <source>0.00%</source>
        <translation>0.00%</translation>
    </message>
    <message>
        <source>00:00:00</source>
        <translation>00:00:00</translation>
    </message>
    <message>
        <source>Thumbnail download was not completed. This may affect similar image detection results. Please free up some disk space and try again.</source>
        <translation>Die Miniaturansichten wurden nicht vollständig heruntergeladen. Das kann die Erkennung ähnlicher Bilder beeinträchtigen. Bitte geben Sie Speicherplatz frei und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Konto</translation>
    </message>
    <message>
        <source>After adding local directories, cloud accounts can no longer be added.</source>
        <translation>Nach dem Hinzufügen lokaler Ordner können keine Cloud-Konten mehr hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Multiple cloud accounts cannot be scanned at the same time.</source>
        <translation>Mehrere Cloud-Konten können nicht gleichzeitig gescannt werden.</translation>
    </message>
    <message>
        <source>Thumbnail download was not completed. This may affect similar image detection results. </source>
        <translation>Die Miniaturansichten wurden nicht vollständig heruntergeladen. Das kann die Erkennung ähnlicher Bilder beeinträchtigen. </translation>
    </message>
    <message>
        <source>Some cloud folders could not be listed (%1). The results cover the folders that could.</source>
        <translation>Einige Cloud-Ordner konnten nicht gelesen werden (%1). Die Ergebnisse umfassen nur die übrigen Ordner.</translation>
    </message>
    <message>
        <source>After adding cloud accounts and directories, local directories can no longer be added.</source>
        <translation>Nach dem Hinzufügen von Cloud-Konten und -Ordnern können keine lokalen Ordner mehr hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>These folders could not be reached and were not scanned. They may have been moved, deleted or unmounted.</source>
        <translation>Diese Ordner waren nicht erreichbar und wurden nicht durchsucht. Sie wurden möglicherweise verschoben, gelöscht oder ausgehängt.</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>Sie haben sich als %1 angemeldet, nicht als %2. Die Ordner von %1 werden angezeigt.</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>Die Anmeldung bei %1 ist auf diesem Computer nicht eingerichtet: Die Registrierungswerte fehlen. Tragen Sie sie in %2 ein (siehe README) und starten Sie das Programm neu.</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion. The files it had not reached yet were left where they are: scan again to see what remains.</source>
        <translation>Das Programm wurde während des letzten Sammellöschens unerwartet beendet. Die Dateien, die es noch nicht erreicht hatte, blieben, wo sie sind: Scannen Sie erneut, um zu sehen, was übrig ist.</translation>
    </message>
    <message>
        <source>Show Log in File Manager</source>
        <translation>Protokoll im Dateimanager anzeigen</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved. Do you want to discard them?</source>
        <translation>Die Scanergebnisse des Cloud-Laufwerks können nicht gespeichert werden. Möchten Sie sie verwerfen?</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden. Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Project files (*.tesproj)</source>
        <translation>Projektdateien (*.tesproj)</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>Weder ein Dateimanager noch ein Programm zum Öffnen von Ordnern hat geantwortet: %1 konnte nicht angezeigt werden.</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) of the project were left out: they lie outside the scanned folders or in system folders.</source>
        <translation>
            <numerusform>%n Element des Projekts wurde ausgelassen: Es liegt außerhalb der gescannten Ordner oder in Systemordnern.</numerusform>
            <numerusform>%n Elemente des Projekts wurden ausgelassen: Sie liegen außerhalb der gescannten Ordner oder in Systemordnern.</numerusform>
        </translation>
    </message>
    <message>
        <source>The sign-in of %1 has expired and could not be renewed, so the scan stopped before it was complete. Sign in to this account again?</source>
        <translation>Die Anmeldung von %1 ist abgelaufen und konnte nicht erneuert werden, daher wurde der Scan vor seinem Abschluss beendet. Möchten Sie sich erneut bei diesem Konto anmelden?</translation>
    </message>
    <message>
        <source>Pictures that could not be compared because their thumbnails could not be downloaded or read: %1. The similar images found come from the other pictures.</source>
        <translation>Bilder, die nicht verglichen werden konnten, weil ihre Miniaturansichten nicht heruntergeladen oder gelesen werden konnten: %1. Die gefundenen ähnlichen Bilder stammen aus den übrigen Bildern.</translation>
    </message>
    <message>
        <source>Not Enough Disk Space</source>
        <translation>Nicht genügend Speicherplatz</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Saving the project...</source>
        <translation>Projekt wird gespeichert...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stopped at %1</source>
        <translation>Angehalten bei %1</translation>
    </message>
    <message>
        <source>Some cloud folders were listed only in part (%1): the cloud service sent pages or entries that could not be read. The results cover the files that were listed.</source>
        <translation>Einige Cloud-Ordner wurden nur teilweise gelesen (%1): Der Cloud-Dienst hat Seiten oder Einträge gesendet, die sich nicht lesen ließen. Die Ergebnisse umfassen die gelesenen Dateien.</translation>
    </message>
    <message>
        <source>Opening the project...</source>
        <translation>Projekt wird geöffnet...</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
</context>
<context>
    <name>Perferences</name>
    <message>
        <source>Setting</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>Doppelte Dateien</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>Ähnliche Bilder</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
<context>
    <name>ResultForm</name>
    <message>
        <source>Tessaro</source>
        <translation>Tessaro</translation>
    </message>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; Zurück</translation>
    </message>
    <message>
        <source>Similar image</source>
        <translation>Ähnliches Bild</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstige</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplikate</translation>
    </message>
    <message>
        <source>Similar</source>
        <translation>Ähnlich</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Wird verarbeitet...</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>0MB</source>
        <translation>0MB</translation>
    </message>
    <message>
        <source>200</source>
        <translation>200</translation>
    </message>
    <message>
        <source>files selected.</source>
        <translation>Dateien ausgewählt.</translation>
    </message>
    <message>
        <source>2.8M</source>
        <translation>2.8M</translation>
    </message>
    <message>
        <source>of storage space will be freed up.</source>
        <translation>Speicherplatz werden freigegeben.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Loading Data</source>
        <translation>Daten werden geladen</translation>
    </message>
    <message>
        <source>Data is still loading, please wait...</source>
        <translation>Die Daten werden noch geladen, bitte warten...</translation>
    </message>
    <message>
        <source>Incomplete scan</source>
        <translation>Unvollständiger Scan</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>Neueste auswählen</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>Älteste auswählen</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>Nach Dateiname auswählen</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>Nach Priorität auswählen</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>Hohe Auflösung auswählen</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>Niedrige Auflösung auswählen</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>Hohe Qualität auswählen</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>Niedrige Qualität auswählen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Show Only Duplicate Files</source>
        <translation>Nur doppelte Dateien anzeigen</translation>
    </message>
    <message>
        <source>Show Only Selected Files</source>
        <translation>Nur ausgewählte Dateien anzeigen</translation>
    </message>
    <message>
        <source>Show All Files</source>
        <translation>Alle Dateien anzeigen</translation>
    </message>
    <message>
        <source>Similarity</source>
        <translation>Ähnlichkeit</translation>
    </message>
    <message>
        <source>The file was not found.</source>
        <translation>Die Datei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The item is not a file.</source>
        <translation>Das Element ist keine Datei.</translation>
    </message>
    <message>
        <source>The item is not a directory.</source>
        <translation>Das Element ist kein Ordner.</translation>
    </message>
    <message>
        <source>The file type is unsupported.</source>
        <translation>Der Dateityp wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>Failed to move the file.</source>
        <translation>Die Datei konnte nicht verschoben werden.</translation>
    </message>
    <message>
        <source>Permission denied. Please check the file&apos;s access rights.</source>
        <translation>Zugriff verweigert. Bitte prüfen Sie die Zugriffsrechte der Datei.</translation>
    </message>
    <message>
        <source>The file is currently in use and cannot be deleted.</source>
        <translation>Die Datei wird gerade verwendet und kann nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>An unknown error occurred while deleting the file.</source>
        <translation>Beim Löschen der Datei ist ein unbekannter Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>Endgültig löschen</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>In Ordner verschieben</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>Löschen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Failed to delete the file: %1</source>
        <translation>Die Datei konnte nicht gelöscht werden: %1</translation>
    </message>
    <message>
        <source>No selected</source>
        <translation>Nichts ausgewählt</translation>
    </message>
    <message>
        <source>The current group has no selected files.</source>
        <translation>In der aktuellen Gruppe sind keine Dateien ausgewählt.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>No Selected Files!</source>
        <translation>Keine Dateien ausgewählt!</translation>
    </message>
    <message>
        <source>Open Link Failed</source>
        <translation>Link konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Failed to get the web link for the file.</source>
        <translation>Der Weblink der Datei konnte nicht abgerufen werden.</translation>
    </message>
    <message>
        <source>Failed to delete the files. </source>
        <translation>Die Dateien konnten nicht gelöscht werden. </translation>
    </message>
    <message>
        <source>Failed to move the file to the Trash.</source>
        <translation>Die Datei konnte nicht in den Papierkorb verschoben werden.</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>In den Papierkorb verschieben</translation>
    </message>
    <message>
        <source>Selected files will be moved to the cloud drive&apos;s trash, and they may be permanently deleted if the files&apos; size is too large. Are you sure you want to delete them?</source>
        <translation>Die ausgewählten Dateien werden in den Papierkorb des Cloud-Laufwerks verschoben; sind sie zu groß, werden sie möglicherweise endgültig gelöscht. Möchten Sie sie wirklich löschen?</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Im Dateimanager anzeigen</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>Weder ein Dateimanager noch ein Programm zum Öffnen von Ordnern hat geantwortet: %1 konnte nicht angezeigt werden.</translation>
    </message>
    <message numerus="yes">
        <source>file(s) selected.</source>
        <translation>
            <numerusform>Datei ausgewählt.</numerusform>
            <numerusform>Dateien ausgewählt.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file belongs to another user. In your Trash its owner could not reach it.</source>
        <translation>Die Datei gehört einem anderen Benutzer. In Ihrem Papierkorb käme ihr Besitzer nicht mehr an sie heran.</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching: image features it had stored could not be read back, so some similar images may be missing from the results.&lt;/p&gt;&lt;p&gt;Please scan again.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Der Bildvergleich konnte nicht abgeschlossen werden: Gespeicherte Bildmerkmale ließen sich nicht wieder lesen, daher fehlen in den Ergebnissen möglicherweise einige ähnliche Bilder.&lt;/p&gt;&lt;p&gt;Bitte scannen Sie erneut.&lt;/p&gt;&lt;p&gt;Brauchen Sie Hilfe? Schreiben Sie uns an &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The account must be signed in again</source>
        <translation>Sie müssen sich erneut bei diesem Konto anmelden</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching because of memory and disk space limits.&lt;/p&gt;&lt;p&gt;Please delete the duplicate files found so far, or select fewer folders, and scan again.&lt;/p&gt;&lt;p&gt;Make sure at least 1 GB of memory and 1 GB of free disk space are available.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Der Bildvergleich konnte wegen zu wenig Arbeitsspeicher bzw. Speicherplatz nicht abgeschlossen werden.&lt;/p&gt;&lt;p&gt;Bitte löschen Sie die bisher gefundenen Duplikate oder wählen Sie weniger Ordner aus, und scannen Sie erneut.&lt;/p&gt;&lt;p&gt;Stellen Sie sicher, dass mindestens 1 GB Arbeitsspeicher und 1 GB freier Speicherplatz verfügbar sind.&lt;/p&gt;&lt;p&gt;Brauchen Sie Hilfe? Schreiben Sie uns an &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message numerus="yes">
        <source>In %n group(s) every copy that can stay is selected: none is left, or only copies in the Trash, another user&apos;s, where another user may remove them or in a folder the system clears, which may go at any time. Are you sure you want to delete them?</source>
        <translation>
            <numerusform>In %n Gruppe ist jede Kopie ausgewählt, die bleiben kann; übrig bliebe keine oder nur Kopien im Papierkorb, eines anderen Benutzers, dort, wo ein anderer Benutzer sie entfernen kann, oder in einem Ordner, den das System leert, die jederzeit verschwinden können. Möchten Sie sie wirklich löschen?</numerusform>
            <numerusform>In %n Gruppen ist jede Kopie ausgewählt, die bleiben kann; übrig bliebe keine oder nur Kopien im Papierkorb, eines anderen Benutzers, dort, wo ein anderer Benutzer sie entfernen kann, oder in einem Ordner, den das System leert, die jederzeit verschwinden können. Möchten Sie sie wirklich löschen?</numerusform>
        </translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: %1.</source>
        <translation>Das Verschieben in den Papierkorb ist fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <source>Moving it failed: %1.</source>
        <translation>Das Verschieben ist fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <source>Deleting it failed: %1.</source>
        <translation>Das Löschen ist fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <source>Another file system is mounted in the folder, so the folder stays with all it holds.</source>
        <translation>In dem Ordner ist ein anderes Dateisystem eingehängt, daher bleibt der Ordner mit allem, was er enthält.</translation>
    </message>
    <message>
        <source>This folder is never deleted: it is the root of a file system, your home folder or the program&apos;s data folder, or holds one of them.</source>
        <translation>Dieser Ordner wird nie gelöscht: Er ist die Wurzel eines Dateisystems, Ihr persönlicher Ordner oder der Datenordner des Programms, oder er enthält einen davon.</translation>
    </message>
    <message>
        <source>Failed to delete the folder: %1</source>
        <translation>Der Ordner konnte nicht gelöscht werden: %1</translation>
    </message>
    <message>
        <source>An earlier deletion that was stopped has not ended yet and may still remove %1. Nothing can be deleted until it has ended; try again later.</source>
        <translation>Ein früherer, abgebrochener Löschvorgang ist noch nicht beendet und könnte %1 noch entfernen. Bis er beendet ist, kann nichts gelöscht werden; versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>The drive it is on has no Trash that this program may use.</source>
        <translation>Das Laufwerk hat keinen Papierkorb, den dieses Programm verwenden darf.</translation>
    </message>
    <message>
        <source>How much storage space will be freed up is not known yet.</source>
        <translation>Wie viel Speicherplatz freigegeben wird, ist noch nicht bekannt.</translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: your Trash folder, or one of its folders, is a file or a link instead of a folder.</source>
        <translation>Das Verschieben in den Papierkorb ist fehlgeschlagen: Der Papierkorbordner oder einer seiner Ordner ist eine Datei oder eine Verknüpfung statt eines Ordners.</translation>
    </message>
    <message>
        <source>A file changed on the cloud service after the scan, and was kept</source>
        <translation>Eine Datei wurde nach dem Scan im Cloud-Dienst geändert und wurde behalten</translation>
    </message>
    <message>
        <source>It lies under a hidden name, %1, until the program puts it back.</source>
        <translation>Sie liegt unter einem verborgenen Namen, %1, bis das Programm sie zurücklegt.</translation>
    </message>
    <message>
        <source>It changed after it was compared, and could not be given its name back: %1.</source>
        <translation>Sie hat sich nach dem Vergleich geändert und konnte ihren Namen nicht zurückerhalten: %1.</translation>
    </message>
</context>
<context>
    <name>Selection</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Scan method</source>
        <translation>Scanmethode</translation>
    </message>
    <message>
        <source>Randomly read parts of the file for comparison to improve scanning efficiency</source>
        <translation>Zufällige Teile der Datei vergleichen (schneller)</translation>
    </message>
    <message>
        <source>Read the entire file contents to improve accuracy</source>
        <translation>Den gesamten Dateiinhalt vergleichen (genauer)</translation>
    </message>
    <message>
        <source>Files with the same name and size</source>
        <translation>Dateien mit gleichem Namen und gleicher Größe</translation>
    </message>
    <message>
        <source>Select duplicates for removal following preset rules below</source>
        <translation>Duplikate nach den folgenden Regeln zum Entfernen auswählen</translation>
    </message>
    <message>
        <source>Select newest duplicates for removal</source>
        <translation>Neueste Duplikate zum Entfernen auswählen</translation>
    </message>
    <message>
        <source>Select oldest duplicates for removal</source>
        <translation>Älteste Duplikate zum Entfernen auswählen</translation>
    </message>
    <message>
        <source>Select duplicates for removal by filename</source>
        <translation>Duplikate nach Dateiname zum Entfernen auswählen</translation>
    </message>
    <message>
        <source>Select duplicates for removal from prioritized location</source>
        <translation>Duplikate nach Speicherort-Priorität zum Entfernen auswählen</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>The larger the value, the higher priority to delete. Double click to change the value and it&apos;s priority.</source>
        <translation>Je größer der Wert, desto eher wird gelöscht. Doppelklicken, um den Wert und damit die Priorität zu ändern.</translation>
    </message>
    <message>
        <source>Scanning duplicate directories</source>
        <translation>Doppelte Ordner suchen</translation>
    </message>
</context>
<context>
    <name>SleepInhibitor</name>
    <message>
        <source>Scanning for duplicates</source>
        <translation>Suche nach Duplikaten</translation>
    </message>
    <message>
        <source>Removing duplicates</source>
        <translation>Duplikate werden entfernt</translation>
    </message>
</context>
<context>
    <name>SplitButton</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>SystemErrorText</name>
    <message>
        <source>the file or folder no longer exists</source>
        <translation>die Datei oder der Ordner ist nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>the file or folder is in use</source>
        <translation>die Datei oder der Ordner wird gerade verwendet</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>das Dateisystem ist schreibgeschützt</translation>
    </message>
    <message>
        <source>there is no space left on the disk</source>
        <translation>auf dem Datenträger ist kein Platz mehr frei</translation>
    </message>
    <message>
        <source>your disk quota is used up</source>
        <translation>Ihr Speicherkontingent ist aufgebraucht</translation>
    </message>
    <message>
        <source>it cannot move to another file system</source>
        <translation>ein Verschieben in ein anderes Dateisystem ist nicht möglich</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>ein Teil des Pfads ist kein Ordner</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>der Ordner ist nicht leer</translation>
    </message>
    <message>
        <source>something of that name is already there</source>
        <translation>unter diesem Namen ist bereits etwas vorhanden</translation>
    </message>
    <message>
        <source>the disk could not be read or written</source>
        <translation>der Datenträger konnte nicht gelesen oder beschrieben werden</translation>
    </message>
    <message>
        <source>it is a symbolic link, or its path holds too many links</source>
        <translation>es ist ein symbolischer Link, oder der Pfad enthält zu viele Links</translation>
    </message>
    <message>
        <source>the name or the path is too long</source>
        <translation>der Name oder der Pfad ist zu lang</translation>
    </message>
    <message>
        <source>the system reported an unexpected error (%1)</source>
        <translation>das System hat einen unerwarteten Fehler gemeldet (%1)</translation>
    </message>
    <message>
        <source>the drive cannot hold a name like this one</source>
        <translation>das Laufwerk kann einen solchen Namen nicht speichern</translation>
    </message>
    <message>
        <source>the drive is no longer connected</source>
        <translation>das Laufwerk ist nicht mehr verbunden</translation>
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
    <name>TCloudFolderDialog</name>
    <message>
        <source>Network Request Error</source>
        <translation>Netzwerkfehler</translation>
    </message>
    <message>
        <source>The network request failed. Please log in again to re-authorize your account.</source>
        <translation>Die Netzwerkanfrage ist fehlgeschlagen. Bitte melden Sie sich erneut an, um Ihr Konto neu zu autorisieren.</translation>
    </message>
    <message>
        <source>Not every folder in %1 could be listed: the cloud service sent an answer that could not be read. Folders may be missing here.</source>
        <translation>Nicht alle Ordner in %1 konnten aufgelistet werden: Der Cloud-Dienst hat eine Antwort gesendet, die nicht gelesen werden konnte. Hier können Ordner fehlen.</translation>
    </message>
</context>
<context>
    <name>TFileDeleter</name>
    <message>
        <source>The folder was kept in part: %1 changed after it was compared, and stays in it.</source>
        <translation>Der Ordner wurde teilweise behalten: %1 hat sich nach dem Vergleich geändert und bleibt darin.</translation>
    </message>
    <message>
        <source>The folder was kept in part: %1 was not compared before the deletion, and stays in it.</source>
        <translation>Der Ordner wurde teilweise behalten: %1 wurde vor dem Löschen nicht verglichen und bleibt darin.</translation>
    </message>
    <message>
        <source>The folder was replaced after it was compared, and stays.</source>
        <translation>Der Ordner wurde nach dem Vergleich ersetzt und bleibt.</translation>
    </message>
    <message>
        <source>The file changed after it was compared, and stays.</source>
        <translation>Die Datei hat sich nach dem Vergleich geändert und bleibt.</translation>
    </message>
    <message>
        <source>The folder was kept in part: another program is working on %1 or its copy, and it stays in it.</source>
        <translation>Der Ordner wurde teilweise behalten: Ein anderes Programm arbeitet an %1 oder dessen Kopie, und die Datei bleibt darin.</translation>
    </message>
    <message>
        <source>Another running copy of the program put the file back under its name, and it stays.</source>
        <translation>Eine andere laufende Instanz des Programms hat die Datei unter ihren Namen zurückgelegt; sie bleibt.</translation>
    </message>
</context>
<context>
    <name>TImageListView</name>
    <message>
        <source>Loading</source>
        <extracomment>Alone in a tile 48 pixels wide: keep it short.</extracomment>
        <translation>Lädt…</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Pfad:</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Ausgewählte löschen</translation>
    </message>
    <message>
        <source>Ignore this group</source>
        <translation>Diese Gruppe ignorieren</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>Nach Dateiname auswählen</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>Nach Priorität auswählen</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>Neueste auswählen</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>Älteste auswählen</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>Hohe Qualität auswählen</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>Niedrige Qualität auswählen</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>Hohe Auflösung auswählen</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>Niedrige Auflösung auswählen</translation>
    </message>
    <message>
        <source>Ignore this item</source>
        <translation>Dieses Element ignorieren</translation>
    </message>
    <message>
        <source>Preview in Browser</source>
        <translation>Im Browser anzeigen</translation>
    </message>
    <message>
        <source>Delete this item</source>
        <translation>Dieses Element löschen</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Im Dateimanager anzeigen</translation>
    </message>
</context>
<context>
    <name>TImageModel</name>
    <message>
        <source>Date Created:</source>
        <translation>Erstellt am:</translation>
    </message>
    <message>
        <source>Date Modified:</source>
        <translation>Geändert am:</translation>
    </message>
</context>
<context>
    <name>TUtils</name>
    <message>
        <source>%1 B</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 GB</translation>
    </message>
</context>
</TS>
