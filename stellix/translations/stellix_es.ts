<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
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
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Comprobando las actualizaciones...</translation>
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
        <translation>Una nueva versión de</translation>
    </message>
    <message>
        <source>is available!</source>
        <translation>está disponible!</translation>
    </message>
    <message>
        <source>is now available---you have</source>
        <translation>ya está disponible---tienes</translation>
    </message>
    <message>
        <source>. Would you like to download it now?</source>
        <translation>. ¿Te gustaría descargarlo ahora?</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>Notas de lanzamiento:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Omitir esta versión</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Recordármelo más tarde</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Instalar actualización</translation>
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
        <translation>¡Hay una nueva versión de App disponible!</translation>
    </message>
    <message>
        <source>App 2.0.0 is now available---you have 1.0.0. Would you like to download it now?</source>
        <translation>App 2.0.0 ya está disponible; usted tiene la 1.0.0. ¿Desea descargarla ahora?</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>Notas de lanzamiento:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Omitir esta versión</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Recordármelo más tarde</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Instalar actualización</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Software Update</source>
        <translation>Actualización del Software</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Comprobando las actualizaciones...</translation>
    </message>
    <message>
        <source>Downloading updates...</source>
        <translation>Descargando las actualizaciones...</translation>
    </message>
    <message>
        <source>You’re up-to-date!</source>
        <translation>¡Estás al día!</translation>
    </message>
    <message>
        <source>is currently the newest version available.</source>
        <translation>es la última versión disponible.</translation>
    </message>
    <message>
        <source>No Internet</source>
        <translation>No hay Internet</translation>
    </message>
    <message>
        <source>Cannot connect to update server.</source>
        <translation>No se puede conectar con el servidor de actualizaciones.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Vuelve a intentar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The new version will be installed to complete the update.</source>
        <translation>La nueva versión se instalará para completar la actualización.</translation>
    </message>
    <message>
        <source>The downloaded update is damaged and was deleted.</source>
        <translation>La actualización descargada está dañada y se ha eliminado.</translation>
    </message>
    <message>
        <source>The update could not be started.</source>
        <translation>No se pudo iniciar la actualización.</translation>
    </message>
    <message>
        <source>The update could not be verified.</source>
        <translation>No se pudo verificar la actualización.</translation>
    </message>
    <message>
        <source>It was saved to %1 and was not started.</source>
        <translation>Se guardó en %1 y no se ha iniciado.</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Abrir página de descarga</translation>
    </message>
    <message>
        <source>Update Refused</source>
        <translation>Actualización rechazada</translation>
    </message>
    <message>
        <source>The update server&apos;s answer could not be trusted and was not used.</source>
        <translation>La respuesta del servidor de actualizaciones no era de confianza y no se ha utilizado.</translation>
    </message>
</context>
</TS>
