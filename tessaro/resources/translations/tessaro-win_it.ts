<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>GLanguage</name>
    <message>
        <source>info</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>The folder has been added.</source>
        <translation>La cartella è già stata aggiunta.</translation>
    </message>
    <message>
        <source>To avoid deleting system files, it is not allowed to directly import the whole system disk for scanning, please import the target folders under the system disk instead.</source>
        <translation>Per evitare di eliminare file di sistema, non è consentito importare direttamente l'intero disco di sistema per la scansione; importa invece le cartelle di destinazione presenti sul disco di sistema.</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Seleziona cartella</translation>
    </message>
    <message>
        <source>folders added</source>
        <translation>cartelle aggiunte</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Chiusura anomala rilevata durante l'ultima eliminazione</translation>
    </message>
    <message>
        <source>Tessaro</source>
        <translation>Tessaro</translation>
    </message>
    <message>
        <source>0 folders added</source>
        <translation>0 cartelle aggiunte</translation>
    </message>
    <message>
        <source>Duplicates Found</source>
        <translation>Duplicati trovati</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Trovati</translation>
    </message>
    <message>
        <source>Files Scanned</source>
        <translation>File analizzati</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scansiona</translation>
    </message>
    <message>
        <source>Show results</source>
        <translation>Mostra risultati</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>Computer locale</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nuovo</translation>
    </message>
</context>
<context>
    <name>TAddButton</name>
    <message>
        <source>Stop</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>New Scan</source>
        <translation>Nuova scansione</translation>
    </message>
</context>
</TS>
