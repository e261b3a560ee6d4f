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
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>The current scan results have not been saved. Do you want to save the file?</source>
        <translation>I risultati della scansione corrente non sono stati salvati. Vuoi salvare il file?</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved.</source>
        <translation>I risultati della scansione dell'unità cloud non possono essere salvati.</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Salva file</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Apri file</translation>
    </message>
    <message>
        <source>The project file could not be saved.</source>
        <translation>Impossibile salvare il file di progetto.</translation>
    </message>
    <message>
        <source>The project file could not be opened.</source>
        <translation>Impossibile aprire il file di progetto.</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>Guida utente</translation>
    </message>
    <message>
        <source>Product FAQ</source>
        <translation>FAQ del prodotto</translation>
    </message>
    <message>
        <source>Feedback and Support</source>
        <translation>Feedback e supporto</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Verifica aggiornamenti</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Apri progetto</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Salva progetto</translation>
    </message>
    <message>
        <source>Show Log in Explorer</source>
        <translation>Mostra registro in Esplora file</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion,&lt;br&gt;possibly due to interference from antivirus software.&lt;br&gt;&lt;br&gt;Please disable your antivirus temporarily or add this application&lt;br&gt;to its whitelist to avoid deletion failures or crashes.</source>
        <translation>Il programma si è chiuso in modo imprevisto durante l'ultima eliminazione in blocco,&lt;br&gt;forse a causa di un software antivirus.&lt;br&gt;&lt;br&gt;Disattiva temporaneamente l'antivirus o aggiungi questa applicazione&lt;br&gt;alla sua lista consentita per evitare errori di eliminazione o arresti anomali.</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>Hai effettuato l'accesso come %1, non come %2. Vengono mostrate le cartelle di %1.</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>L'accesso a %1 non è configurato su questo computer: mancano i valori di registrazione. Aggiungili a %2 (il README spiega come) e riavvia il programma.</translation>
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
<context>
    <name>QAbout</name>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>More Info</source>
        <translation>Altre info</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versione %1</translation>
    </message>
</context>
</TS>
