<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>CategoryDonut</name>
    <message>
        <source>unknown</source>
        <translation>desconocido</translation>
    </message>
</context>
<context>
    <name>CustomProgressDialog</name>
    <message>
        <source>Deleting Files</source>
        <translation>Eliminando archivos</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Espere, por favor...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Canceling, please wait</source>
        <translation>Cancelando, espere por favor</translation>
    </message>
</context>
<context>
    <name>DeleteFailures</name>
    <message numerus="yes">
        <source>%n file(s) could not be deleted.</source>
        <translation>
            <numerusform>No se pudo eliminar %n archivo.</numerusform>
            <numerusform>No se pudieron eliminar %n archivos.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>y %n más.</numerusform>
            <numerusform>y %n más.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) could not be deleted.</source>
        <translation>
            <numerusform>No se pudo eliminar %n carpeta.</numerusform>
            <numerusform>No se pudieron eliminar %n carpetas.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) were deleted only in part.</source>
        <translation>
            <numerusform>%n carpeta se eliminó solo en parte.</numerusform>
            <numerusform>%n carpetas se eliminaron solo en parte.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DeletionCheck</name>
    <message>
        <source>the file is gone</source>
        <translation>el archivo ya no existe</translation>
    </message>
    <message>
        <source>no copy that stays in the group</source>
        <translation>no quedaría ninguna copia en el grupo</translation>
    </message>
    <message>
        <source>%1 is no longer an identical copy (%2)</source>
        <translation>%1 ya no es una copia idéntica (%2)</translation>
    </message>
    <message>
        <source>not a member of its group</source>
        <translation>no pertenece a su grupo</translation>
    </message>
    <message>
        <source>no picture that stays in the group</source>
        <translation>ninguna imagen permanece en el grupo</translation>
    </message>
    <message>
        <source>it is no longer similar to a picture that stays in the group</source>
        <translation>ya no es similar a ninguna imagen que permanezca en el grupo</translation>
    </message>
    <message>
        <source>no folder that stays in the group</source>
        <translation>ninguna carpeta permanece en el grupo</translation>
    </message>
    <message>
        <source>the folder that stays is gone</source>
        <translation>la carpeta que permanece ya no existe</translation>
    </message>
    <message>
        <source>one folder lies in the other</source>
        <translation>una carpeta está dentro de la otra</translation>
    </message>
    <message>
        <source>%1 is neither a file nor a folder</source>
        <translation>%1 no es ni un archivo ni una carpeta</translation>
    </message>
    <message>
        <source>no link like %1</source>
        <translation>ningún enlace como %1</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelado</translation>
    </message>
    <message>
        <source>no file like %1</source>
        <translation>ningún archivo como %1</translation>
    </message>
    <message>
        <source>it is no longer a regular file</source>
        <translation>ya no es un archivo normal</translation>
    </message>
    <message>
        <source>its size has changed since it was found</source>
        <translation>su tamaño ha cambiado desde que se encontró</translation>
    </message>
    <message>
        <source>it lies outside the scanned folders</source>
        <translation>está fuera de las carpetas escaneadas</translation>
    </message>
    <message>
        <source>it belongs to another user, and no scan of yours found it</source>
        <translation>pertenece a otro usuario y ningún escaneo suyo lo encontró</translation>
    </message>
    <message>
        <source>what the scan found in it is not known</source>
        <translation>no se sabe qué encontró en ella el análisis</translation>
    </message>
    <message>
        <source>%1 was not in it when it was scanned</source>
        <translation>%1 no estaba en ella cuando se analizó</translation>
    </message>
    <message>
        <source>%1 has changed since it was scanned</source>
        <translation>%1 ha cambiado desde el análisis</translation>
    </message>
    <message>
        <source>it cannot be read as a picture, so it cannot be compared with one that stays</source>
        <translation>no se puede leer como imagen, así que no se puede comparar con una imagen que se conserva</translation>
    </message>
    <message>
        <source>its only copy of %1 may go at any time: it is in the Trash, another user&apos;s, or where another user or the system may remove it</source>
        <translation>su única copia de %1 puede desaparecer en cualquier momento: está en la Papelera, es de otro usuario o está donde otro usuario o el sistema pueden eliminarla</translation>
    </message>
    <message>
        <source>the folder is gone</source>
        <translation>la carpeta ya no existe</translation>
    </message>
    <message>
        <source>an earlier deletion that was stopped has not ended yet and may still remove %1</source>
        <translation>una eliminación anterior que se canceló aún no ha terminado y todavía podría quitar %1</translation>
    </message>
    <message>
        <source>%1 does not hold everything this folder holds (%2)</source>
        <translation>%1 no contiene todo lo que contiene esta carpeta (%2)</translation>
    </message>
    <message>
        <source>another program is working on this file or its copy</source>
        <translation>otro programa está trabajando con este archivo o con su copia</translation>
    </message>
    <message>
        <source>%1 could not be opened (%2)</source>
        <translation>%1 no se pudo abrir (%2)</translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 no es un archivo normal</translation>
    </message>
    <message>
        <source>both names lead to one file</source>
        <translation>ambos nombres apuntan al mismo archivo</translation>
    </message>
    <message>
        <source>the sizes differ</source>
        <translation>los tamaños son distintos</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelado</translation>
    </message>
    <message>
        <source>the contents differ</source>
        <translation>los contenidos son distintos</translation>
    </message>
</context>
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
        <source>Select Folder</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>The maximum file size cannot be less than the minimum file size.</source>
        <translation>El tamaño máximo de archivo no puede ser menor que el tamaño mínimo.</translation>
    </message>
    <message>
        <source>Please select the folder where the deleted files will be moved to.</source>
        <translation>Seleccione la carpeta a la que se moverán los archivos eliminados.</translation>
    </message>
    <message>
        <source>You cannot change settings of preferences while the scan is in progress.</source>
        <translation>No se puede cambiar la configuración mientras el escaneo está en curso.</translation>
    </message>
    <message>
        <source>The selected files will be permanently deleted, are you sure to delete?</source>
        <translation>Los archivos seleccionados se eliminarán permanentemente. ¿Seguro que desea eliminarlos?</translation>
    </message>
    <message>
        <source>Selected files will be moved to the Trash. A file that cannot be moved to the Trash stays where it is. Are you sure you want to delete them?</source>
        <translation>Los archivos seleccionados se moverán a la Papelera. Un archivo que no se pueda mover a la Papelera se quedará donde está. ¿Seguro que quiere eliminarlos?</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) added</source>
        <translation>
            <numerusform>%n carpeta añadida</numerusform>
            <numerusform>%n carpetas añadidas</numerusform>
        </translation>
    </message>
    <message>
        <source>To avoid deleting system files, the whole file system or a system folder cannot be scanned. Please add the folders that hold your own files instead.</source>
        <translation>Para evitar eliminar archivos del sistema, no se puede escanear todo el sistema de archivos ni una carpeta del sistema. Añada en su lugar las carpetas que contienen sus propios archivos.</translation>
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
        <translation>Activar la búsqueda de imágenes similares</translation>
    </message>
    <message>
        <source>Similarity Comparison Algorithms</source>
        <translation>Algoritmos de comparación</translation>
    </message>
    <message>
        <source>Smart Selection</source>
        <translation>Selección inteligente</translation>
    </message>
    <message>
        <source>Histogram Data Comparison (Quality First)</source>
        <translation>Comparación de histogramas (prioridad a la calidad)</translation>
    </message>
    <message>
        <source>pHash Data Comparison (Speed First)</source>
        <translation>Comparación pHash (prioridad a la velocidad)</translation>
    </message>
    <message>
        <source>Histogram similarity</source>
        <translation>Similitud de histograma</translation>
    </message>
    <message>
        <source>The basic algorithm detects similar images quickly but vaguely, the larger the value, the higher the similarty.</source>
        <translation>El algoritmo básico detecta imágenes similares rápidamente, pero con poca precisión. Cuanto mayor sea el valor, mayor será la similitud.</translation>
    </message>
    <message>
        <source>Features similarity</source>
        <translation>Similitud de rasgos</translation>
    </message>
    <message>
        <source>The advanced algorithm detects similar images through feature points in the image. Using this algorithm, detecting simialr images takes more time, but the result will be more accurate. The larger the value, the higher the similarity.</source>
        <translation>El algoritmo avanzado detecta imágenes similares a partir de puntos característicos de la imagen. La detección tarda más, pero el resultado es más preciso. Cuanto mayor sea el valor, mayor será la similitud.</translation>
    </message>
    <message>
        <source>No comparision between different types of images</source>
        <translation>No comparar imágenes de tipos distintos</translation>
    </message>
    <message>
        <source>Compare images with similar size and aspect ratio (within ratio)</source>
        <translation>Comparar imágenes de tamaño y proporción similares (dentro de la proporción)</translation>
    </message>
    <message>
        <source>Select similar images for removal following preset rules below </source>
        <translation>Seleccionar imágenes similares para eliminar según las reglas siguientes </translation>
    </message>
    <message>
        <source>Follow the duplicates removal rule</source>
        <translation>Seguir la regla de los duplicados</translation>
    </message>
    <message>
        <source>Select high-resolution similar images for removal</source>
        <translation>Seleccionar para eliminar las imágenes similares de alta resolución</translation>
    </message>
    <message>
        <source>Select low-resolution similar images for removal</source>
        <translation>Seleccionar para eliminar las imágenes similares de baja resolución</translation>
    </message>
    <message>
        <source>Select high-quality similar images for removal</source>
        <translation>Seleccionar para eliminar las imágenes similares de alta calidad</translation>
    </message>
    <message>
        <source>Select low-quality similar images for removal</source>
        <translation>Seleccionar para eliminar las imágenes similares de baja calidad</translation>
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
        <translation>Método de eliminación</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>Eliminar permanentemente</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>Mover a una carpeta</translation>
    </message>
    <message>
        <source>Select minimum and maximum file size</source>
        <translation>Tamaño de archivo mínimo y máximo</translation>
    </message>
    <message>
        <source>Minimum file size </source>
        <translation>Tamaño mínimo </translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Maximum file size</source>
        <translation>Tamaño máximo</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Ignore folders and files in the list</source>
        <translation>Ignorar las carpetas y archivos de la lista</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Añadir carpeta</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Añadir archivos</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source>Support or Ignore</source>
        <translation>Incluir o ignorar</translation>
    </message>
    <message>
        <source>Scan only file formats:</source>
        <translation>Escanear solo estos formatos:</translation>
    </message>
    <message>
        <source>Ignore scanning file formats:</source>
        <translation>Ignorar estos formatos:</translation>
    </message>
    <message>
        <source>Separate extensions with comma, such as txt, avi, dll</source>
        <translation>Separe las extensiones con comas, p. ej. txt, avi, dll</translation>
    </message>
    <message>
        <source>Ignore system hidden folders and files</source>
        <translation>Ignorar carpetas y archivos ocultos del sistema</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Mover a la Papelera</translation>
    </message>
</context>
<context>
    <name>LKIgnoreListWidget</name>
    <message>
        <source>Select folder</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>Seleccionar archivos</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>LKPreferencesDialog</name>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>Archivos duplicados</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>Imágenes similares</translation>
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
        <translation>Error</translation>
    </message>
    <message>
        <source>%1 is not a number.</source>
        <translation>%1 no es un número.</translation>
    </message>
    <message>
        <source>%1 is added.</source>
        <translation>%1 ya se ha añadido.</translation>
    </message>
</context>
<context>
    <name>LeftAsides</name>
    <message>
        <source>another item has its name now</source>
        <translation>otro elemento tiene ahora su nombre</translation>
    </message>
    <message>
        <source>Files Not Put Back</source>
        <translation>Archivos no restaurados</translation>
    </message>
    <message>
        <source>%1
is at %2 (%3)</source>
        <translation>%1
está en %2 (%3)</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>y %n más</numerusform>
            <numerusform>y %n más</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>These files were on their way out when the program ended or their drive went away, and could not be put back under their names yet. Each is still there, under a hidden name; the program tries again at its next start and before the next deletion.</source>
        <translation>
            <numerusform>Este archivo se estaba eliminando cuando el programa terminó o su unidad se desconectó, y aún no se ha podido restaurar con su nombre. Sigue ahí, con un nombre oculto; el programa lo intentará de nuevo en su próximo inicio y antes de la próxima eliminación.</numerusform>
            <numerusform>Estos archivos se estaban eliminando cuando el programa terminó o su unidad se desconectó, y aún no se han podido restaurar con sus nombres. Cada uno sigue ahí, con un nombre oculto; el programa lo intentará de nuevo en su próximo inicio y antes de la próxima eliminación.</numerusform>
        </translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>ocupa más de %1 MB</translation>
    </message>
    <message>
        <source>%1
is at %2</source>
        <translation>%1
está en %2</translation>
    </message>
    <message>
        <source>The folder %1, which holds the records of files on their way out, could not be read (%2), so no file left under a hidden name was put back.</source>
        <translation>La carpeta %1, que contiene los registros de archivos que estaban a punto de eliminarse, no se pudo leer (%2), así que no se ha restaurado ningún archivo que haya quedado con un nombre oculto.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be read (%2), so the program does not act on it. Each file it names lies under a hidden name that begins with %3.</source>
        <translation>El registro %1, que enumera archivos que estaban a punto de eliminarse, no se pudo leer (%2), así que el programa no actúa sobre él. Cada archivo que nombra tiene un nombre oculto que empieza por %3.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, belongs to another user (as when the program ran with sudo), so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until the program runs as that user again.</source>
        <translation>El registro %1, que enumera archivos que estaban a punto de eliminarse, pertenece a otro usuario (como cuando el programa se ejecutó con sudo), así que el programa no actúa sobre él. Cada archivo que nombra permanece con un nombre oculto que empieza por %2 hasta que el programa vuelva a ejecutarse como ese usuario.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, is a symbolic link, so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until it is renamed by hand.</source>
        <translation>El registro %1, que enumera archivos que estaban a punto de eliminarse, es un enlace simbólico, así que el programa no actúa sobre él. Cada archivo que nombra permanece con un nombre oculto que empieza por %2 hasta que se le cambie el nombre a mano.</translation>
    </message>
    <message>
        <source>not one of its lines can be read</source>
        <translation>ninguna de sus líneas se puede leer</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be settled (%2), so what it names was not put back yet; the program tries again at its next start and before the next deletion. Each file it names stays under a hidden name that begins with %3 until then.</source>
        <translation>El registro %1, que enumera archivos que estaban a punto de eliminarse, no se pudo procesar (%2), así que lo que nombra aún no se ha restaurado; el programa lo intenta de nuevo en su próximo inicio y antes de la próxima eliminación. Hasta entonces, cada archivo que nombra permanece con un nombre oculto que empieza por %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n more files it names were not looked for.</source>
        <translation>
            <numerusform>No se buscó %n archivo más que nombra.</numerusform>
            <numerusform>No se buscaron %n archivos más que nombra.</numerusform>
        </translation>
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
        <translation>Archivos escaneados</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Escanear</translation>
    </message>
    <message>
        <source>Show results</source>
        <translation>Resultados</translation>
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
        <translation>Los resultados del escaneo de la unidad en la nube no se pueden guardar.</translation>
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
        <translation>La descarga de miniaturas no se completó. Esto puede afectar a la detección de imágenes similares. Libere espacio en disco e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>After adding local directories, cloud accounts can no longer be added.</source>
        <translation>Después de añadir carpetas locales, ya no se pueden añadir cuentas en la nube.</translation>
    </message>
    <message>
        <source>Multiple cloud accounts cannot be scanned at the same time.</source>
        <translation>No se pueden escanear varias cuentas en la nube a la vez.</translation>
    </message>
    <message>
        <source>Thumbnail download was not completed. This may affect similar image detection results. </source>
        <translation>La descarga de miniaturas no se completó. Esto puede afectar a la detección de imágenes similares. </translation>
    </message>
    <message>
        <source>Some cloud folders could not be listed (%1). The results cover the folders that could.</source>
        <translation>No se pudieron listar algunas carpetas en la nube (%1). Los resultados abarcan las carpetas que sí se pudieron.</translation>
    </message>
    <message>
        <source>After adding cloud accounts and directories, local directories can no longer be added.</source>
        <translation>Después de añadir cuentas y carpetas en la nube, ya no se pueden añadir carpetas locales.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>These folders could not be reached and were not scanned. They may have been moved, deleted or unmounted.</source>
        <translation>No se pudo acceder a estas carpetas y no se analizaron. Es posible que se hayan movido, eliminado o desmontado.</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>Ha iniciado sesión como %1, no como %2. Se muestran las carpetas de %1.</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>El inicio de sesión en %1 no está configurado en este equipo: faltan sus valores de registro. Añádalos a %2 (el README explica cómo) y vuelva a iniciar el programa.</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion. The files it had not reached yet were left where they are: scan again to see what remains.</source>
        <translation>El programa se cerró de forma inesperada durante la última eliminación por lotes. Los archivos a los que aún no había llegado se quedaron donde están: vuelva a analizar para ver lo que queda.</translation>
    </message>
    <message>
        <source>Show Log in File Manager</source>
        <translation>Mostrar el registro en el gestor de archivos</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved. Do you want to discard them?</source>
        <translation>Los resultados del análisis de la unidad en la nube no se pueden guardar. ¿Desea descartarlos?</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 ya existe. ¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>Project files (*.tesproj)</source>
        <translation>Archivos de proyecto (*.tesproj)</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>No respondió ningún gestor de archivos ni ningún programa para abrir carpetas: no se pudo mostrar %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) of the project were left out: they lie outside the scanned folders or in system folders.</source>
        <translation>
            <numerusform>Se omitió %n elemento del proyecto: está fuera de las carpetas analizadas o en carpetas del sistema.</numerusform>
            <numerusform>Se omitieron %n elementos del proyecto: están fuera de las carpetas analizadas o en carpetas del sistema.</numerusform>
        </translation>
    </message>
    <message>
        <source>The sign-in of %1 has expired and could not be renewed, so the scan stopped before it was complete. Sign in to this account again?</source>
        <translation>El inicio de sesión de %1 ha caducado y no se ha podido renovar, por lo que el análisis se detuvo antes de completarse. ¿Desea volver a iniciar sesión en esta cuenta?</translation>
    </message>
    <message>
        <source>Pictures that could not be compared because their thumbnails could not be downloaded or read: %1. The similar images found come from the other pictures.</source>
        <translation>Imágenes que no se pudieron comparar porque no se pudieron descargar o leer sus miniaturas: %1. Las imágenes similares encontradas proceden de las demás imágenes.</translation>
    </message>
    <message>
        <source>Not Enough Disk Space</source>
        <translation>Espacio en disco insuficiente</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Detenido</translation>
    </message>
    <message>
        <source>Saving the project...</source>
        <translation>Guardando el proyecto...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Stopped at %1</source>
        <translation>Detenido en %1</translation>
    </message>
    <message>
        <source>Some cloud folders were listed only in part (%1): the cloud service sent pages or entries that could not be read. The results cover the files that were listed.</source>
        <translation>Algunas carpetas en la nube solo se pudieron listar en parte (%1): el servicio en la nube envió páginas o entradas que no se pudieron leer. Los resultados abarcan los archivos que sí se listaron.</translation>
    </message>
    <message>
        <source>Opening the project...</source>
        <translation>Abriendo el proyecto...</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconocido</translation>
    </message>
</context>
<context>
    <name>Perferences</name>
    <message>
        <source>Setting</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>Archivos duplicados</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>Imágenes similares</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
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
<context>
    <name>ResultForm</name>
    <message>
        <source>Tessaro</source>
        <translation>Tessaro</translation>
    </message>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; Atrás</translation>
    </message>
    <message>
        <source>Similar image</source>
        <translation>Imagen similar</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todo</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vídeo</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Otros</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicados</translation>
    </message>
    <message>
        <source>Similar</source>
        <translation>Similares</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Seleccionados</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Procesando...</translation>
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
        <translation>archivos seleccionados.</translation>
    </message>
    <message>
        <source>2.8M</source>
        <translation>2.8M</translation>
    </message>
    <message>
        <source>of storage space will be freed up.</source>
        <translation>de espacio se liberarán.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Loading Data</source>
        <translation>Cargando datos</translation>
    </message>
    <message>
        <source>Data is still loading, please wait...</source>
        <translation>Los datos aún se están cargando, espere...</translation>
    </message>
    <message>
        <source>Incomplete scan</source>
        <translation>Escaneo incompleto</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>Seleccionar los más recientes</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>Seleccionar los más antiguos</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>Seleccionar por nombre de archivo</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>Seleccionar por prioridad</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>Seleccionar alta resolución</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>Seleccionar baja resolución</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>Seleccionar alta calidad</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>Seleccionar baja calidad</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Deseleccionar</translation>
    </message>
    <message>
        <source>Show Only Duplicate Files</source>
        <translation>Mostrar solo archivos duplicados</translation>
    </message>
    <message>
        <source>Show Only Selected Files</source>
        <translation>Mostrar solo archivos seleccionados</translation>
    </message>
    <message>
        <source>Show All Files</source>
        <translation>Mostrar todos los archivos</translation>
    </message>
    <message>
        <source>Similarity</source>
        <translation>Similitud</translation>
    </message>
    <message>
        <source>The file was not found.</source>
        <translation>No se encontró el archivo.</translation>
    </message>
    <message>
        <source>The item is not a file.</source>
        <translation>El elemento no es un archivo.</translation>
    </message>
    <message>
        <source>The item is not a directory.</source>
        <translation>El elemento no es una carpeta.</translation>
    </message>
    <message>
        <source>The file type is unsupported.</source>
        <translation>El tipo de archivo no es compatible.</translation>
    </message>
    <message>
        <source>Failed to move the file.</source>
        <translation>No se pudo mover el archivo.</translation>
    </message>
    <message>
        <source>Permission denied. Please check the file&apos;s access rights.</source>
        <translation>Permiso denegado. Compruebe los permisos de acceso del archivo.</translation>
    </message>
    <message>
        <source>The file is currently in use and cannot be deleted.</source>
        <translation>El archivo está en uso y no se puede eliminar.</translation>
    </message>
    <message>
        <source>An unknown error occurred while deleting the file.</source>
        <translation>Se produjo un error desconocido al eliminar el archivo.</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>Eliminar permanentemente</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>Mover a una carpeta</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Seleccionar carpeta</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>Error al eliminar</translation>
    </message>
    <message>
        <source>Failed to delete the file: %1</source>
        <translation>No se pudo eliminar el archivo: %1</translation>
    </message>
    <message>
        <source>No selected</source>
        <translation>Nada seleccionado</translation>
    </message>
    <message>
        <source>The current group has no selected files.</source>
        <translation>El grupo actual no tiene archivos seleccionados.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>No Selected Files!</source>
        <translation>¡No hay archivos seleccionados!</translation>
    </message>
    <message>
        <source>Open Link Failed</source>
        <translation>No se pudo abrir el enlace</translation>
    </message>
    <message>
        <source>Failed to get the web link for the file.</source>
        <translation>No se pudo obtener el enlace web del archivo.</translation>
    </message>
    <message>
        <source>Failed to delete the files. </source>
        <translation>No se pudieron eliminar los archivos. </translation>
    </message>
    <message>
        <source>Failed to move the file to the Trash.</source>
        <translation>No se pudo mover el archivo a la Papelera.</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Mover a la Papelera</translation>
    </message>
    <message>
        <source>Selected files will be moved to the cloud drive&apos;s trash, and they may be permanently deleted if the files&apos; size is too large. Are you sure you want to delete them?</source>
        <translation>Los archivos seleccionados se moverán a la papelera de la unidad en la nube; si son demasiado grandes, es posible que se eliminen de forma permanente. ¿Seguro que quiere eliminarlos?</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>No respondió ningún gestor de archivos ni ningún programa para abrir carpetas: no se pudo mostrar %1.</translation>
    </message>
    <message numerus="yes">
        <source>file(s) selected.</source>
        <translation>
            <numerusform>archivo seleccionado.</numerusform>
            <numerusform>archivos seleccionados.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file belongs to another user. In your Trash its owner could not reach it.</source>
        <translation>El archivo pertenece a otro usuario. En su Papelera, su propietario no podría acceder a él.</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching: image features it had stored could not be read back, so some similar images may be missing from the results.&lt;/p&gt;&lt;p&gt;Please scan again.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;El escaneo no pudo completar la comparación de imágenes: no se pudieron volver a leer características de imagen ya guardadas, por lo que pueden faltar algunas imágenes similares en los resultados.&lt;/p&gt;&lt;p&gt;Vuelva a escanear.&lt;/p&gt;&lt;p&gt;¿Necesita ayuda? Escríbanos a &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The account must be signed in again</source>
        <translation>Es necesario volver a iniciar sesión en la cuenta</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching because of memory and disk space limits.&lt;/p&gt;&lt;p&gt;Please delete the duplicate files found so far, or select fewer folders, and scan again.&lt;/p&gt;&lt;p&gt;Make sure at least 1 GB of memory and 1 GB of free disk space are available.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;El escaneo no pudo completar la comparación de imágenes por falta de memoria y de espacio en disco.&lt;/p&gt;&lt;p&gt;Elimine los archivos duplicados encontrados hasta ahora o seleccione menos carpetas, y vuelva a escanear.&lt;/p&gt;&lt;p&gt;Asegúrese de disponer de al menos 1 GB de memoria y 1 GB de espacio libre en disco.&lt;/p&gt;&lt;p&gt;¿Necesita ayuda? Escríbanos a &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message numerus="yes">
        <source>In %n group(s) every copy that can stay is selected: none is left, or only copies in the Trash, another user&apos;s, where another user may remove them or in a folder the system clears, which may go at any time. Are you sure you want to delete them?</source>
        <translation>
            <numerusform>En %n grupo están seleccionadas todas las copias que pueden quedarse: no queda ninguna, o solo copias en la Papelera, de otro usuario, donde otro usuario puede eliminarlas o en una carpeta que el sistema vacía, que pueden desaparecer en cualquier momento. ¿Seguro que desea eliminarlas?</numerusform>
            <numerusform>En %n grupos están seleccionadas todas las copias que pueden quedarse: no queda ninguna, o solo copias en la Papelera, de otro usuario, donde otro usuario puede eliminarlas o en una carpeta que el sistema vacía, que pueden desaparecer en cualquier momento. ¿Seguro que desea eliminarlas?</numerusform>
        </translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: %1.</source>
        <translation>No se pudo mover a la Papelera: %1.</translation>
    </message>
    <message>
        <source>Moving it failed: %1.</source>
        <translation>No se pudo mover: %1.</translation>
    </message>
    <message>
        <source>Deleting it failed: %1.</source>
        <translation>No se pudo eliminar: %1.</translation>
    </message>
    <message>
        <source>Another file system is mounted in the folder, so the folder stays with all it holds.</source>
        <translation>Hay otro sistema de archivos montado en la carpeta, así que la carpeta se queda con todo lo que contiene.</translation>
    </message>
    <message>
        <source>This folder is never deleted: it is the root of a file system, your home folder or the program&apos;s data folder, or holds one of them.</source>
        <translation>Esta carpeta nunca se elimina: es la raíz de un sistema de archivos, su carpeta personal o la carpeta de datos del programa, o contiene una de ellas.</translation>
    </message>
    <message>
        <source>Failed to delete the folder: %1</source>
        <translation>No se pudo eliminar la carpeta: %1</translation>
    </message>
    <message>
        <source>An earlier deletion that was stopped has not ended yet and may still remove %1. Nothing can be deleted until it has ended; try again later.</source>
        <translation>Una eliminación anterior que se canceló aún no ha terminado y todavía podría quitar %1. No se puede eliminar nada hasta que termine; inténtelo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>The drive it is on has no Trash that this program may use.</source>
        <translation>La unidad en la que se encuentra no tiene una Papelera que este programa pueda usar.</translation>
    </message>
    <message>
        <source>How much storage space will be freed up is not known yet.</source>
        <translation>Aún no se sabe cuánto espacio se liberará.</translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: your Trash folder, or one of its folders, is a file or a link instead of a folder.</source>
        <translation>No se pudo mover a la Papelera: la carpeta de la Papelera, o una de sus carpetas, es un archivo o un enlace en lugar de una carpeta.</translation>
    </message>
    <message>
        <source>A file changed on the cloud service after the scan, and was kept</source>
        <translation>Un archivo cambió en el servicio en la nube después del análisis y se ha conservado</translation>
    </message>
    <message>
        <source>It lies under a hidden name, %1, until the program puts it back.</source>
        <translation>Queda con un nombre oculto, %1, hasta que el programa lo restaure.</translation>
    </message>
    <message>
        <source>It changed after it was compared, and could not be given its name back: %1.</source>
        <translation>Cambió después de compararse y no se le pudo devolver su nombre: %1.</translation>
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
        <translation>Método de escaneo</translation>
    </message>
    <message>
        <source>Randomly read parts of the file for comparison to improve scanning efficiency</source>
        <translation>Comparar partes aleatorias del archivo (más rápido)</translation>
    </message>
    <message>
        <source>Read the entire file contents to improve accuracy</source>
        <translation>Comparar el contenido completo del archivo (más preciso)</translation>
    </message>
    <message>
        <source>Files with the same name and size</source>
        <translation>Archivos con el mismo nombre y tamaño</translation>
    </message>
    <message>
        <source>Select duplicates for removal following preset rules below</source>
        <translation>Seleccionar duplicados para eliminar según las reglas siguientes</translation>
    </message>
    <message>
        <source>Select newest duplicates for removal</source>
        <translation>Seleccionar para eliminar los duplicados más recientes</translation>
    </message>
    <message>
        <source>Select oldest duplicates for removal</source>
        <translation>Seleccionar para eliminar los duplicados más antiguos</translation>
    </message>
    <message>
        <source>Select duplicates for removal by filename</source>
        <translation>Seleccionar duplicados para eliminar por nombre de archivo</translation>
    </message>
    <message>
        <source>Select duplicates for removal from prioritized location</source>
        <translation>Seleccionar duplicados para eliminar según la prioridad de ubicación</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Prioridad</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Ruta</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>The larger the value, the higher priority to delete. Double click to change the value and it&apos;s priority.</source>
        <translation>Cuanto mayor sea el valor, mayor será la prioridad de eliminación. Haga doble clic para cambiar el valor y su prioridad.</translation>
    </message>
    <message>
        <source>Scanning duplicate directories</source>
        <translation>Buscar carpetas duplicadas</translation>
    </message>
</context>
<context>
    <name>SleepInhibitor</name>
    <message>
        <source>Scanning for duplicates</source>
        <translation>Buscando duplicados</translation>
    </message>
    <message>
        <source>Removing duplicates</source>
        <translation>Eliminando duplicados</translation>
    </message>
</context>
<context>
    <name>SplitButton</name>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>SystemErrorText</name>
    <message>
        <source>the file or folder no longer exists</source>
        <translation>el archivo o la carpeta ya no existe</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permiso denegado</translation>
    </message>
    <message>
        <source>the file or folder is in use</source>
        <translation>el archivo o la carpeta está en uso</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>el sistema de archivos es de solo lectura</translation>
    </message>
    <message>
        <source>there is no space left on the disk</source>
        <translation>no queda espacio libre en el disco</translation>
    </message>
    <message>
        <source>your disk quota is used up</source>
        <translation>se ha agotado su cuota de disco</translation>
    </message>
    <message>
        <source>it cannot move to another file system</source>
        <translation>no se puede mover a otro sistema de archivos</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es una carpeta, no un archivo</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>una parte de la ruta no es una carpeta</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>la carpeta no está vacía</translation>
    </message>
    <message>
        <source>something of that name is already there</source>
        <translation>ya existe algo con ese nombre</translation>
    </message>
    <message>
        <source>the disk could not be read or written</source>
        <translation>no se pudo leer o escribir en el disco</translation>
    </message>
    <message>
        <source>it is a symbolic link, or its path holds too many links</source>
        <translation>es un enlace simbólico, o su ruta contiene demasiados enlaces</translation>
    </message>
    <message>
        <source>the name or the path is too long</source>
        <translation>el nombre o la ruta es demasiado largo</translation>
    </message>
    <message>
        <source>the system reported an unexpected error (%1)</source>
        <translation>el sistema notificó un error inesperado (%1)</translation>
    </message>
    <message>
        <source>the drive cannot hold a name like this one</source>
        <translation>la unidad no admite un nombre como este</translation>
    </message>
    <message>
        <source>the drive is no longer connected</source>
        <translation>la unidad ya no está conectada</translation>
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
    <name>TCloudFolderDialog</name>
    <message>
        <source>Network Request Error</source>
        <translation>Error de red</translation>
    </message>
    <message>
        <source>The network request failed. Please log in again to re-authorize your account.</source>
        <translation>La solicitud de red ha fallado. Vuelva a iniciar sesión para autorizar de nuevo su cuenta.</translation>
    </message>
    <message>
        <source>Not every folder in %1 could be listed: the cloud service sent an answer that could not be read. Folders may be missing here.</source>
        <translation>No se han podido listar todas las carpetas de %1: el servicio en la nube envió una respuesta que no se pudo leer. Puede que falten carpetas aquí.</translation>
    </message>
</context>
<context>
    <name>TFileDeleter</name>
    <message>
        <source>The folder was kept in part: %1 changed after it was compared, and stays in it.</source>
        <translation>La carpeta se ha conservado en parte: %1 cambió después de compararse y se queda en ella.</translation>
    </message>
    <message>
        <source>The folder was kept in part: %1 was not compared before the deletion, and stays in it.</source>
        <translation>La carpeta se ha conservado en parte: %1 no se comparó antes de la eliminación y se queda en ella.</translation>
    </message>
    <message>
        <source>The folder was replaced after it was compared, and stays.</source>
        <translation>La carpeta se reemplazó después de compararse y se queda.</translation>
    </message>
    <message>
        <source>The file changed after it was compared, and stays.</source>
        <translation>El archivo cambió después de compararse y se queda.</translation>
    </message>
    <message>
        <source>The folder was kept in part: another program is working on %1 or its copy, and it stays in it.</source>
        <translation>La carpeta se ha conservado en parte: otro programa está trabajando con %1 o con su copia, y el archivo se queda en ella.</translation>
    </message>
    <message>
        <source>Another running copy of the program put the file back under its name, and it stays.</source>
        <translation>Otra copia del programa en ejecución devolvió el archivo a su nombre, y se queda.</translation>
    </message>
</context>
<context>
    <name>TImageListView</name>
    <message>
        <source>Loading</source>
        <extracomment>Alone in a tile 48 pixels wide: keep it short.</extracomment>
        <translation>Cargando</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Cargando...</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Tamaño:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Resolución:</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Ruta:</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Eliminar seleccionados</translation>
    </message>
    <message>
        <source>Ignore this group</source>
        <translation>Ignorar este grupo</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>Seleccionar por nombre de archivo</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>Seleccionar por prioridad</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>Seleccionar los más recientes</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>Seleccionar los más antiguos</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>Seleccionar alta calidad</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>Seleccionar baja calidad</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>Seleccionar alta resolución</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>Seleccionar baja resolución</translation>
    </message>
    <message>
        <source>Ignore this item</source>
        <translation>Ignorar este elemento</translation>
    </message>
    <message>
        <source>Preview in Browser</source>
        <translation>Vista previa en el navegador</translation>
    </message>
    <message>
        <source>Delete this item</source>
        <translation>Eliminar este elemento</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
</context>
<context>
    <name>TImageModel</name>
    <message>
        <source>Date Created:</source>
        <translation>Fecha de creación:</translation>
    </message>
    <message>
        <source>Date Modified:</source>
        <translation>Fecha de modificación:</translation>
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
