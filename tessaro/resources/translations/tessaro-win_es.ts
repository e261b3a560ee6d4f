<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>GLanguage</name>
    <message>
        <source>info</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>The folder has been added.</source>
        <translation>La carpeta ya se ha añadido.</translation>
    </message>
    <message>
        <source>To avoid deleting system files, it is not allowed to directly import the whole system disk for scanning, please import the target folders under the system disk instead.</source>
        <translation>Para evitar eliminar archivos del sistema, no se permite importar directamente todo el disco del sistema para escanearlo; importe en su lugar las carpetas de destino del disco del sistema.</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>folders added</source>
        <translation>carpetas añadidas</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Cierre anómalo detectado durante la última eliminación</translation>
    </message>
    <message>
        <source>Tessaro</source>
        <translation>Tessaro</translation>
    </message>
    <message>
        <source>0 folders added</source>
        <translation>0 carpetas añadidas</translation>
    </message>
    <message>
        <source>Duplicates Found</source>
        <translation>Duplicados encontrados</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Encontrados</translation>
    </message>
    <message>
        <source>Files Scanned</source>
        <translation>Archivos analizados</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Escanear</translation>
    </message>
    <message>
        <source>Show results</source>
        <translation>Mostrar resultados</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>Equipo local</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>The current scan results have not been saved. Do you want to save the file?</source>
        <translation>Los resultados del análisis actual no se han guardado. ¿Desea guardar el archivo?</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved.</source>
        <translation>Los resultados del análisis de la unidad en la nube no se pueden guardar.</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Guardar archivo</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Abrir archivo</translation>
    </message>
    <message>
        <source>The project file could not be saved.</source>
        <translation>No se pudo guardar el archivo de proyecto.</translation>
    </message>
    <message>
        <source>The project file could not be opened.</source>
        <translation>No se pudo abrir el archivo de proyecto.</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>Guía del usuario</translation>
    </message>
    <message>
        <source>Product FAQ</source>
        <translation>Preguntas frecuentes</translation>
    </message>
    <message>
        <source>Feedback and Support</source>
        <translation>Comentarios y soporte</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Abrir proyecto</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Guardar proyecto</translation>
    </message>
    <message>
        <source>Show Log in Explorer</source>
        <translation>Mostrar registro en el explorador</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion,&lt;br&gt;possibly due to interference from antivirus software.&lt;br&gt;&lt;br&gt;Please disable your antivirus temporarily or add this application&lt;br&gt;to its whitelist to avoid deletion failures or crashes.</source>
        <translation>El programa se cerró inesperadamente durante la última eliminación por lotes,&lt;br&gt;posiblemente por la interferencia de un antivirus.&lt;br&gt;&lt;br&gt;Desactive temporalmente su antivirus o añada esta aplicación&lt;br&gt;a su lista blanca para evitar errores de eliminación o bloqueos.</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>Ha iniciado sesión como %1, no como %2. Se muestran las carpetas de %1.</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>El inicio de sesión en %1 no está configurado en este equipo: faltan sus valores de registro. Añádalos a %2 (el README explica cómo) y vuelva a iniciar el programa.</translation>
    </message>
</context>
<context>
    <name>TAddButton</name>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>New Scan</source>
        <translation>Nuevo escaneo</translation>
    </message>
</context>
<context>
    <name>QAbout</name>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>More Info</source>
        <translation>Más info</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
</context>
</TS>
