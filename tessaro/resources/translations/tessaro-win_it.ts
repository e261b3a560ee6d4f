<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>CategoryDonut</name>
    <message>
        <source>unknown</source>
        <translation>sconosciuto</translation>
    </message>
</context>
<context>
    <name>CustomProgressDialog</name>
    <message>
        <source>Deleting Files</source>
        <translation>Eliminazione dei file</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Attendere...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Canceling, please wait</source>
        <translation>Annullamento in corso, attendere</translation>
    </message>
</context>
<context>
    <name>DeleteFailures</name>
    <message numerus="yes">
        <source>%n file(s) could not be deleted.</source>
        <translation>
            <numerusform>Impossibile eliminare %n file.</numerusform>
            <numerusform>Impossibile eliminare %n file.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>e altri %n.</numerusform>
            <numerusform>e altri %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) could not be deleted.</source>
        <translation>
            <numerusform>Impossibile eliminare %n cartella.</numerusform>
            <numerusform>Impossibile eliminare %n cartelle.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) were deleted only in part.</source>
        <translation>
            <numerusform>%n cartella è stata eliminata solo in parte.</numerusform>
            <numerusform>%n cartelle sono state eliminate solo in parte.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DeletionCheck</name>
    <message>
        <source>the file is gone</source>
        <translation>il file non esiste più</translation>
    </message>
    <message>
        <source>no copy that stays in the group</source>
        <translation>nel gruppo non resterebbe alcuna copia</translation>
    </message>
    <message>
        <source>%1 is no longer an identical copy (%2)</source>
        <translation>%1 non è più una copia identica (%2)</translation>
    </message>
    <message>
        <source>not a member of its group</source>
        <translation>non fa parte del suo gruppo</translation>
    </message>
    <message>
        <source>no picture that stays in the group</source>
        <translation>nessuna immagine resta nel gruppo</translation>
    </message>
    <message>
        <source>it is no longer similar to a picture that stays in the group</source>
        <translation>non è più simile a nessuna immagine che resta nel gruppo</translation>
    </message>
    <message>
        <source>no folder that stays in the group</source>
        <translation>nessuna cartella resta nel gruppo</translation>
    </message>
    <message>
        <source>the folder that stays is gone</source>
        <translation>la cartella che resta non esiste più</translation>
    </message>
    <message>
        <source>one folder lies in the other</source>
        <translation>una cartella si trova nell&apos;altra</translation>
    </message>
    <message>
        <source>%1 is neither a file nor a folder</source>
        <translation>%1 non è né un file né una cartella</translation>
    </message>
    <message>
        <source>no link like %1</source>
        <translation>nessun collegamento uguale a %1</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>annullato</translation>
    </message>
    <message>
        <source>no file like %1</source>
        <translation>nessun file uguale a %1</translation>
    </message>
    <message>
        <source>it is no longer a regular file</source>
        <translation>non è più un file normale</translation>
    </message>
    <message>
        <source>its size has changed since it was found</source>
        <translation>le sue dimensioni sono cambiate da quando è stato trovato</translation>
    </message>
    <message>
        <source>it lies outside the scanned folders</source>
        <translation>si trova fuori dalle cartelle analizzate</translation>
    </message>
    <message>
        <source>it belongs to another user, and no scan of yours found it</source>
        <translation>appartiene a un altro utente e nessuna sua scansione lo ha trovato</translation>
    </message>
    <message>
        <source>what the scan found in it is not known</source>
        <translation>non si sa che cosa vi abbia trovato la scansione</translation>
    </message>
    <message>
        <source>%1 was not in it when it was scanned</source>
        <translation>%1 non c&apos;era al momento della scansione</translation>
    </message>
    <message>
        <source>%1 has changed since it was scanned</source>
        <translation>%1 è cambiato dalla scansione</translation>
    </message>
    <message>
        <source>it cannot be read as a picture, so it cannot be compared with one that stays</source>
        <translation>non può essere letto come immagine, quindi non può essere confrontato con un&apos;immagine che resta</translation>
    </message>
    <message>
        <source>its only copy of %1 may go at any time: it is in the Trash, another user&apos;s, or where another user or the system may remove it</source>
        <translation>la sua unica copia di %1 può sparire in qualsiasi momento: è nel Cestino, appartiene a un altro utente o si trova dove un altro utente o il sistema possono eliminarla</translation>
    </message>
    <message>
        <source>the folder is gone</source>
        <translation>la cartella non esiste più</translation>
    </message>
    <message>
        <source>an earlier deletion that was stopped has not ended yet and may still remove %1</source>
        <translation>un&apos;eliminazione precedente che è stata interrotta non è ancora terminata e potrebbe ancora rimuovere %1</translation>
    </message>
    <message>
        <source>%1 does not hold everything this folder holds (%2)</source>
        <translation>%1 non contiene tutto ciò che contiene questa cartella (%2)</translation>
    </message>
    <message>
        <source>another program is working on this file or its copy</source>
        <translation>un altro programma sta lavorando su questo file o sulla sua copia</translation>
    </message>
    <message>
        <source>%1 could not be opened (%2)</source>
        <translation>impossibile aprire %1 (%2)</translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 non è un file normale</translation>
    </message>
    <message>
        <source>both names lead to one file</source>
        <translation>entrambi i nomi indicano lo stesso file</translation>
    </message>
    <message>
        <source>the sizes differ</source>
        <translation>le dimensioni sono diverse</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>annullato</translation>
    </message>
    <message>
        <source>the contents differ</source>
        <translation>i contenuti sono diversi</translation>
    </message>
</context>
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
        <source>Select Folder</source>
        <translation>Seleziona cartella</translation>
    </message>
    <message>
        <source>The maximum file size cannot be less than the minimum file size.</source>
        <translation>La dimensione massima del file non può essere inferiore a quella minima.</translation>
    </message>
    <message>
        <source>Please select the folder where the deleted files will be moved to.</source>
        <translation>Seleziona la cartella in cui spostare i file eliminati.</translation>
    </message>
    <message>
        <source>You cannot change settings of preferences while the scan is in progress.</source>
        <translation>Non è possibile modificare le impostazioni durante la scansione.</translation>
    </message>
    <message>
        <source>The selected files will be permanently deleted, are you sure to delete?</source>
        <translation>I file selezionati verranno eliminati definitivamente. Eliminarli?</translation>
    </message>
    <message>
        <source>Selected files will be moved to the Trash. A file that cannot be moved to the Trash stays where it is. Are you sure you want to delete them?</source>
        <translation>I file selezionati verranno spostati nel Cestino. Un file che non può essere spostato nel Cestino resta dov&apos;è. Eliminarli davvero?</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) added</source>
        <translation>
            <numerusform>%n cartella aggiunta</numerusform>
            <numerusform>%n cartelle aggiunte</numerusform>
        </translation>
    </message>
    <message>
        <source>To avoid deleting system files, the whole file system or a system folder cannot be scanned. Please add the folders that hold your own files instead.</source>
        <translation>Per evitare di eliminare file di sistema, non è possibile eseguire la scansione dell&apos;intero file system né di una cartella di sistema. Aggiungi invece le cartelle che contengono i tuoi file.</translation>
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
        <translation>Attiva la ricerca di immagini simili</translation>
    </message>
    <message>
        <source>Similarity Comparison Algorithms</source>
        <translation>Algoritmi di confronto</translation>
    </message>
    <message>
        <source>Smart Selection</source>
        <translation>Selezione intelligente</translation>
    </message>
    <message>
        <source>Histogram Data Comparison (Quality First)</source>
        <translation>Confronto degli istogrammi (priorità alla qualità)</translation>
    </message>
    <message>
        <source>pHash Data Comparison (Speed First)</source>
        <translation>Confronto pHash (priorità alla velocità)</translation>
    </message>
    <message>
        <source>Histogram similarity</source>
        <translation>Somiglianza dell&apos;istogramma</translation>
    </message>
    <message>
        <source>The basic algorithm detects similar images quickly but vaguely, the larger the value, the higher the similarty.</source>
        <translation>L&apos;algoritmo di base rileva le immagini simili in modo rapido ma approssimativo. Più alto è il valore, maggiore è la somiglianza.</translation>
    </message>
    <message>
        <source>Features similarity</source>
        <translation>Somiglianza delle caratteristiche</translation>
    </message>
    <message>
        <source>The advanced algorithm detects similar images through feature points in the image. Using this algorithm, detecting simialr images takes more time, but the result will be more accurate. The larger the value, the higher the similarity.</source>
        <translation>L&apos;algoritmo avanzato rileva le immagini simili tramite i punti caratteristici dell&apos;immagine. Il rilevamento richiede più tempo, ma il risultato è più accurato. Più alto è il valore, maggiore è la somiglianza.</translation>
    </message>
    <message>
        <source>No comparision between different types of images</source>
        <translation>Non confrontare immagini di tipo diverso</translation>
    </message>
    <message>
        <source>Compare images with similar size and aspect ratio (within ratio)</source>
        <translation>Confronta immagini di dimensioni e proporzioni simili (entro il rapporto)</translation>
    </message>
    <message>
        <source>Select similar images for removal following preset rules below </source>
        <translation>Seleziona le immagini simili da eliminare secondo le regole seguenti </translation>
    </message>
    <message>
        <source>Follow the duplicates removal rule</source>
        <translation>Segui la regola dei duplicati</translation>
    </message>
    <message>
        <source>Select high-resolution similar images for removal</source>
        <translation>Seleziona da eliminare le immagini simili ad alta risoluzione</translation>
    </message>
    <message>
        <source>Select low-resolution similar images for removal</source>
        <translation>Seleziona da eliminare le immagini simili a bassa risoluzione</translation>
    </message>
    <message>
        <source>Select high-quality similar images for removal</source>
        <translation>Seleziona da eliminare le immagini simili di alta qualità</translation>
    </message>
    <message>
        <source>Select low-quality similar images for removal</source>
        <translation>Seleziona da eliminare le immagini simili di bassa qualità</translation>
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
        <translation>Metodo di eliminazione</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>Elimina definitivamente</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>Sposta in una cartella</translation>
    </message>
    <message>
        <source>Select minimum and maximum file size</source>
        <translation>Dimensione minima e massima dei file</translation>
    </message>
    <message>
        <source>Minimum file size </source>
        <translation>Dimensione minima </translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Maximum file size</source>
        <translation>Dimensione massima</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Ignore folders and files in the list</source>
        <translation>Ignora le cartelle e i file dell&apos;elenco</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Aggiungi cartella</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Aggiungi file</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Svuota</translation>
    </message>
    <message>
        <source>Support or Ignore</source>
        <translation>Includi o ignora</translation>
    </message>
    <message>
        <source>Scan only file formats:</source>
        <translation>Scansiona solo questi formati:</translation>
    </message>
    <message>
        <source>Ignore scanning file formats:</source>
        <translation>Ignora questi formati:</translation>
    </message>
    <message>
        <source>Separate extensions with comma, such as txt, avi, dll</source>
        <translation>Separa le estensioni con virgole, ad es. txt, avi, dll</translation>
    </message>
    <message>
        <source>Ignore system hidden folders and files</source>
        <translation>Ignora cartelle e file di sistema nascosti</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Sposta nel Cestino</translation>
    </message>
</context>
<context>
    <name>LKIgnoreListWidget</name>
    <message>
        <source>Select folder</source>
        <translation>Seleziona cartella</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Seleziona cartella</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>Seleziona file</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Tutti i file (*)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
</context>
<context>
    <name>LKPreferencesDialog</name>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>File duplicati</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>Immagini simili</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
</context>
<context>
    <name>LKSelectionWidget</name>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>%1 is not a number.</source>
        <translation>%1 non è un numero.</translation>
    </message>
    <message>
        <source>%1 is added.</source>
        <translation>%1 è già stato aggiunto.</translation>
    </message>
</context>
<context>
    <name>LeftAsides</name>
    <message>
        <source>another item has its name now</source>
        <translation>un altro elemento ha ora il suo nome</translation>
    </message>
    <message>
        <source>Files Not Put Back</source>
        <translation>File non ripristinati</translation>
    </message>
    <message>
        <source>%1
is at %2 (%3)</source>
        <translation>%1
si trova in %2 (%3)</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>e %n altro</numerusform>
            <numerusform>e altri %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>These files were on their way out when the program ended or their drive went away, and could not be put back under their names yet. Each is still there, under a hidden name; the program tries again at its next start and before the next deletion.</source>
        <translation>
            <numerusform>Questo file era in fase di rimozione quando il programma si è chiuso o la sua unità è stata scollegata, e non è ancora stato possibile ripristinarlo con il suo nome. È ancora lì, con un nome nascosto; il programma riproverà al prossimo avvio e prima della prossima eliminazione.</numerusform>
            <numerusform>Questi file erano in fase di rimozione quando il programma si è chiuso o la loro unità è stata scollegata, e non è ancora stato possibile ripristinarli con i loro nomi. Ognuno è ancora lì, con un nome nascosto; il programma riproverà al prossimo avvio e prima della prossima eliminazione.</numerusform>
        </translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>non è un file normale</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>supera %1 MB</translation>
    </message>
    <message>
        <source>%1
is at %2</source>
        <translation>%1
si trova in %2</translation>
    </message>
    <message>
        <source>The folder %1, which holds the records of files on their way out, could not be read (%2), so no file left under a hidden name was put back.</source>
        <translation>Non è stato possibile leggere la cartella %1, che contiene i registri dei file in corso di rimozione (%2), quindi nessun file rimasto sotto un nome nascosto è stato ripristinato.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be read (%2), so the program does not act on it. Each file it names lies under a hidden name that begins with %3.</source>
        <translation>Non è stato possibile leggere il registro %1, che elenca file in corso di rimozione (%2), quindi il programma non ne tiene conto. Ogni file che nomina si trova sotto un nome nascosto che inizia con %3.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, belongs to another user (as when the program ran with sudo), so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until the program runs as that user again.</source>
        <translation>Il registro %1, che elenca file in corso di rimozione, appartiene a un altro utente (come quando il programma è stato avviato con sudo), quindi il programma non ne tiene conto. Ogni file che nomina resta sotto un nome nascosto che inizia con %2 finché il programma non viene avviato di nuovo come quell&apos;utente.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, is a symbolic link, so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until it is renamed by hand.</source>
        <translation>Il registro %1, che elenca file in corso di rimozione, è un collegamento simbolico, quindi il programma non ne tiene conto. Ogni file che nomina resta sotto un nome nascosto che inizia con %2 finché non viene rinominato a mano.</translation>
    </message>
    <message>
        <source>not one of its lines can be read</source>
        <translation>nessuna delle sue righe è leggibile</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be settled (%2), so what it names was not put back yet; the program tries again at its next start and before the next deletion. Each file it names stays under a hidden name that begins with %3 until then.</source>
        <translation>Non è stato possibile elaborare il registro %1, che elenca file in corso di rimozione (%2), quindi ciò che nomina non è ancora stato ripristinato; il programma riprova al prossimo avvio e prima della prossima eliminazione. Fino ad allora ogni file che nomina resta sotto un nome nascosto che inizia con %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n more files it names were not looked for.</source>
        <translation>
            <numerusform>%n altro file che nomina non è stato cercato.</numerusform>
            <numerusform>Altri %n file che nomina non sono stati cercati.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Chiusura anomala rilevata durante l&apos;ultima eliminazione</translation>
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
        <translation>Risultati</translation>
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
        <translation>I risultati della scansione dell&apos;unità cloud non possono essere salvati.</translation>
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
        <translation>Il download delle miniature non è stato completato. Ciò può influire sul rilevamento delle immagini simili. Libera spazio su disco e riprova.</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>After adding local directories, cloud accounts can no longer be added.</source>
        <translation>Dopo aver aggiunto cartelle locali non è più possibile aggiungere account cloud.</translation>
    </message>
    <message>
        <source>Multiple cloud accounts cannot be scanned at the same time.</source>
        <translation>Non è possibile scansionare più account cloud contemporaneamente.</translation>
    </message>
    <message>
        <source>Thumbnail download was not completed. This may affect similar image detection results. </source>
        <translation>Il download delle miniature non è stato completato. Ciò può influire sul rilevamento delle immagini simili. </translation>
    </message>
    <message>
        <source>Some cloud folders could not be listed (%1). The results cover the folders that could.</source>
        <translation>Non è stato possibile elencare alcune cartelle cloud (%1). I risultati riguardano le cartelle elencate.</translation>
    </message>
    <message>
        <source>After adding cloud accounts and directories, local directories can no longer be added.</source>
        <translation>Dopo aver aggiunto account e cartelle cloud non è più possibile aggiungere cartelle locali.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>These folders could not be reached and were not scanned. They may have been moved, deleted or unmounted.</source>
        <translation>Queste cartelle non erano raggiungibili e non sono state analizzate. Potrebbero essere state spostate, eliminate o smontate.</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>Hai effettuato l&apos;accesso come %1, non come %2. Vengono mostrate le cartelle di %1.</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>L&apos;accesso a %1 non è configurato su questo computer: mancano i valori di registrazione. Aggiungili a %2 (il README spiega come) e riavvia il programma.</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion. The files it had not reached yet were left where they are: scan again to see what remains.</source>
        <translation>Il programma si è chiuso in modo imprevisto durante l&apos;ultima eliminazione in blocco. I file che non aveva ancora raggiunto sono rimasti dove sono: esegui una nuova scansione per vedere cosa resta.</translation>
    </message>
    <message>
        <source>Show Log in File Manager</source>
        <translation>Mostra il log nel gestore di file</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved. Do you want to discard them?</source>
        <translation>I risultati della scansione dell&apos;unità cloud non possono essere salvati. Vuoi scartarli?</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 esiste già. Vuoi sostituirlo?</translation>
    </message>
    <message>
        <source>Project files (*.tesproj)</source>
        <translation>File di progetto (*.tesproj)</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>Nessun gestore di file né programma per aprire cartelle ha risposto: impossibile mostrare %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) of the project were left out: they lie outside the scanned folders or in system folders.</source>
        <translation>
            <numerusform>%n elemento del progetto è stato escluso: si trova fuori dalle cartelle analizzate o in cartelle di sistema.</numerusform>
            <numerusform>%n elementi del progetto sono stati esclusi: si trovano fuori dalle cartelle analizzate o in cartelle di sistema.</numerusform>
        </translation>
    </message>
    <message>
        <source>The sign-in of %1 has expired and could not be renewed, so the scan stopped before it was complete. Sign in to this account again?</source>
        <translation>L&apos;accesso di %1 è scaduto e non è stato possibile rinnovarlo, quindi la scansione si è interrotta prima di essere completata. Accedere di nuovo a questo account?</translation>
    </message>
    <message>
        <source>Pictures that could not be compared because their thumbnails could not be downloaded or read: %1. The similar images found come from the other pictures.</source>
        <translation>Immagini che non è stato possibile confrontare perché non è stato possibile scaricarne o leggerne le miniature: %1. Le immagini simili trovate provengono dalle altre immagini.</translation>
    </message>
    <message>
        <source>Not Enough Disk Space</source>
        <translation>Spazio su disco insufficiente</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Interrotto</translation>
    </message>
    <message>
        <source>Saving the project...</source>
        <translation>Salvataggio del progetto...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Stopped at %1</source>
        <translation>Interrotto al %1</translation>
    </message>
    <message>
        <source>Some cloud folders were listed only in part (%1): the cloud service sent pages or entries that could not be read. The results cover the files that were listed.</source>
        <translation>Alcune cartelle cloud sono state elencate solo in parte (%1): il servizio cloud ha inviato pagine o voci illeggibili. I risultati riguardano i file elencati.</translation>
    </message>
    <message>
        <source>Opening the project...</source>
        <translation>Apertura del progetto...</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>sconosciuto</translation>
    </message>
</context>
<context>
    <name>Perferences</name>
    <message>
        <source>Setting</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>File duplicati</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>Immagini simili</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinite</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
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
<context>
    <name>ResultForm</name>
    <message>
        <source>Tessaro</source>
        <translation>Tessaro</translation>
    </message>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; Indietro</translation>
    </message>
    <message>
        <source>Similar image</source>
        <translation>Immagine simile</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tutti</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Immagine</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musica</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Cartella</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Panoramica</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicati</translation>
    </message>
    <message>
        <source>Similar</source>
        <translation>Simili</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Cerca</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Selezionati</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Numero</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Elaborazione...</translation>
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
        <translation>file selezionati.</translation>
    </message>
    <message>
        <source>2.8M</source>
        <translation>2.8M</translation>
    </message>
    <message>
        <source>of storage space will be freed up.</source>
        <translation>di spazio verranno liberati.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Loading Data</source>
        <translation>Caricamento dati</translation>
    </message>
    <message>
        <source>Data is still loading, please wait...</source>
        <translation>Caricamento dei dati in corso, attendere...</translation>
    </message>
    <message>
        <source>Incomplete scan</source>
        <translation>Scansione incompleta</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>Seleziona i più recenti</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>Seleziona i più vecchi</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>Seleziona per nome file</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>Seleziona per priorità</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>Seleziona alta risoluzione</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>Seleziona bassa risoluzione</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>Seleziona alta qualità</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>Seleziona bassa qualità</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deseleziona</translation>
    </message>
    <message>
        <source>Show Only Duplicate Files</source>
        <translation>Mostra solo i file duplicati</translation>
    </message>
    <message>
        <source>Show Only Selected Files</source>
        <translation>Mostra solo i file selezionati</translation>
    </message>
    <message>
        <source>Show All Files</source>
        <translation>Mostra tutti i file</translation>
    </message>
    <message>
        <source>Similarity</source>
        <translation>Somiglianza</translation>
    </message>
    <message>
        <source>The file was not found.</source>
        <translation>Il file non è stato trovato.</translation>
    </message>
    <message>
        <source>The item is not a file.</source>
        <translation>L&apos;elemento non è un file.</translation>
    </message>
    <message>
        <source>The item is not a directory.</source>
        <translation>L&apos;elemento non è una cartella.</translation>
    </message>
    <message>
        <source>The file type is unsupported.</source>
        <translation>Il tipo di file non è supportato.</translation>
    </message>
    <message>
        <source>Failed to move the file.</source>
        <translation>Impossibile spostare il file.</translation>
    </message>
    <message>
        <source>Permission denied. Please check the file&apos;s access rights.</source>
        <translation>Accesso negato. Controlla i permessi di accesso del file.</translation>
    </message>
    <message>
        <source>The file is currently in use and cannot be deleted.</source>
        <translation>Il file è in uso e non può essere eliminato.</translation>
    </message>
    <message>
        <source>An unknown error occurred while deleting the file.</source>
        <translation>Si è verificato un errore sconosciuto durante l&apos;eliminazione del file.</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>Elimina definitivamente</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>Sposta in una cartella</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Seleziona cartella</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>Eliminazione non riuscita</translation>
    </message>
    <message>
        <source>Failed to delete the file: %1</source>
        <translation>Impossibile eliminare il file: %1</translation>
    </message>
    <message>
        <source>No selected</source>
        <translation>Nessuna selezione</translation>
    </message>
    <message>
        <source>The current group has no selected files.</source>
        <translation>Il gruppo corrente non ha file selezionati.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>No Selected Files!</source>
        <translation>Nessun file selezionato!</translation>
    </message>
    <message>
        <source>Open Link Failed</source>
        <translation>Impossibile aprire il link</translation>
    </message>
    <message>
        <source>Failed to get the web link for the file.</source>
        <translation>Impossibile ottenere il link web del file.</translation>
    </message>
    <message>
        <source>Failed to delete the files. </source>
        <translation>Impossibile eliminare i file. </translation>
    </message>
    <message>
        <source>Failed to move the file to the Trash.</source>
        <translation>Impossibile spostare il file nel Cestino.</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Sposta nel Cestino</translation>
    </message>
    <message>
        <source>Selected files will be moved to the cloud drive&apos;s trash, and they may be permanently deleted if the files&apos; size is too large. Are you sure you want to delete them?</source>
        <translation>I file selezionati verranno spostati nel cestino dell&apos;unità cloud; se sono troppo grandi, potrebbero essere eliminati definitivamente. Eliminarli davvero?</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostra nel gestore di file</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>Nessun gestore di file né programma per aprire cartelle ha risposto: impossibile mostrare %1.</translation>
    </message>
    <message numerus="yes">
        <source>file(s) selected.</source>
        <translation>
            <numerusform>file selezionato.</numerusform>
            <numerusform>file selezionati.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file belongs to another user. In your Trash its owner could not reach it.</source>
        <translation>Il file appartiene a un altro utente. Nel suo Cestino il proprietario non potrebbe più raggiungerlo.</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching: image features it had stored could not be read back, so some similar images may be missing from the results.&lt;/p&gt;&lt;p&gt;Please scan again.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;La scansione non ha potuto completare il confronto delle immagini: alcune caratteristiche delle immagini già salvate non si sono potute rileggere, quindi nei risultati potrebbero mancare alcune immagini simili.&lt;/p&gt;&lt;p&gt;Ripeti la scansione.&lt;/p&gt;&lt;p&gt;Serve aiuto? Scrivici a &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The account must be signed in again</source>
        <translation>È necessario accedere di nuovo all&apos;account</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching because of memory and disk space limits.&lt;/p&gt;&lt;p&gt;Please delete the duplicate files found so far, or select fewer folders, and scan again.&lt;/p&gt;&lt;p&gt;Make sure at least 1 GB of memory and 1 GB of free disk space are available.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;La scansione non ha potuto completare il confronto delle immagini per limiti di memoria e di spazio su disco.&lt;/p&gt;&lt;p&gt;Elimina i duplicati trovati finora oppure seleziona meno cartelle, quindi ripeti la scansione.&lt;/p&gt;&lt;p&gt;Assicurati che siano disponibili almeno 1 GB di memoria e 1 GB di spazio libero su disco.&lt;/p&gt;&lt;p&gt;Serve aiuto? Scrivici a &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message numerus="yes">
        <source>In %n group(s) every copy that can stay is selected: none is left, or only copies in the Trash, another user&apos;s, where another user may remove them or in a folder the system clears, which may go at any time. Are you sure you want to delete them?</source>
        <translation>
            <numerusform>In %n gruppo sono selezionate tutte le copie che possono restare: non ne resta nessuna, o solo copie nel Cestino, di un altro utente, dove un altro utente può eliminarle o in una cartella che il sistema svuota, che possono sparire in qualsiasi momento. Eliminarle?</numerusform>
            <numerusform>In %n gruppi sono selezionate tutte le copie che possono restare: non ne resta nessuna, o solo copie nel Cestino, di un altro utente, dove un altro utente può eliminarle o in una cartella che il sistema svuota, che possono sparire in qualsiasi momento. Eliminarle?</numerusform>
        </translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: %1.</source>
        <translation>Lo spostamento nel Cestino non è riuscito: %1.</translation>
    </message>
    <message>
        <source>Moving it failed: %1.</source>
        <translation>Lo spostamento non è riuscito: %1.</translation>
    </message>
    <message>
        <source>Deleting it failed: %1.</source>
        <translation>L&apos;eliminazione non è riuscita: %1.</translation>
    </message>
    <message>
        <source>Another file system is mounted in the folder, so the folder stays with all it holds.</source>
        <translation>Nella cartella è montato un altro file system, quindi la cartella rimane con tutto ciò che contiene.</translation>
    </message>
    <message>
        <source>This folder is never deleted: it is the root of a file system, your home folder or the program&apos;s data folder, or holds one of them.</source>
        <translation>Questa cartella non viene mai eliminata: è la radice di un file system, la tua cartella home o la cartella dei dati del programma, oppure ne contiene una.</translation>
    </message>
    <message>
        <source>Failed to delete the folder: %1</source>
        <translation>Impossibile eliminare la cartella: %1</translation>
    </message>
    <message>
        <source>An earlier deletion that was stopped has not ended yet and may still remove %1. Nothing can be deleted until it has ended; try again later.</source>
        <translation>Un&apos;eliminazione precedente che è stata interrotta non è ancora terminata e potrebbe ancora rimuovere %1. Non è possibile eliminare nulla finché non è terminata; riprova più tardi.</translation>
    </message>
    <message>
        <source>The drive it is on has no Trash that this program may use.</source>
        <translation>L&apos;unità su cui si trova non ha un Cestino che questo programma possa usare.</translation>
    </message>
    <message>
        <source>How much storage space will be freed up is not known yet.</source>
        <translation>Non si sa ancora quanto spazio verrà liberato.</translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: your Trash folder, or one of its folders, is a file or a link instead of a folder.</source>
        <translation>Lo spostamento nel Cestino non è riuscito: la cartella del Cestino, o una delle sue cartelle, è un file o un collegamento invece di una cartella.</translation>
    </message>
    <message>
        <source>A file changed on the cloud service after the scan, and was kept</source>
        <translation>Un file è stato modificato sul servizio cloud dopo la scansione ed è stato mantenuto</translation>
    </message>
    <message>
        <source>It lies under a hidden name, %1, until the program puts it back.</source>
        <translation>Si trova con un nome nascosto, %1, finché il programma non lo ripristina.</translation>
    </message>
    <message>
        <source>It changed after it was compared, and could not be given its name back: %1.</source>
        <translation>È cambiato dopo il confronto e non è stato possibile ridargli il suo nome: %1.</translation>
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
        <translation>Metodo di scansione</translation>
    </message>
    <message>
        <source>Randomly read parts of the file for comparison to improve scanning efficiency</source>
        <translation>Confronta parti casuali del file (più veloce)</translation>
    </message>
    <message>
        <source>Read the entire file contents to improve accuracy</source>
        <translation>Confronta l&apos;intero contenuto del file (più preciso)</translation>
    </message>
    <message>
        <source>Files with the same name and size</source>
        <translation>File con lo stesso nome e dimensione</translation>
    </message>
    <message>
        <source>Select duplicates for removal following preset rules below</source>
        <translation>Seleziona i duplicati da eliminare secondo le regole seguenti</translation>
    </message>
    <message>
        <source>Select newest duplicates for removal</source>
        <translation>Seleziona da eliminare i duplicati più recenti</translation>
    </message>
    <message>
        <source>Select oldest duplicates for removal</source>
        <translation>Seleziona da eliminare i duplicati più vecchi</translation>
    </message>
    <message>
        <source>Select duplicates for removal by filename</source>
        <translation>Seleziona i duplicati da eliminare per nome file</translation>
    </message>
    <message>
        <source>Select duplicates for removal from prioritized location</source>
        <translation>Seleziona i duplicati da eliminare in base alla priorità della posizione</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorità</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Percorso</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>The larger the value, the higher priority to delete. Double click to change the value and it&apos;s priority.</source>
        <translation>Più alto è il valore, maggiore è la priorità di eliminazione. Fai doppio clic per modificare il valore e la sua priorità.</translation>
    </message>
    <message>
        <source>Scanning duplicate directories</source>
        <translation>Cerca cartelle duplicate</translation>
    </message>
</context>
<context>
    <name>SleepInhibitor</name>
    <message>
        <source>Scanning for duplicates</source>
        <translation>Ricerca di duplicati</translation>
    </message>
    <message>
        <source>Removing duplicates</source>
        <translation>Rimozione dei duplicati</translation>
    </message>
</context>
<context>
    <name>SplitButton</name>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
</context>
<context>
    <name>SystemErrorText</name>
    <message>
        <source>the file or folder no longer exists</source>
        <translation>il file o la cartella non esiste più</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permesso negato</translation>
    </message>
    <message>
        <source>the file or folder is in use</source>
        <translation>il file o la cartella è in uso</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>il file system è di sola lettura</translation>
    </message>
    <message>
        <source>there is no space left on the disk</source>
        <translation>non c&apos;è più spazio libero sul disco</translation>
    </message>
    <message>
        <source>your disk quota is used up</source>
        <translation>la tua quota disco è esaurita</translation>
    </message>
    <message>
        <source>it cannot move to another file system</source>
        <translation>non può essere spostato in un altro file system</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>è una cartella, non un file</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>una parte del percorso non è una cartella</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>la cartella non è vuota</translation>
    </message>
    <message>
        <source>something of that name is already there</source>
        <translation>esiste già un elemento con quel nome</translation>
    </message>
    <message>
        <source>the disk could not be read or written</source>
        <translation>non è stato possibile leggere o scrivere sul disco</translation>
    </message>
    <message>
        <source>it is a symbolic link, or its path holds too many links</source>
        <translation>è un collegamento simbolico, o il suo percorso contiene troppi collegamenti</translation>
    </message>
    <message>
        <source>the name or the path is too long</source>
        <translation>il nome o il percorso è troppo lungo</translation>
    </message>
    <message>
        <source>the system reported an unexpected error (%1)</source>
        <translation>il sistema ha segnalato un errore imprevisto (%1)</translation>
    </message>
    <message>
        <source>the drive cannot hold a name like this one</source>
        <translation>l&apos;unità non può contenere un nome come questo</translation>
    </message>
    <message>
        <source>the drive is no longer connected</source>
        <translation>l&apos;unità non è più collegata</translation>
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
    <name>TCloudFolderDialog</name>
    <message>
        <source>Network Request Error</source>
        <translation>Errore di rete</translation>
    </message>
    <message>
        <source>The network request failed. Please log in again to re-authorize your account.</source>
        <translation>La richiesta di rete non è riuscita. Accedi di nuovo per autorizzare nuovamente il tuo account.</translation>
    </message>
    <message>
        <source>Not every folder in %1 could be listed: the cloud service sent an answer that could not be read. Folders may be missing here.</source>
        <translation>Non è stato possibile elencare tutte le cartelle in %1: il servizio cloud ha inviato una risposta illeggibile. Qui potrebbero mancare delle cartelle.</translation>
    </message>
</context>
<context>
    <name>TFileDeleter</name>
    <message>
        <source>The folder was kept in part: %1 changed after it was compared, and stays in it.</source>
        <translation>La cartella è stata mantenuta in parte: %1 è cambiato dopo il confronto e vi rimane.</translation>
    </message>
    <message>
        <source>The folder was kept in part: %1 was not compared before the deletion, and stays in it.</source>
        <translation>La cartella è stata mantenuta in parte: %1 non è stato confrontato prima dell&apos;eliminazione e vi rimane.</translation>
    </message>
    <message>
        <source>The folder was replaced after it was compared, and stays.</source>
        <translation>La cartella è stata sostituita dopo il confronto e rimane.</translation>
    </message>
    <message>
        <source>The file changed after it was compared, and stays.</source>
        <translation>Il file è cambiato dopo il confronto e rimane.</translation>
    </message>
    <message>
        <source>The folder was kept in part: another program is working on %1 or its copy, and it stays in it.</source>
        <translation>La cartella è stata mantenuta in parte: un altro programma sta lavorando su %1 o sulla sua copia, e il file vi rimane.</translation>
    </message>
    <message>
        <source>Another running copy of the program put the file back under its name, and it stays.</source>
        <translation>Un&apos;altra copia del programma in esecuzione ha rimesso il file sotto il suo nome, e rimane.</translation>
    </message>
</context>
<context>
    <name>TImageListView</name>
    <message>
        <source>Loading</source>
        <extracomment>Alone in a tile 48 pixels wide: keep it short.</extracomment>
        <translation>In corso</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Caricamento...</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Dimensione:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Risoluzione:</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Percorso:</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Elimina selezionati</translation>
    </message>
    <message>
        <source>Ignore this group</source>
        <translation>Ignora questo gruppo</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>Seleziona per nome file</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>Seleziona per priorità</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>Seleziona i più recenti</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>Seleziona i più vecchi</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>Seleziona alta qualità</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>Seleziona bassa qualità</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>Seleziona alta risoluzione</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>Seleziona bassa risoluzione</translation>
    </message>
    <message>
        <source>Ignore this item</source>
        <translation>Ignora questo elemento</translation>
    </message>
    <message>
        <source>Preview in Browser</source>
        <translation>Anteprima nel browser</translation>
    </message>
    <message>
        <source>Delete this item</source>
        <translation>Elimina questo elemento</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostra nel gestore di file</translation>
    </message>
</context>
<context>
    <name>TImageModel</name>
    <message>
        <source>Date Created:</source>
        <translation>Data di creazione:</translation>
    </message>
    <message>
        <source>Date Modified:</source>
        <translation>Data di modifica:</translation>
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
