<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>GLanguage</name>
    <message>
        <source>info</source>
        <translation>Informação</translation>
    </message>
    <message>
        <source>The folder has been added.</source>
        <translation>A pasta já foi adicionada.</translation>
    </message>
    <message>
        <source>To avoid deleting system files, it is not allowed to directly import the whole system disk for scanning, please import the target folders under the system disk instead.</source>
        <translation>Para evitar a eliminação de ficheiros do sistema, não é permitido importar diretamente todo o disco do sistema para análise; importe antes as pastas de destino que se encontram no disco do sistema.</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Selecionar pasta</translation>
    </message>
    <message>
        <source>folders added</source>
        <translation>pastas adicionadas</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Encerramento anormal detetado durante a última eliminação</translation>
    </message>
    <message>
        <source>Tessaro</source>
        <translation>Tessaro</translation>
    </message>
    <message>
        <source>0 folders added</source>
        <translation>0 pastas adicionadas</translation>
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
        <translation>Ficheiros analisados</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Analisar</translation>
    </message>
    <message>
        <source>Show results</source>
        <translation>Mostrar resultados</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>Computador local</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Novo</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Observação</translation>
    </message>
    <message>
        <source>The current scan results have not been saved. Do you want to save the file?</source>
        <translation>Os resultados da verificação atual não foram salvos. Deseja salvar o arquivo?</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved.</source>
        <translation>Os resultados da verificação da unidade na nuvem não podem ser salvos.</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Salvar arquivo</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Abrir arquivo</translation>
    </message>
    <message>
        <source>The project file could not be saved.</source>
        <translation>Não foi possível salvar o arquivo de projeto.</translation>
    </message>
    <message>
        <source>The project file could not be opened.</source>
        <translation>Não foi possível abrir o arquivo de projeto.</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>Guia do usuário</translation>
    </message>
    <message>
        <source>Product FAQ</source>
        <translation>Perguntas frequentes</translation>
    </message>
    <message>
        <source>Feedback and Support</source>
        <translation>Feedback e suporte</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Verificar atualizações</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Abrir projeto</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Salvar projeto</translation>
    </message>
    <message>
        <source>Show Log in Explorer</source>
        <translation>Mostrar log no explorador</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion,&lt;br&gt;possibly due to interference from antivirus software.&lt;br&gt;&lt;br&gt;Please disable your antivirus temporarily or add this application&lt;br&gt;to its whitelist to avoid deletion failures or crashes.</source>
        <translation>O programa foi encerrado inesperadamente durante a última exclusão em lote,&lt;br&gt;possivelmente devido à interferência de um antivírus.&lt;br&gt;&lt;br&gt;Desative temporariamente o antivírus ou adicione este aplicativo&lt;br&gt;à lista de permissões para evitar falhas de exclusão ou travamentos.</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>Você entrou como %1, não como %2. As pastas de %1 são mostradas.</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>O acesso ao %1 não está configurado neste computador: faltam os valores de registro. Adicione-os em %2 (o README explica como) e reinicie o programa.</translation>
    </message>
</context>
<context>
    <name>TAddButton</name>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>New Scan</source>
        <translation>Nova análise</translation>
    </message>
</context>
<context>
    <name>QAbout</name>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>More Info</source>
        <translation>Saiba mais</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versão %1</translation>
    </message>
</context>
</TS>
