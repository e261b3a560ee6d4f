<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
        <source>To avoid deleting system files, it is not allowed to directly import the whole system disk for scanning, please import the target folders under the system disk instead.</source>
        <translation>Pour éviter de supprimer des fichiers système, il n'est pas permis d'importer directement tout le disque système pour l'analyse ; veuillez plutôt importer les dossiers cibles situés sur le disque système.</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Sélectionner un dossier</translation>
    </message>
    <message>
        <source>folders added</source>
        <translation>dossiers ajoutés</translation>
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
        <translation>Afficher les résultats</translation>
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
        <translation>Les résultats de l'analyse actuelle n'ont pas été enregistrés. Voulez-vous enregistrer le fichier ?</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved.</source>
        <translation>Les résultats de l'analyse du stockage en ligne ne peuvent pas être enregistrés.</translation>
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
        <translation>Le fichier de projet n'a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>The project file could not be opened.</source>
        <translation>Le fichier de projet n'a pas pu être ouvert.</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>Guide de l'utilisateur</translation>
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
        <source>Show Log in Explorer</source>
        <translation>Afficher le journal dans l'explorateur</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion,&lt;br&gt;possibly due to interference from antivirus software.&lt;br&gt;&lt;br&gt;Please disable your antivirus temporarily or add this application&lt;br&gt;to its whitelist to avoid deletion failures or crashes.</source>
        <translation>Le programme s'est fermé de façon inattendue lors de la dernière suppression groupée,&lt;br&gt;peut-être à cause d'un logiciel antivirus.&lt;br&gt;&lt;br&gt;Veuillez désactiver temporairement votre antivirus ou ajouter cette application&lt;br&gt;à sa liste blanche pour éviter des échecs de suppression ou des plantages.</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>Vous êtes connecté en tant que %1, et non %2. Les dossiers de %1 sont affichés.</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>La connexion à %1 n'est pas configurée sur cet ordinateur : ses valeurs d'enregistrement manquent. Ajoutez-les à %2 (le README explique comment) et relancez le programme.</translation>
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
</TS>
