<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Recherche de mises à jour...</translation>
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
        <translation>Une nouvelle version de</translation>
    </message>
    <message>
        <source>is available!</source>
        <translation>est disponible !</translation>
    </message>
    <message>
        <source>is now available---you have</source>
        <translation>est maintenant disponible --- vous avez</translation>
    </message>
    <message>
        <source>. Would you like to download it now?</source>
        <translation>. Voulez-vous la télécharger maintenant ?</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>Note de mise à jour:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Ignorer cette version</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Rappelez-moi plus tard</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Installer la mise à jour</translation>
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
        <translation>Une nouvelle version de App est disponible !</translation>
    </message>
    <message>
        <source>App 2.0.0 is now available---you have 1.0.0. Would you like to download it now?</source>
        <translation>App 2.0.0 est maintenant disponible (vous avez la 1.0.0). Voulez-vous la télécharger maintenant ?</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>Note de mise à jour:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Ignorer cette version</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Rappelez-moi plus tard</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Installer la mise à jour</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Software Update</source>
        <translation>Mise à jour du logiciel</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Recherche de mises à jour...</translation>
    </message>
    <message>
        <source>Downloading updates...</source>
        <translation>Téléchargement des mises à jour...</translation>
    </message>
    <message>
        <source>You’re up-to-date!</source>
        <translation>Vous êtes à jour !</translation>
    </message>
    <message>
        <source>is currently the newest version available.</source>
        <translation>est actuellement la plus récente version disponible.</translation>
    </message>
    <message>
        <source>No Internet</source>
        <translation>Pas d&apos;Internet</translation>
    </message>
    <message>
        <source>Cannot connect to update server.</source>
        <translation>Impossible de se connecter au serveur de mise à jour.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The new version will be installed to complete the update.</source>
        <translation>La nouvelle version sera installée pour finaliser la mise à jour.</translation>
    </message>
    <message>
        <source>The downloaded update is damaged and was deleted.</source>
        <translation>La mise à jour téléchargée est endommagée et a été supprimée.</translation>
    </message>
    <message>
        <source>The update could not be started.</source>
        <translation>Impossible de lancer la mise à jour.</translation>
    </message>
    <message>
        <source>The update could not be verified.</source>
        <translation>La mise à jour n&apos;a pas pu être vérifiée.</translation>
    </message>
    <message>
        <source>It was saved to %1 and was not started.</source>
        <translation>Elle a été enregistrée dans %1 et n&apos;a pas été lancée.</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Ouvrir la page de téléchargement</translation>
    </message>
    <message>
        <source>Update Refused</source>
        <translation>Mise à jour refusée</translation>
    </message>
    <message>
        <source>The update server&apos;s answer could not be trusted and was not used.</source>
        <translation>La réponse du serveur de mises à jour n&apos;était pas fiable et n&apos;a pas été utilisée.</translation>
    </message>
</context>
</TS>
