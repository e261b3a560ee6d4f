<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CategoryDonut</name>
    <message>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
</context>
<context>
    <name>CustomProgressDialog</name>
    <message>
        <source>Deleting Files</source>
        <translation>Suppression des fichiers</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Veuillez patienter...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Canceling, please wait</source>
        <translation>Annulation en cours, veuillez patienter</translation>
    </message>
</context>
<context>
    <name>DeleteFailures</name>
    <message numerus="yes">
        <source>%n file(s) could not be deleted.</source>
        <translation>
            <numerusform>%n fichier n&apos;a pas pu être supprimé.</numerusform>
            <numerusform>%n fichiers n&apos;ont pas pu être supprimés.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>et %n autre.</numerusform>
            <numerusform>et %n autres.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) could not be deleted.</source>
        <translation>
            <numerusform>%n dossier n&apos;a pas pu être supprimé.</numerusform>
            <numerusform>%n dossiers n&apos;ont pas pu être supprimés.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) were deleted only in part.</source>
        <translation>
            <numerusform>%n dossier n&apos;a été supprimé qu&apos;en partie.</numerusform>
            <numerusform>%n dossiers n&apos;ont été supprimés qu&apos;en partie.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DeletionCheck</name>
    <message>
        <source>the file is gone</source>
        <translation>le fichier n&apos;existe plus</translation>
    </message>
    <message>
        <source>no copy that stays in the group</source>
        <translation>aucune copie ne resterait dans le groupe</translation>
    </message>
    <message>
        <source>%1 is no longer an identical copy (%2)</source>
        <translation>%1 n&apos;est plus une copie identique (%2)</translation>
    </message>
    <message>
        <source>not a member of its group</source>
        <translation>ne fait pas partie de son groupe</translation>
    </message>
    <message>
        <source>no picture that stays in the group</source>
        <translation>aucune image ne reste dans le groupe</translation>
    </message>
    <message>
        <source>it is no longer similar to a picture that stays in the group</source>
        <translation>elle ne ressemble plus à aucune image qui reste dans le groupe</translation>
    </message>
    <message>
        <source>no folder that stays in the group</source>
        <translation>aucun dossier ne reste dans le groupe</translation>
    </message>
    <message>
        <source>the folder that stays is gone</source>
        <translation>le dossier qui reste n&apos;existe plus</translation>
    </message>
    <message>
        <source>one folder lies in the other</source>
        <translation>un dossier se trouve dans l&apos;autre</translation>
    </message>
    <message>
        <source>%1 is neither a file nor a folder</source>
        <translation>%1 n&apos;est ni un fichier ni un dossier</translation>
    </message>
    <message>
        <source>no link like %1</source>
        <translation>aucun lien identique à %1</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>annulé</translation>
    </message>
    <message>
        <source>no file like %1</source>
        <translation>aucun fichier identique à %1</translation>
    </message>
    <message>
        <source>it is no longer a regular file</source>
        <translation>ce n&apos;est plus un fichier ordinaire</translation>
    </message>
    <message>
        <source>its size has changed since it was found</source>
        <translation>sa taille a changé depuis qu&apos;il a été trouvé</translation>
    </message>
    <message>
        <source>it lies outside the scanned folders</source>
        <translation>il se trouve hors des dossiers analysés</translation>
    </message>
    <message>
        <source>it belongs to another user, and no scan of yours found it</source>
        <translation>il appartient à un autre utilisateur et aucune de vos analyses ne l&apos;a trouvé</translation>
    </message>
    <message>
        <source>what the scan found in it is not known</source>
        <translation>on ne sait pas ce que l&apos;analyse y a trouvé</translation>
    </message>
    <message>
        <source>%1 was not in it when it was scanned</source>
        <translation>%1 n&apos;y était pas lors de l&apos;analyse</translation>
    </message>
    <message>
        <source>%1 has changed since it was scanned</source>
        <translation>%1 a changé depuis l&apos;analyse</translation>
    </message>
    <message>
        <source>it cannot be read as a picture, so it cannot be compared with one that stays</source>
        <translation>il ne peut pas être lu comme une image, il ne peut donc pas être comparé à une image qui reste</translation>
    </message>
    <message>
        <source>its only copy of %1 may go at any time: it is in the Trash, another user&apos;s, or where another user or the system may remove it</source>
        <translation>sa seule copie de %1 peut disparaître à tout moment : elle est dans la Corbeille, appartient à un autre utilisateur ou se trouve là où un autre utilisateur ou le système peut la supprimer</translation>
    </message>
    <message>
        <source>the folder is gone</source>
        <translation>le dossier n&apos;existe plus</translation>
    </message>
    <message>
        <source>an earlier deletion that was stopped has not ended yet and may still remove %1</source>
        <translation>une suppression antérieure qui a été arrêtée n&apos;est pas encore terminée et pourrait encore supprimer %1</translation>
    </message>
    <message>
        <source>%1 does not hold everything this folder holds (%2)</source>
        <translation>%1 ne contient pas tout ce que contient ce dossier (%2)</translation>
    </message>
    <message>
        <source>another program is working on this file or its copy</source>
        <translation>un autre programme travaille sur ce fichier ou sur sa copie</translation>
    </message>
    <message>
        <source>%1 could not be opened (%2)</source>
        <translation>%1 n&apos;a pas pu être ouvert (%2)</translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>both names lead to one file</source>
        <translation>les deux noms désignent le même fichier</translation>
    </message>
    <message>
        <source>the sizes differ</source>
        <translation>les tailles diffèrent</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>annulé</translation>
    </message>
    <message>
        <source>the contents differ</source>
        <translation>les contenus diffèrent</translation>
    </message>
</context>
<context>
    <name>GLanguage</name>
    <message>
        <source>info</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>The folder has been added.</source>
        <translation>Ce dossier a déjà été ajouté.</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Sélectionner un dossier</translation>
    </message>
    <message>
        <source>The maximum file size cannot be less than the minimum file size.</source>
        <translation>La taille de fichier maximale ne peut pas être inférieure à la taille minimale.</translation>
    </message>
    <message>
        <source>Please select the folder where the deleted files will be moved to.</source>
        <translation>Veuillez sélectionner le dossier dans lequel les fichiers supprimés seront déplacés.</translation>
    </message>
    <message>
        <source>You cannot change settings of preferences while the scan is in progress.</source>
        <translation>Les paramètres ne peuvent pas être modifiés pendant l&apos;analyse.</translation>
    </message>
    <message>
        <source>The selected files will be permanently deleted, are you sure to delete?</source>
        <translation>Les fichiers sélectionnés seront définitivement supprimés. Voulez-vous vraiment les supprimer ?</translation>
    </message>
    <message>
        <source>Selected files will be moved to the Trash. A file that cannot be moved to the Trash stays where it is. Are you sure you want to delete them?</source>
        <translation>Les fichiers sélectionnés seront déplacés dans la Corbeille. Un fichier qui ne peut pas être déplacé dans la Corbeille reste à sa place. Voulez-vous vraiment les supprimer&#xa0;?</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) added</source>
        <translation>
            <numerusform>%n dossier ajouté</numerusform>
            <numerusform>%n dossiers ajoutés</numerusform>
        </translation>
    </message>
    <message>
        <source>To avoid deleting system files, the whole file system or a system folder cannot be scanned. Please add the folders that hold your own files instead.</source>
        <translation>Pour éviter de supprimer des fichiers système, il n&apos;est pas possible d&apos;analyser tout le système de fichiers ni un dossier système. Veuillez plutôt ajouter les dossiers qui contiennent vos propres fichiers.</translation>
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
        <translation>Activer la recherche d&apos;images similaires</translation>
    </message>
    <message>
        <source>Similarity Comparison Algorithms</source>
        <translation>Algorithmes de comparaison</translation>
    </message>
    <message>
        <source>Smart Selection</source>
        <translation>Sélection intelligente</translation>
    </message>
    <message>
        <source>Histogram Data Comparison (Quality First)</source>
        <translation>Comparaison d&apos;histogrammes (qualité d&apos;abord)</translation>
    </message>
    <message>
        <source>pHash Data Comparison (Speed First)</source>
        <translation>Comparaison pHash (vitesse d&apos;abord)</translation>
    </message>
    <message>
        <source>Histogram similarity</source>
        <translation>Similarité d&apos;histogramme</translation>
    </message>
    <message>
        <source>The basic algorithm detects similar images quickly but vaguely, the larger the value, the higher the similarty.</source>
        <translation>L&apos;algorithme de base détecte les images similaires rapidement mais de façon approximative. Plus la valeur est élevée, plus la similarité exigée est forte.</translation>
    </message>
    <message>
        <source>Features similarity</source>
        <translation>Similarité des caractéristiques</translation>
    </message>
    <message>
        <source>The advanced algorithm detects similar images through feature points in the image. Using this algorithm, detecting simialr images takes more time, but the result will be more accurate. The larger the value, the higher the similarity.</source>
        <translation>L&apos;algorithme avancé détecte les images similaires grâce aux points caractéristiques de l&apos;image. La détection prend plus de temps, mais le résultat est plus précis. Plus la valeur est élevée, plus la similarité exigée est forte.</translation>
    </message>
    <message>
        <source>No comparision between different types of images</source>
        <translation>Ne pas comparer des images de types différents</translation>
    </message>
    <message>
        <source>Compare images with similar size and aspect ratio (within ratio)</source>
        <translation>Comparer les images de taille et de format similaires (dans la proportion)</translation>
    </message>
    <message>
        <source>Select similar images for removal following preset rules below </source>
        <translation>Sélectionner les images similaires à supprimer selon les règles ci-dessous </translation>
    </message>
    <message>
        <source>Follow the duplicates removal rule</source>
        <translation>Suivre la règle des doublons</translation>
    </message>
    <message>
        <source>Select high-resolution similar images for removal</source>
        <translation>Sélectionner les images similaires en haute résolution à supprimer</translation>
    </message>
    <message>
        <source>Select low-resolution similar images for removal</source>
        <translation>Sélectionner les images similaires en basse résolution à supprimer</translation>
    </message>
    <message>
        <source>Select high-quality similar images for removal</source>
        <translation>Sélectionner les images similaires de haute qualité à supprimer</translation>
    </message>
    <message>
        <source>Select low-quality similar images for removal</source>
        <translation>Sélectionner les images similaires de basse qualité à supprimer</translation>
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
        <translation>Méthode de suppression</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>Supprimer définitivement</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>Déplacer vers un dossier</translation>
    </message>
    <message>
        <source>Select minimum and maximum file size</source>
        <translation>Taille de fichier minimale et maximale</translation>
    </message>
    <message>
        <source>Minimum file size </source>
        <translation>Taille minimale </translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Maximum file size</source>
        <translation>Taille maximale</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Ignore folders and files in the list</source>
        <translation>Ignorer les dossiers et fichiers de la liste</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Ajouter un dossier</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vider</translation>
    </message>
    <message>
        <source>Support or Ignore</source>
        <translation>Inclure ou ignorer</translation>
    </message>
    <message>
        <source>Scan only file formats:</source>
        <translation>Analyser uniquement ces formats :</translation>
    </message>
    <message>
        <source>Ignore scanning file formats:</source>
        <translation>Ignorer ces formats :</translation>
    </message>
    <message>
        <source>Separate extensions with comma, such as txt, avi, dll</source>
        <translation>Séparez les extensions par des virgules, par ex. txt, avi, dll</translation>
    </message>
    <message>
        <source>Ignore system hidden folders and files</source>
        <translation>Ignorer les dossiers et fichiers système cachés</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Placer dans la Corbeille</translation>
    </message>
</context>
<context>
    <name>LKIgnoreListWidget</name>
    <message>
        <source>Select folder</source>
        <translation>Sélectionner un dossier</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Sélectionner un dossier</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>Sélectionner des fichiers</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>LKPreferencesDialog</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>Fichiers en double</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>Images similaires</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Remarque</translation>
    </message>
</context>
<context>
    <name>LKSelectionWidget</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>%1 is not a number.</source>
        <translation>%1 n&apos;est pas un nombre.</translation>
    </message>
    <message>
        <source>%1 is added.</source>
        <translation>%1 a déjà été ajouté.</translation>
    </message>
</context>
<context>
    <name>LeftAsides</name>
    <message>
        <source>another item has its name now</source>
        <translation>un autre élément porte désormais son nom</translation>
    </message>
    <message>
        <source>Files Not Put Back</source>
        <translation>Fichiers non remis en place</translation>
    </message>
    <message>
        <source>%1
is at %2 (%3)</source>
        <translation>%1
se trouve à %2 (%3)</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>These files were on their way out when the program ended or their drive went away, and could not be put back under their names yet. Each is still there, under a hidden name; the program tries again at its next start and before the next deletion.</source>
        <translation>
            <numerusform>Ce fichier était en cours de suppression quand le programme s&apos;est arrêté ou que son lecteur a disparu, et n&apos;a pas encore pu être remis sous son nom. Il est toujours là, sous un nom masqué ; le programme réessaiera à son prochain démarrage et avant la prochaine suppression.</numerusform>
            <numerusform>Ces fichiers étaient en cours de suppression quand le programme s&apos;est arrêté ou que leur lecteur a disparu, et n&apos;ont pas encore pu être remis sous leur nom. Chacun est toujours là, sous un nom masqué ; le programme réessaiera à son prochain démarrage et avant la prochaine suppression.</numerusform>
        </translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>il dépasse %1 Mo</translation>
    </message>
    <message>
        <source>%1
is at %2</source>
        <translation>%1
se trouve à %2</translation>
    </message>
    <message>
        <source>The folder %1, which holds the records of files on their way out, could not be read (%2), so no file left under a hidden name was put back.</source>
        <translation>Le dossier %1, qui contient les journaux des fichiers en cours de suppression, n&apos;a pas pu être lu (%2) : aucun fichier resté sous un nom caché n&apos;a donc été remis en place.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be read (%2), so the program does not act on it. Each file it names lies under a hidden name that begins with %3.</source>
        <translation>Le journal %1, qui liste des fichiers en cours de suppression, n&apos;a pas pu être lu (%2) : le programme n&apos;en tient donc pas compte. Chaque fichier qu&apos;il nomme se trouve sous un nom caché qui commence par %3.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, belongs to another user (as when the program ran with sudo), so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until the program runs as that user again.</source>
        <translation>Le journal %1, qui liste des fichiers en cours de suppression, appartient à un autre utilisateur (comme lorsque le programme a été lancé avec sudo) : le programme n&apos;en tient donc pas compte. Chaque fichier qu&apos;il nomme reste sous un nom caché qui commence par %2 jusqu&apos;à ce que le programme soit de nouveau lancé en tant que cet utilisateur.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, is a symbolic link, so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until it is renamed by hand.</source>
        <translation>Le journal %1, qui liste des fichiers en cours de suppression, est un lien symbolique : le programme n&apos;en tient donc pas compte. Chaque fichier qu&apos;il nomme reste sous un nom caché qui commence par %2 jusqu&apos;à ce qu&apos;il soit renommé à la main.</translation>
    </message>
    <message>
        <source>not one of its lines can be read</source>
        <translation>aucune de ses lignes n&apos;est lisible</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be settled (%2), so what it names was not put back yet; the program tries again at its next start and before the next deletion. Each file it names stays under a hidden name that begins with %3 until then.</source>
        <translation>Le journal %1, qui liste des fichiers en cours de suppression, n&apos;a pas pu être traité (%2) : ce qu&apos;il nomme n&apos;a donc pas encore été remis en place ; le programme réessaie à son prochain démarrage et avant la prochaine suppression. D&apos;ici là, chaque fichier qu&apos;il nomme reste sous un nom caché qui commence par %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n more files it names were not looked for.</source>
        <translation>
            <numerusform>%n autre fichier qu&apos;il nomme n&apos;a pas été cherché.</numerusform>
            <numerusform>%n autres fichiers qu&apos;il nomme n&apos;ont pas été cherchés.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Fermeture anormale détectée lors de la dernière suppression</translation>
    </message>
    <message>
        <source>Tessaro</source>
        <translation>Tessaro</translation>
    </message>
    <message>
        <source>0 folders added</source>
        <translation>0 dossiers ajoutés</translation>
    </message>
    <message>
        <source>Duplicates Found</source>
        <translation>Doublons trouvés</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Trouvés</translation>
    </message>
    <message>
        <source>Files Scanned</source>
        <translation>Fichiers analysés</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Analyser</translation>
    </message>
    <message>
        <source>Show results</source>
        <translation>Résultats</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>Ordinateur local</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>The current scan results have not been saved. Do you want to save the file?</source>
        <translation>Les résultats de l&apos;analyse actuelle n&apos;ont pas été enregistrés. Voulez-vous enregistrer le fichier ?</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved.</source>
        <translation>Les résultats de l&apos;analyse du stockage en ligne ne peuvent pas être enregistrés.</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Enregistrer le fichier</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Ouvrir un fichier</translation>
    </message>
    <message>
        <source>The project file could not be saved.</source>
        <translation>Le fichier de projet n&apos;a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>The project file could not be opened.</source>
        <translation>Le fichier de projet n&apos;a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>Guide de l&apos;utilisateur</translation>
    </message>
    <message>
        <source>Product FAQ</source>
        <translation>FAQ du produit</translation>
    </message>
    <message>
        <source>Feedback and Support</source>
        <translation>Commentaires et assistance</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Ouvrir un projet</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Enregistrer le projet</translation>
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
        <translation>Le téléchargement des miniatures n&apos;a pas abouti, ce qui peut nuire à la détection des images similaires. Veuillez libérer de l&apos;espace disque et réessayer.</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>After adding local directories, cloud accounts can no longer be added.</source>
        <translation>Une fois des dossiers locaux ajoutés, il n&apos;est plus possible d&apos;ajouter des comptes de stockage en ligne.</translation>
    </message>
    <message>
        <source>Multiple cloud accounts cannot be scanned at the same time.</source>
        <translation>Plusieurs comptes de stockage en ligne ne peuvent pas être analysés en même temps.</translation>
    </message>
    <message>
        <source>Thumbnail download was not completed. This may affect similar image detection results. </source>
        <translation>Le téléchargement des miniatures n&apos;a pas abouti, ce qui peut nuire à la détection des images similaires. </translation>
    </message>
    <message>
        <source>Some cloud folders could not be listed (%1). The results cover the folders that could.</source>
        <translation>Certains dossiers en ligne n&apos;ont pas pu être listés (%1). Les résultats portent sur les autres dossiers.</translation>
    </message>
    <message>
        <source>After adding cloud accounts and directories, local directories can no longer be added.</source>
        <translation>Une fois des comptes et dossiers en ligne ajoutés, il n&apos;est plus possible d&apos;ajouter des dossiers locaux.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>These folders could not be reached and were not scanned. They may have been moved, deleted or unmounted.</source>
        <translation>Ces dossiers étaient inaccessibles et n&apos;ont pas été analysés. Ils ont peut-être été déplacés, supprimés ou démontés.</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>Vous êtes connecté en tant que %1, et non %2. Les dossiers de %1 sont affichés.</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>La connexion à %1 n&apos;est pas configurée sur cet ordinateur : ses valeurs d&apos;enregistrement manquent. Ajoutez-les à %2 (le README explique comment) et relancez le programme.</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion. The files it had not reached yet were left where they are: scan again to see what remains.</source>
        <translation>Le programme s&apos;est fermé de façon inattendue pendant la dernière suppression groupée. Les fichiers qu&apos;il n&apos;avait pas encore atteints sont restés à leur place&#xa0;: relancez une analyse pour voir ce qui reste.</translation>
    </message>
    <message>
        <source>Show Log in File Manager</source>
        <translation>Afficher le journal dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved. Do you want to discard them?</source>
        <translation>Les résultats de l&apos;analyse du stockage en ligne ne peuvent pas être enregistrés. Voulez-vous les abandonner&#xa0;?</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 existe déjà. Voulez-vous le remplacer&#xa0;?</translation>
    </message>
    <message>
        <source>Project files (*.tesproj)</source>
        <translation>Fichiers de projet (*.tesproj)</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>Aucun gestionnaire de fichiers ni aucun programme d&apos;ouverture de dossiers n&apos;a répondu&#xa0;: impossible d&apos;afficher %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) of the project were left out: they lie outside the scanned folders or in system folders.</source>
        <translation>
            <numerusform>%n élément du projet a été écarté&#xa0;: il se trouve hors des dossiers analysés ou dans des dossiers système.</numerusform>
            <numerusform>%n éléments du projet ont été écartés&#xa0;: ils se trouvent hors des dossiers analysés ou dans des dossiers système.</numerusform>
        </translation>
    </message>
    <message>
        <source>The sign-in of %1 has expired and could not be renewed, so the scan stopped before it was complete. Sign in to this account again?</source>
        <translation>La connexion de %1 a expiré et n&apos;a pas pu être renouvelée : l&apos;analyse s&apos;est donc arrêtée avant la fin. Se reconnecter à ce compte ?</translation>
    </message>
    <message>
        <source>Pictures that could not be compared because their thumbnails could not be downloaded or read: %1. The similar images found come from the other pictures.</source>
        <translation>Images qui n&apos;ont pas pu être comparées faute d&apos;avoir pu télécharger ou lire leurs miniatures : %1. Les images similaires trouvées proviennent des autres images.</translation>
    </message>
    <message>
        <source>Not Enough Disk Space</source>
        <translation>Espace disque insuffisant</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>Saving the project...</source>
        <translation>Enregistrement du projet...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stopped at %1</source>
        <translation>Arrêté à %1</translation>
    </message>
    <message>
        <source>Some cloud folders were listed only in part (%1): the cloud service sent pages or entries that could not be read. The results cover the files that were listed.</source>
        <translation>Certains dossiers en ligne n&apos;ont pu être listés qu&apos;en partie (%1) : le service en ligne a envoyé des pages ou des entrées illisibles. Les résultats portent sur les fichiers listés.</translation>
    </message>
    <message>
        <source>Opening the project...</source>
        <translation>Ouverture du projet...</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
</context>
<context>
    <name>Perferences</name>
    <message>
        <source>Setting</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>Fichiers en double</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>Images similaires</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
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
        <translation>À propos</translation>
    </message>
    <message>
        <source>More Info</source>
        <translation>Plus d&apos;infos</translation>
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
        <translation>&lt; Retour</translation>
    </message>
    <message>
        <source>Similar image</source>
        <translation>Image similaire</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musique</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Dossier</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Autre</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Doublons</translation>
    </message>
    <message>
        <source>Similar</source>
        <translation>Similaires</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Sélectionnés</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Traitement...</translation>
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
        <translation>fichiers sélectionnés.</translation>
    </message>
    <message>
        <source>2.8M</source>
        <translation>2.8M</translation>
    </message>
    <message>
        <source>of storage space will be freed up.</source>
        <translation>d&apos;espace seront libérés.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Loading Data</source>
        <translation>Chargement des données</translation>
    </message>
    <message>
        <source>Data is still loading, please wait...</source>
        <translation>Les données sont encore en cours de chargement, veuillez patienter...</translation>
    </message>
    <message>
        <source>Incomplete scan</source>
        <translation>Analyse incomplète</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>Sélectionner les plus récents</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>Sélectionner les plus anciens</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>Sélectionner par nom de fichier</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>Sélectionner par priorité</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>Sélectionner la haute résolution</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>Sélectionner la basse résolution</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>Sélectionner la haute qualité</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>Sélectionner la basse qualité</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Désélectionner</translation>
    </message>
    <message>
        <source>Show Only Duplicate Files</source>
        <translation>Afficher uniquement les doublons</translation>
    </message>
    <message>
        <source>Show Only Selected Files</source>
        <translation>Afficher uniquement les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>Show All Files</source>
        <translation>Afficher tous les fichiers</translation>
    </message>
    <message>
        <source>Similarity</source>
        <translation>Similarité</translation>
    </message>
    <message>
        <source>The file was not found.</source>
        <translation>Le fichier est introuvable.</translation>
    </message>
    <message>
        <source>The item is not a file.</source>
        <translation>L&apos;élément n&apos;est pas un fichier.</translation>
    </message>
    <message>
        <source>The item is not a directory.</source>
        <translation>L&apos;élément n&apos;est pas un dossier.</translation>
    </message>
    <message>
        <source>The file type is unsupported.</source>
        <translation>Ce type de fichier n&apos;est pas pris en charge.</translation>
    </message>
    <message>
        <source>Failed to move the file.</source>
        <translation>Impossible de déplacer le fichier.</translation>
    </message>
    <message>
        <source>Permission denied. Please check the file&apos;s access rights.</source>
        <translation>Accès refusé. Veuillez vérifier les droits d&apos;accès du fichier.</translation>
    </message>
    <message>
        <source>The file is currently in use and cannot be deleted.</source>
        <translation>Le fichier est en cours d&apos;utilisation et ne peut pas être supprimé.</translation>
    </message>
    <message>
        <source>An unknown error occurred while deleting the file.</source>
        <translation>Une erreur inconnue s&apos;est produite lors de la suppression du fichier.</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>Supprimer définitivement</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>Déplacer vers un dossier</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Sélectionner un dossier</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>Échec de la suppression</translation>
    </message>
    <message>
        <source>Failed to delete the file: %1</source>
        <translation>Impossible de supprimer le fichier : %1</translation>
    </message>
    <message>
        <source>No selected</source>
        <translation>Aucune sélection</translation>
    </message>
    <message>
        <source>The current group has no selected files.</source>
        <translation>Le groupe actuel ne contient aucun fichier sélectionné.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>No Selected Files!</source>
        <translation>Aucun fichier sélectionné !</translation>
    </message>
    <message>
        <source>Open Link Failed</source>
        <translation>Impossible d&apos;ouvrir le lien</translation>
    </message>
    <message>
        <source>Failed to get the web link for the file.</source>
        <translation>Impossible d&apos;obtenir le lien web du fichier.</translation>
    </message>
    <message>
        <source>Failed to delete the files. </source>
        <translation>Impossible de supprimer les fichiers. </translation>
    </message>
    <message>
        <source>Failed to move the file to the Trash.</source>
        <translation>Impossible de déplacer le fichier dans la Corbeille.</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Placer dans la Corbeille</translation>
    </message>
    <message>
        <source>Selected files will be moved to the cloud drive&apos;s trash, and they may be permanently deleted if the files&apos; size is too large. Are you sure you want to delete them?</source>
        <translation>Les fichiers sélectionnés seront déplacés dans la corbeille du stockage en ligne&#xa0;; s&apos;ils sont trop volumineux, ils risquent d&apos;être supprimés définitivement. Voulez-vous vraiment les supprimer&#xa0;?</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>Aucun gestionnaire de fichiers ni aucun programme d&apos;ouverture de dossiers n&apos;a répondu&#xa0;: impossible d&apos;afficher %1.</translation>
    </message>
    <message numerus="yes">
        <source>file(s) selected.</source>
        <translation>
            <numerusform>fichier sélectionné.</numerusform>
            <numerusform>fichiers sélectionnés.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file belongs to another user. In your Trash its owner could not reach it.</source>
        <translation>Le fichier appartient à un autre utilisateur. Dans votre Corbeille, son propriétaire ne pourrait plus y accéder.</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching: image features it had stored could not be read back, so some similar images may be missing from the results.&lt;/p&gt;&lt;p&gt;Please scan again.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;L&apos;analyse n&apos;a pas pu terminer la comparaison des images&#xa0;: des caractéristiques d&apos;images déjà enregistrées n&apos;ont pas pu être relues, il se peut donc que des images similaires manquent dans les résultats.&lt;/p&gt;&lt;p&gt;Veuillez relancer l&apos;analyse.&lt;/p&gt;&lt;p&gt;Besoin d&apos;aide&#xa0;? Écrivez-nous à &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The account must be signed in again</source>
        <translation>Il faut se reconnecter à ce compte</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching because of memory and disk space limits.&lt;/p&gt;&lt;p&gt;Please delete the duplicate files found so far, or select fewer folders, and scan again.&lt;/p&gt;&lt;p&gt;Make sure at least 1 GB of memory and 1 GB of free disk space are available.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;L&apos;analyse n&apos;a pas pu terminer la comparaison des images faute de mémoire et d&apos;espace disque.&lt;/p&gt;&lt;p&gt;Veuillez supprimer les doublons trouvés jusqu&apos;ici ou sélectionner moins de dossiers, puis relancer l&apos;analyse.&lt;/p&gt;&lt;p&gt;Assurez-vous de disposer d&apos;au moins 1 Go de mémoire et de 1 Go d&apos;espace disque libre.&lt;/p&gt;&lt;p&gt;Besoin d&apos;aide&#xa0;? Écrivez-nous à &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message numerus="yes">
        <source>In %n group(s) every copy that can stay is selected: none is left, or only copies in the Trash, another user&apos;s, where another user may remove them or in a folder the system clears, which may go at any time. Are you sure you want to delete them?</source>
        <translation>
            <numerusform>Dans %n groupe, toutes les copies qui peuvent rester sont sélectionnées : il n&apos;en reste aucune, ou seulement des copies dans la Corbeille, d&apos;un autre utilisateur, là où un autre utilisateur peut les supprimer ou dans un dossier que le système vide, qui peuvent disparaître à tout moment. Voulez-vous vraiment les supprimer ?</numerusform>
            <numerusform>Dans %n groupes, toutes les copies qui peuvent rester sont sélectionnées : il n&apos;en reste aucune, ou seulement des copies dans la Corbeille, d&apos;un autre utilisateur, là où un autre utilisateur peut les supprimer ou dans un dossier que le système vide, qui peuvent disparaître à tout moment. Voulez-vous vraiment les supprimer ?</numerusform>
        </translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: %1.</source>
        <translation>Le déplacement dans la Corbeille a échoué : %1.</translation>
    </message>
    <message>
        <source>Moving it failed: %1.</source>
        <translation>Le déplacement a échoué : %1.</translation>
    </message>
    <message>
        <source>Deleting it failed: %1.</source>
        <translation>La suppression a échoué : %1.</translation>
    </message>
    <message>
        <source>Another file system is mounted in the folder, so the folder stays with all it holds.</source>
        <translation>Un autre système de fichiers est monté dans le dossier : le dossier reste, avec tout son contenu.</translation>
    </message>
    <message>
        <source>This folder is never deleted: it is the root of a file system, your home folder or the program&apos;s data folder, or holds one of them.</source>
        <translation>Ce dossier n&apos;est jamais supprimé : c&apos;est la racine d&apos;un système de fichiers, votre dossier personnel ou le dossier de données du programme, ou il contient l&apos;un d&apos;eux.</translation>
    </message>
    <message>
        <source>Failed to delete the folder: %1</source>
        <translation>Impossible de supprimer le dossier : %1</translation>
    </message>
    <message>
        <source>An earlier deletion that was stopped has not ended yet and may still remove %1. Nothing can be deleted until it has ended; try again later.</source>
        <translation>Une suppression antérieure qui a été arrêtée n&apos;est pas encore terminée et pourrait encore supprimer %1. Rien ne peut être supprimé avant qu&apos;elle soit terminée ; réessayez plus tard.</translation>
    </message>
    <message>
        <source>The drive it is on has no Trash that this program may use.</source>
        <translation>Le lecteur sur lequel il se trouve n&apos;a pas de Corbeille que ce programme puisse utiliser.</translation>
    </message>
    <message>
        <source>How much storage space will be freed up is not known yet.</source>
        <translation>On ne sait pas encore combien d&apos;espace sera libéré.</translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: your Trash folder, or one of its folders, is a file or a link instead of a folder.</source>
        <translation>Le déplacement dans la Corbeille a échoué : le dossier de la Corbeille, ou l&apos;un de ses dossiers, est un fichier ou un lien au lieu d&apos;un dossier.</translation>
    </message>
    <message>
        <source>A file changed on the cloud service after the scan, and was kept</source>
        <translation>Un fichier a été modifié sur le service cloud après l&apos;analyse et a été conservé</translation>
    </message>
    <message>
        <source>It lies under a hidden name, %1, until the program puts it back.</source>
        <translation>Il se trouve sous un nom masqué, %1, jusqu&apos;à ce que le programme le remette en place.</translation>
    </message>
    <message>
        <source>It changed after it was compared, and could not be given its name back: %1.</source>
        <translation>Il a changé après la comparaison et n&apos;a pas pu reprendre son nom : %1.</translation>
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
        <translation>Méthode d&apos;analyse</translation>
    </message>
    <message>
        <source>Randomly read parts of the file for comparison to improve scanning efficiency</source>
        <translation>Comparer des parties aléatoires du fichier (plus rapide)</translation>
    </message>
    <message>
        <source>Read the entire file contents to improve accuracy</source>
        <translation>Comparer le contenu complet du fichier (plus précis)</translation>
    </message>
    <message>
        <source>Files with the same name and size</source>
        <translation>Fichiers de même nom et de même taille</translation>
    </message>
    <message>
        <source>Select duplicates for removal following preset rules below</source>
        <translation>Sélectionner les doublons à supprimer selon les règles ci-dessous</translation>
    </message>
    <message>
        <source>Select newest duplicates for removal</source>
        <translation>Sélectionner les doublons les plus récents à supprimer</translation>
    </message>
    <message>
        <source>Select oldest duplicates for removal</source>
        <translation>Sélectionner les doublons les plus anciens à supprimer</translation>
    </message>
    <message>
        <source>Select duplicates for removal by filename</source>
        <translation>Sélectionner les doublons à supprimer par nom de fichier</translation>
    </message>
    <message>
        <source>Select duplicates for removal from prioritized location</source>
        <translation>Sélectionner les doublons à supprimer selon la priorité des emplacements</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Chemin</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>The larger the value, the higher priority to delete. Double click to change the value and it&apos;s priority.</source>
        <translation>Plus la valeur est élevée, plus la priorité de suppression est haute. Double-cliquez pour modifier la valeur et sa priorité.</translation>
    </message>
    <message>
        <source>Scanning duplicate directories</source>
        <translation>Rechercher les dossiers en double</translation>
    </message>
</context>
<context>
    <name>SleepInhibitor</name>
    <message>
        <source>Scanning for duplicates</source>
        <translation>Recherche de doublons</translation>
    </message>
    <message>
        <source>Removing duplicates</source>
        <translation>Suppression des doublons</translation>
    </message>
</context>
<context>
    <name>SplitButton</name>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>SystemErrorText</name>
    <message>
        <source>the file or folder no longer exists</source>
        <translation>le fichier ou le dossier n&apos;existe plus</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission refusée</translation>
    </message>
    <message>
        <source>the file or folder is in use</source>
        <translation>le fichier ou le dossier est en cours d&apos;utilisation</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>le système de fichiers est en lecture seule</translation>
    </message>
    <message>
        <source>there is no space left on the disk</source>
        <translation>il n&apos;y a plus d&apos;espace libre sur le disque</translation>
    </message>
    <message>
        <source>your disk quota is used up</source>
        <translation>votre quota de disque est épuisé</translation>
    </message>
    <message>
        <source>it cannot move to another file system</source>
        <translation>il ne peut pas être déplacé vers un autre système de fichiers</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>c&apos;est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>une partie du chemin n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>le dossier n&apos;est pas vide</translation>
    </message>
    <message>
        <source>something of that name is already there</source>
        <translation>un élément de ce nom existe déjà</translation>
    </message>
    <message>
        <source>the disk could not be read or written</source>
        <translation>le disque n&apos;a pas pu être lu ou écrit</translation>
    </message>
    <message>
        <source>it is a symbolic link, or its path holds too many links</source>
        <translation>c&apos;est un lien symbolique, ou son chemin contient trop de liens</translation>
    </message>
    <message>
        <source>the name or the path is too long</source>
        <translation>le nom ou le chemin est trop long</translation>
    </message>
    <message>
        <source>the system reported an unexpected error (%1)</source>
        <translation>le système a signalé une erreur inattendue (%1)</translation>
    </message>
    <message>
        <source>the drive cannot hold a name like this one</source>
        <translation>le lecteur ne peut pas contenir un nom comme celui-ci</translation>
    </message>
    <message>
        <source>the drive is no longer connected</source>
        <translation>le lecteur n&apos;est plus connecté</translation>
    </message>
</context>
<context>
    <name>TAddButton</name>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>New Scan</source>
        <translation>Nouvelle analyse</translation>
    </message>
</context>
<context>
    <name>TCloudFolderDialog</name>
    <message>
        <source>Network Request Error</source>
        <translation>Erreur réseau</translation>
    </message>
    <message>
        <source>The network request failed. Please log in again to re-authorize your account.</source>
        <translation>La requête réseau a échoué. Veuillez vous reconnecter pour autoriser de nouveau votre compte.</translation>
    </message>
    <message>
        <source>Not every folder in %1 could be listed: the cloud service sent an answer that could not be read. Folders may be missing here.</source>
        <translation>Les dossiers de %1 n&apos;ont pas tous pu être listés : le service en ligne a envoyé une réponse illisible. Des dossiers peuvent manquer ici.</translation>
    </message>
</context>
<context>
    <name>TFileDeleter</name>
    <message>
        <source>The folder was kept in part: %1 changed after it was compared, and stays in it.</source>
        <translation>Le dossier a été conservé en partie : %1 a changé après la comparaison et y reste.</translation>
    </message>
    <message>
        <source>The folder was kept in part: %1 was not compared before the deletion, and stays in it.</source>
        <translation>Le dossier a été conservé en partie : %1 n&apos;a pas été comparé avant la suppression et y reste.</translation>
    </message>
    <message>
        <source>The folder was replaced after it was compared, and stays.</source>
        <translation>Le dossier a été remplacé après la comparaison et reste.</translation>
    </message>
    <message>
        <source>The file changed after it was compared, and stays.</source>
        <translation>Le fichier a changé après la comparaison et reste.</translation>
    </message>
    <message>
        <source>The folder was kept in part: another program is working on %1 or its copy, and it stays in it.</source>
        <translation>Le dossier a été conservé en partie : un autre programme travaille sur %1 ou sur sa copie, et ce fichier y reste.</translation>
    </message>
    <message>
        <source>Another running copy of the program put the file back under its name, and it stays.</source>
        <translation>Une autre instance du programme en cours d&apos;exécution a remis le fichier sous son nom, et il reste.</translation>
    </message>
</context>
<context>
    <name>TImageListView</name>
    <message>
        <source>Loading</source>
        <extracomment>Alone in a tile 48 pixels wide: keep it short.</extracomment>
        <translation>En cours</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Taille :</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Résolution :</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Chemin :</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Supprimer la sélection</translation>
    </message>
    <message>
        <source>Ignore this group</source>
        <translation>Ignorer ce groupe</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>Sélectionner par nom de fichier</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>Sélectionner par priorité</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>Sélectionner les plus récents</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>Sélectionner les plus anciens</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>Sélectionner la haute qualité</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>Sélectionner la basse qualité</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>Sélectionner la haute résolution</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>Sélectionner la basse résolution</translation>
    </message>
    <message>
        <source>Ignore this item</source>
        <translation>Ignorer cet élément</translation>
    </message>
    <message>
        <source>Preview in Browser</source>
        <translation>Aperçu dans le navigateur</translation>
    </message>
    <message>
        <source>Delete this item</source>
        <translation>Supprimer cet élément</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
</context>
<context>
    <name>TImageModel</name>
    <message>
        <source>Date Created:</source>
        <translation>Date de création :</translation>
    </message>
    <message>
        <source>Date Modified:</source>
        <translation>Date de modification :</translation>
    </message>
</context>
<context>
    <name>TUtils</name>
    <message>
        <source>%1 B</source>
        <translation>%1 o</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 Ko</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 GB</source>
        <translation>%1 Go</translation>
    </message>
</context>
</TS>
