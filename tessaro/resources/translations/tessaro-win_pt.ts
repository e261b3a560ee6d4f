<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT">
<context>
    <name>CategoryDonut</name>
    <message>
        <source>unknown</source>
        <translation>desconhecido</translation>
    </message>
</context>
<context>
    <name>CustomProgressDialog</name>
    <message>
        <source>Deleting Files</source>
        <translation>A eliminar ficheiros</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Aguarde...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Canceling, please wait</source>
        <translation>A cancelar, aguarde</translation>
    </message>
</context>
<context>
    <name>DeleteFailures</name>
    <message numerus="yes">
        <source>%n file(s) could not be deleted.</source>
        <translation>
            <numerusform>Não foi possível eliminar %n ficheiro.</numerusform>
            <numerusform>Não foi possível eliminar %n ficheiros.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>e mais %n.</numerusform>
            <numerusform>e mais %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) could not be deleted.</source>
        <translation>
            <numerusform>Não foi possível eliminar %n pasta.</numerusform>
            <numerusform>Não foi possível eliminar %n pastas.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) were deleted only in part.</source>
        <translation>
            <numerusform>%n pasta foi eliminada só em parte.</numerusform>
            <numerusform>%n pastas foram eliminadas só em parte.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DeletionCheck</name>
    <message>
        <source>the file is gone</source>
        <translation>o ficheiro já não existe</translation>
    </message>
    <message>
        <source>no copy that stays in the group</source>
        <translation>não ficaria nenhuma cópia no grupo</translation>
    </message>
    <message>
        <source>%1 is no longer an identical copy (%2)</source>
        <translation>%1 já não é uma cópia idêntica (%2)</translation>
    </message>
    <message>
        <source>not a member of its group</source>
        <translation>não pertence ao seu grupo</translation>
    </message>
    <message>
        <source>no picture that stays in the group</source>
        <translation>nenhuma imagem fica no grupo</translation>
    </message>
    <message>
        <source>it is no longer similar to a picture that stays in the group</source>
        <translation>já não é semelhante a nenhuma imagem que fica no grupo</translation>
    </message>
    <message>
        <source>no folder that stays in the group</source>
        <translation>nenhuma pasta fica no grupo</translation>
    </message>
    <message>
        <source>the folder that stays is gone</source>
        <translation>a pasta que fica já não existe</translation>
    </message>
    <message>
        <source>one folder lies in the other</source>
        <translation>uma pasta está dentro da outra</translation>
    </message>
    <message>
        <source>%1 is neither a file nor a folder</source>
        <translation>%1 não é um ficheiro nem uma pasta</translation>
    </message>
    <message>
        <source>no link like %1</source>
        <translation>nenhuma ligação igual a %1</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelado</translation>
    </message>
    <message>
        <source>no file like %1</source>
        <translation>nenhum ficheiro igual a %1</translation>
    </message>
    <message>
        <source>it is no longer a regular file</source>
        <translation>já não é um ficheiro normal</translation>
    </message>
    <message>
        <source>its size has changed since it was found</source>
        <translation>o seu tamanho mudou desde que foi encontrado</translation>
    </message>
    <message>
        <source>it lies outside the scanned folders</source>
        <translation>está fora das pastas analisadas</translation>
    </message>
    <message>
        <source>it belongs to another user, and no scan of yours found it</source>
        <translation>pertence a outro utilizador e nenhuma análise sua o encontrou</translation>
    </message>
    <message>
        <source>what the scan found in it is not known</source>
        <translation>não se sabe o que a análise lá encontrou</translation>
    </message>
    <message>
        <source>%1 was not in it when it was scanned</source>
        <translation>%1 não estava lá quando foi analisada</translation>
    </message>
    <message>
        <source>%1 has changed since it was scanned</source>
        <translation>%1 mudou desde a análise</translation>
    </message>
    <message>
        <source>it cannot be read as a picture, so it cannot be compared with one that stays</source>
        <translation>não pode ser lido como imagem, por isso não pode ser comparado com uma imagem que fica</translation>
    </message>
    <message>
        <source>its only copy of %1 may go at any time: it is in the Trash, another user&apos;s, or where another user or the system may remove it</source>
        <translation>a sua única cópia de %1 pode desaparecer a qualquer momento: está no Lixo, é de outro utilizador ou está onde outro utilizador ou o sistema a podem eliminar</translation>
    </message>
    <message>
        <source>the folder is gone</source>
        <translation>a pasta já não existe</translation>
    </message>
    <message>
        <source>an earlier deletion that was stopped has not ended yet and may still remove %1</source>
        <translation>uma eliminação anterior que foi interrompida ainda não terminou e ainda pode remover %1</translation>
    </message>
    <message>
        <source>%1 does not hold everything this folder holds (%2)</source>
        <translation>%1 não contém tudo o que esta pasta contém (%2)</translation>
    </message>
    <message>
        <source>another program is working on this file or its copy</source>
        <translation>outro programa está a trabalhar neste ficheiro ou na sua cópia</translation>
    </message>
    <message>
        <source>%1 could not be opened (%2)</source>
        <translation>%1 não pôde ser aberto (%2)</translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 não é um ficheiro normal</translation>
    </message>
    <message>
        <source>both names lead to one file</source>
        <translation>ambos os nomes indicam o mesmo ficheiro</translation>
    </message>
    <message>
        <source>the sizes differ</source>
        <translation>os tamanhos são diferentes</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelado</translation>
    </message>
    <message>
        <source>the contents differ</source>
        <translation>os conteúdos são diferentes</translation>
    </message>
</context>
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
        <source>Select Folder</source>
        <translation>Selecionar pasta</translation>
    </message>
    <message>
        <source>The maximum file size cannot be less than the minimum file size.</source>
        <translation>O tamanho máximo do ficheiro não pode ser inferior ao tamanho mínimo.</translation>
    </message>
    <message>
        <source>Please select the folder where the deleted files will be moved to.</source>
        <translation>Selecione a pasta para onde os ficheiros eliminados serão movidos.</translation>
    </message>
    <message>
        <source>You cannot change settings of preferences while the scan is in progress.</source>
        <translation>Não é possível alterar as definições durante a análise.</translation>
    </message>
    <message>
        <source>The selected files will be permanently deleted, are you sure to delete?</source>
        <translation>Os ficheiros selecionados serão eliminados permanentemente. Tem a certeza de que pretende eliminá-los?</translation>
    </message>
    <message>
        <source>Selected files will be moved to the Trash. A file that cannot be moved to the Trash stays where it is. Are you sure you want to delete them?</source>
        <translation>Os ficheiros selecionados serão movidos para o Lixo. Um ficheiro que não possa ser movido para o Lixo fica onde está. Tem a certeza de que os quer eliminar?</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) added</source>
        <translation>
            <numerusform>%n pasta adicionada</numerusform>
            <numerusform>%n pastas adicionadas</numerusform>
        </translation>
    </message>
    <message>
        <source>To avoid deleting system files, the whole file system or a system folder cannot be scanned. Please add the folders that hold your own files instead.</source>
        <translation>Para evitar a eliminação de ficheiros do sistema, não é possível analisar todo o sistema de ficheiros nem uma pasta do sistema. Adicione antes as pastas que contêm os seus próprios ficheiros.</translation>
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
        <translation>Ativar a pesquisa de imagens semelhantes</translation>
    </message>
    <message>
        <source>Similarity Comparison Algorithms</source>
        <translation>Algoritmos de comparação</translation>
    </message>
    <message>
        <source>Smart Selection</source>
        <translation>Seleção inteligente</translation>
    </message>
    <message>
        <source>Histogram Data Comparison (Quality First)</source>
        <translation>Comparação de histogramas (qualidade primeiro)</translation>
    </message>
    <message>
        <source>pHash Data Comparison (Speed First)</source>
        <translation>Comparação pHash (velocidade primeiro)</translation>
    </message>
    <message>
        <source>Histogram similarity</source>
        <translation>Semelhança de histograma</translation>
    </message>
    <message>
        <source>The basic algorithm detects similar images quickly but vaguely, the larger the value, the higher the similarty.</source>
        <translation>O algoritmo básico deteta imagens semelhantes rapidamente, mas com pouca precisão. Quanto maior o valor, maior a semelhança.</translation>
    </message>
    <message>
        <source>Features similarity</source>
        <translation>Semelhança de características</translation>
    </message>
    <message>
        <source>The advanced algorithm detects similar images through feature points in the image. Using this algorithm, detecting simialr images takes more time, but the result will be more accurate. The larger the value, the higher the similarity.</source>
        <translation>O algoritmo avançado deteta imagens semelhantes através de pontos característicos da imagem. A deteção demora mais, mas o resultado é mais preciso. Quanto maior o valor, maior a semelhança.</translation>
    </message>
    <message>
        <source>No comparision between different types of images</source>
        <translation>Não comparar imagens de tipos diferentes</translation>
    </message>
    <message>
        <source>Compare images with similar size and aspect ratio (within ratio)</source>
        <translation>Comparar imagens com tamanho e proporção semelhantes (dentro da proporção)</translation>
    </message>
    <message>
        <source>Select similar images for removal following preset rules below </source>
        <translation>Selecionar imagens semelhantes a eliminar segundo as regras abaixo </translation>
    </message>
    <message>
        <source>Follow the duplicates removal rule</source>
        <translation>Seguir a regra dos duplicados</translation>
    </message>
    <message>
        <source>Select high-resolution similar images for removal</source>
        <translation>Selecionar para eliminar as imagens semelhantes de alta resolução</translation>
    </message>
    <message>
        <source>Select low-resolution similar images for removal</source>
        <translation>Selecionar para eliminar as imagens semelhantes de baixa resolução</translation>
    </message>
    <message>
        <source>Select high-quality similar images for removal</source>
        <translation>Selecionar para eliminar as imagens semelhantes de alta qualidade</translation>
    </message>
    <message>
        <source>Select low-quality similar images for removal</source>
        <translation>Selecionar para eliminar as imagens semelhantes de baixa qualidade</translation>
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
        <translation>Método de eliminação</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>Eliminar permanentemente</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>Mover para uma pasta</translation>
    </message>
    <message>
        <source>Select minimum and maximum file size</source>
        <translation>Tamanho mínimo e máximo dos ficheiros</translation>
    </message>
    <message>
        <source>Minimum file size </source>
        <translation>Tamanho mínimo </translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Maximum file size</source>
        <translation>Tamanho máximo</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Ignore folders and files in the list</source>
        <translation>Ignorar as pastas e ficheiros da lista</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Adicionar pasta</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Adicionar ficheiros</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Limpar</translation>
    </message>
    <message>
        <source>Support or Ignore</source>
        <translation>Incluir ou ignorar</translation>
    </message>
    <message>
        <source>Scan only file formats:</source>
        <translation>Analisar apenas estes formatos:</translation>
    </message>
    <message>
        <source>Ignore scanning file formats:</source>
        <translation>Ignorar estes formatos:</translation>
    </message>
    <message>
        <source>Separate extensions with comma, such as txt, avi, dll</source>
        <translation>Separe as extensões com vírgulas, p. ex. txt, avi, dll</translation>
    </message>
    <message>
        <source>Ignore system hidden folders and files</source>
        <translation>Ignorar pastas e ficheiros ocultos do sistema</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Mover para o Lixo</translation>
    </message>
</context>
<context>
    <name>LKIgnoreListWidget</name>
    <message>
        <source>Select folder</source>
        <translation>Selecionar pasta</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Selecionar pasta</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>Selecionar ficheiros</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Todos os ficheiros (*)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
</context>
<context>
    <name>LKPreferencesDialog</name>
    <message>
        <source>Settings</source>
        <translation>Definições</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>Ficheiros duplicados</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>Imagens semelhantes</translation>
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
        <translation>Erro</translation>
    </message>
    <message>
        <source>%1 is not a number.</source>
        <translation>%1 não é um número.</translation>
    </message>
    <message>
        <source>%1 is added.</source>
        <translation>%1 já foi adicionado.</translation>
    </message>
</context>
<context>
    <name>LeftAsides</name>
    <message>
        <source>another item has its name now</source>
        <translation>outro item tem agora o seu nome</translation>
    </message>
    <message>
        <source>Files Not Put Back</source>
        <translation>Ficheiros não repostos</translation>
    </message>
    <message>
        <source>%1
is at %2 (%3)</source>
        <translation>%1
está em %2 (%3)</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>e mais %n</numerusform>
            <numerusform>e mais %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>These files were on their way out when the program ended or their drive went away, and could not be put back under their names yet. Each is still there, under a hidden name; the program tries again at its next start and before the next deletion.</source>
        <translation>
            <numerusform>Este ficheiro estava a ser removido quando o programa terminou ou a sua unidade foi desligada, e ainda não foi possível repô-lo com o seu nome. Continua lá, com um nome oculto; o programa volta a tentar no próximo arranque e antes da próxima eliminação.</numerusform>
            <numerusform>Estes ficheiros estavam a ser removidos quando o programa terminou ou a sua unidade foi desligada, e ainda não foi possível repô-los com os seus nomes. Cada um continua lá, com um nome oculto; o programa volta a tentar no próximo arranque e antes da próxima eliminação.</numerusform>
        </translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>não é um ficheiro normal</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>tem mais de %1 MB</translation>
    </message>
    <message>
        <source>%1
is at %2</source>
        <translation>%1
está em %2</translation>
    </message>
    <message>
        <source>The folder %1, which holds the records of files on their way out, could not be read (%2), so no file left under a hidden name was put back.</source>
        <translation>A pasta %1, que contém os registos de ficheiros que estavam a ser removidos, não pôde ser lida (%2), pelo que nenhum ficheiro que ficou com um nome oculto foi reposto.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be read (%2), so the program does not act on it. Each file it names lies under a hidden name that begins with %3.</source>
        <translation>O registo %1, que lista ficheiros que estavam a ser removidos, não pôde ser lido (%2), pelo que o programa não age com base nele. Cada ficheiro que nomeia tem um nome oculto que começa por %3.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, belongs to another user (as when the program ran with sudo), so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until the program runs as that user again.</source>
        <translation>O registo %1, que lista ficheiros que estavam a ser removidos, pertence a outro utilizador (como quando o programa foi executado com sudo), pelo que o programa não age com base nele. Cada ficheiro que nomeia fica com um nome oculto que começa por %2 até o programa voltar a ser executado como esse utilizador.</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, is a symbolic link, so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until it is renamed by hand.</source>
        <translation>O registo %1, que lista ficheiros que estavam a ser removidos, é uma ligação simbólica, pelo que o programa não age com base nele. Cada ficheiro que nomeia fica com um nome oculto que começa por %2 até ser renomeado manualmente.</translation>
    </message>
    <message>
        <source>not one of its lines can be read</source>
        <translation>nenhuma das suas linhas pode ser lida</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be settled (%2), so what it names was not put back yet; the program tries again at its next start and before the next deletion. Each file it names stays under a hidden name that begins with %3 until then.</source>
        <translation>O registo %1, que lista ficheiros que estavam a ser removidos, não pôde ser processado (%2), pelo que o que nomeia ainda não foi reposto; o programa tenta novamente no próximo arranque e antes da próxima eliminação. Até lá, cada ficheiro que nomeia fica com um nome oculto que começa por %3.</translation>
    </message>
    <message numerus="yes">
        <source>%n more files it names were not looked for.</source>
        <translation>
            <numerusform>Mais %n ficheiro que nomeia não foi procurado.</numerusform>
            <numerusform>Mais %n ficheiros que nomeia não foram procurados.</numerusform>
        </translation>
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
        <translation>Resultados</translation>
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
        <translation>Nota</translation>
    </message>
    <message>
        <source>The current scan results have not been saved. Do you want to save the file?</source>
        <translation>Os resultados da análise atual não foram guardados. Pretende guardar o ficheiro?</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved.</source>
        <translation>Os resultados da análise da unidade na nuvem não podem ser guardados.</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Guardar ficheiro</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Abrir ficheiro</translation>
    </message>
    <message>
        <source>The project file could not be saved.</source>
        <translation>Não foi possível guardar o ficheiro de projeto.</translation>
    </message>
    <message>
        <source>The project file could not be opened.</source>
        <translation>Não foi possível abrir o ficheiro de projeto.</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>Guia do utilizador</translation>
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
        <translation>Procurar atualizações</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Abrir projeto</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Guardar projeto</translation>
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
        <translation>A transferência das miniaturas não foi concluída. Isto pode afetar a deteção de imagens semelhantes. Liberte espaço em disco e tente novamente.</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Conta</translation>
    </message>
    <message>
        <source>After adding local directories, cloud accounts can no longer be added.</source>
        <translation>Depois de adicionar pastas locais, já não é possível adicionar contas na nuvem.</translation>
    </message>
    <message>
        <source>Multiple cloud accounts cannot be scanned at the same time.</source>
        <translation>Não é possível analisar várias contas na nuvem ao mesmo tempo.</translation>
    </message>
    <message>
        <source>Thumbnail download was not completed. This may affect similar image detection results. </source>
        <translation>A transferência das miniaturas não foi concluída. Isto pode afetar a deteção de imagens semelhantes. </translation>
    </message>
    <message>
        <source>Some cloud folders could not be listed (%1). The results cover the folders that could.</source>
        <translation>Não foi possível listar algumas pastas na nuvem (%1). Os resultados abrangem as restantes pastas.</translation>
    </message>
    <message>
        <source>After adding cloud accounts and directories, local directories can no longer be added.</source>
        <translation>Depois de adicionar contas e pastas na nuvem, já não é possível adicionar pastas locais.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>These folders could not be reached and were not scanned. They may have been moved, deleted or unmounted.</source>
        <translation>Não foi possível aceder a estas pastas, que não foram analisadas. Podem ter sido movidas, eliminadas ou desmontadas.</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>Iniciou sessão como %1 e não como %2. São mostradas as pastas de %1.</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>O início de sessão em %1 não está configurado neste computador: faltam os valores de registo. Adicione-os em %2 (o README explica como) e reinicie o programa.</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion. The files it had not reached yet were left where they are: scan again to see what remains.</source>
        <translation>O programa terminou de forma inesperada durante a última eliminação em lote. Os ficheiros a que ainda não tinha chegado ficaram onde estão: volte a analisar para ver o que resta.</translation>
    </message>
    <message>
        <source>Show Log in File Manager</source>
        <translation>Mostrar o registo no gestor de ficheiros</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved. Do you want to discard them?</source>
        <translation>Os resultados da análise da unidade na nuvem não podem ser guardados. Pretende descartá-los?</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 já existe. Pretende substituí-lo?</translation>
    </message>
    <message>
        <source>Project files (*.tesproj)</source>
        <translation>Ficheiros de projeto (*.tesproj)</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>Nenhum gestor de ficheiros nem programa para abrir pastas respondeu: não foi possível mostrar %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) of the project were left out: they lie outside the scanned folders or in system folders.</source>
        <translation>
            <numerusform>%n elemento do projeto ficou de fora: está fora das pastas analisadas ou em pastas do sistema.</numerusform>
            <numerusform>%n elementos do projeto ficaram de fora: estão fora das pastas analisadas ou em pastas do sistema.</numerusform>
        </translation>
    </message>
    <message>
        <source>The sign-in of %1 has expired and could not be renewed, so the scan stopped before it was complete. Sign in to this account again?</source>
        <translation>A sessão de %1 expirou e não foi possível renová-la, pelo que a análise parou antes de estar concluída. Pretende iniciar sessão nesta conta novamente?</translation>
    </message>
    <message>
        <source>Pictures that could not be compared because their thumbnails could not be downloaded or read: %1. The similar images found come from the other pictures.</source>
        <translation>Imagens que não foi possível comparar porque não foi possível transferir ou ler as respetivas miniaturas: %1. As imagens semelhantes encontradas provêm das restantes imagens.</translation>
    </message>
    <message>
        <source>Not Enough Disk Space</source>
        <translation>Espaço em disco insuficiente</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Interrompido</translation>
    </message>
    <message>
        <source>Saving the project...</source>
        <translation>A guardar o projeto...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Stopped at %1</source>
        <translation>Interrompido em %1</translation>
    </message>
    <message>
        <source>Some cloud folders were listed only in part (%1): the cloud service sent pages or entries that could not be read. The results cover the files that were listed.</source>
        <translation>Algumas pastas na nuvem só foram listadas em parte (%1): o serviço na nuvem enviou páginas ou entradas que não puderam ser lidas. Os resultados abrangem os ficheiros listados.</translation>
    </message>
    <message>
        <source>Opening the project...</source>
        <translation>A abrir o projeto...</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconhecido</translation>
    </message>
</context>
<context>
    <name>Perferences</name>
    <message>
        <source>Setting</source>
        <translation>Definições</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Geral</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>Ficheiros duplicados</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>Imagens semelhantes</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinição</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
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
<context>
    <name>ResultForm</name>
    <message>
        <source>Tessaro</source>
        <translation>Tessaro</translation>
    </message>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; Voltar</translation>
    </message>
    <message>
        <source>Similar image</source>
        <translation>Imagem semelhante</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tudo</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Imagem</translation>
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
        <translation>Pasta</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Outros</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>Resumo</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicados</translation>
    </message>
    <message>
        <source>Similar</source>
        <translation>Semelhantes</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Procurar</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Selecionados</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Quantidade</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>A processar...</translation>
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
        <translation>ficheiros selecionados.</translation>
    </message>
    <message>
        <source>2.8M</source>
        <translation>2.8M</translation>
    </message>
    <message>
        <source>of storage space will be freed up.</source>
        <translation>de espaço serão libertados.</translation>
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
        <translation>A carregar dados</translation>
    </message>
    <message>
        <source>Data is still loading, please wait...</source>
        <translation>Os dados ainda estão a carregar, aguarde...</translation>
    </message>
    <message>
        <source>Incomplete scan</source>
        <translation>Análise incompleta</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>Selecionar os mais recentes</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>Selecionar os mais antigos</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>Selecionar por nome de ficheiro</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>Selecionar por prioridade</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>Selecionar alta resolução</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>Selecionar baixa resolução</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>Selecionar alta qualidade</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>Selecionar baixa qualidade</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Desmarcar</translation>
    </message>
    <message>
        <source>Show Only Duplicate Files</source>
        <translation>Mostrar apenas ficheiros duplicados</translation>
    </message>
    <message>
        <source>Show Only Selected Files</source>
        <translation>Mostrar apenas ficheiros selecionados</translation>
    </message>
    <message>
        <source>Show All Files</source>
        <translation>Mostrar todos os ficheiros</translation>
    </message>
    <message>
        <source>Similarity</source>
        <translation>Semelhança</translation>
    </message>
    <message>
        <source>The file was not found.</source>
        <translation>O ficheiro não foi encontrado.</translation>
    </message>
    <message>
        <source>The item is not a file.</source>
        <translation>O item não é um ficheiro.</translation>
    </message>
    <message>
        <source>The item is not a directory.</source>
        <translation>O item não é uma pasta.</translation>
    </message>
    <message>
        <source>The file type is unsupported.</source>
        <translation>O tipo de ficheiro não é suportado.</translation>
    </message>
    <message>
        <source>Failed to move the file.</source>
        <translation>Não foi possível mover o ficheiro.</translation>
    </message>
    <message>
        <source>Permission denied. Please check the file&apos;s access rights.</source>
        <translation>Permissão negada. Verifique as permissões de acesso do ficheiro.</translation>
    </message>
    <message>
        <source>The file is currently in use and cannot be deleted.</source>
        <translation>O ficheiro está em utilização e não pode ser eliminado.</translation>
    </message>
    <message>
        <source>An unknown error occurred while deleting the file.</source>
        <translation>Ocorreu um erro desconhecido ao eliminar o ficheiro.</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>Eliminar permanentemente</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>Mover para uma pasta</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Selecionar pasta</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>Falha ao eliminar</translation>
    </message>
    <message>
        <source>Failed to delete the file: %1</source>
        <translation>Não foi possível eliminar o ficheiro: %1</translation>
    </message>
    <message>
        <source>No selected</source>
        <translation>Nada selecionado</translation>
    </message>
    <message>
        <source>The current group has no selected files.</source>
        <translation>O grupo atual não tem ficheiros selecionados.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>No Selected Files!</source>
        <translation>Nenhum ficheiro selecionado!</translation>
    </message>
    <message>
        <source>Open Link Failed</source>
        <translation>Não foi possível abrir a ligação</translation>
    </message>
    <message>
        <source>Failed to get the web link for the file.</source>
        <translation>Não foi possível obter a ligação web do ficheiro.</translation>
    </message>
    <message>
        <source>Failed to delete the files. </source>
        <translation>Não foi possível eliminar os ficheiros. </translation>
    </message>
    <message>
        <source>Failed to move the file to the Trash.</source>
        <translation>Não foi possível mover o ficheiro para o Lixo.</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>Mover para o Lixo</translation>
    </message>
    <message>
        <source>Selected files will be moved to the cloud drive&apos;s trash, and they may be permanently deleted if the files&apos; size is too large. Are you sure you want to delete them?</source>
        <translation>Os ficheiros selecionados serão movidos para o lixo da unidade na nuvem; se forem demasiado grandes, poderão ser eliminados permanentemente. Tem a certeza de que os quer eliminar?</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar no gestor de ficheiros</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>Nenhum gestor de ficheiros nem programa para abrir pastas respondeu: não foi possível mostrar %1.</translation>
    </message>
    <message numerus="yes">
        <source>file(s) selected.</source>
        <translation>
            <numerusform>ficheiro selecionado.</numerusform>
            <numerusform>ficheiros selecionados.</numerusform>
        </translation>
    </message>
    <message>
        <source>The file belongs to another user. In your Trash its owner could not reach it.</source>
        <translation>O ficheiro pertence a outro utilizador. No seu Lixo, o proprietário não lhe conseguiria aceder.</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching: image features it had stored could not be read back, so some similar images may be missing from the results.&lt;/p&gt;&lt;p&gt;Please scan again.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;A análise não conseguiu concluir a comparação de imagens: não foi possível voltar a ler características de imagem já guardadas, pelo que podem faltar algumas imagens semelhantes nos resultados.&lt;/p&gt;&lt;p&gt;Volte a analisar.&lt;/p&gt;&lt;p&gt;Precisa de ajuda? Contacte-nos em &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The account must be signed in again</source>
        <translation>É necessário iniciar sessão novamente na conta</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching because of memory and disk space limits.&lt;/p&gt;&lt;p&gt;Please delete the duplicate files found so far, or select fewer folders, and scan again.&lt;/p&gt;&lt;p&gt;Make sure at least 1 GB of memory and 1 GB of free disk space are available.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;A análise não conseguiu concluir a comparação de imagens devido aos limites de memória e de espaço em disco.&lt;/p&gt;&lt;p&gt;Elimine os ficheiros duplicados encontrados até agora ou selecione menos pastas e volte a analisar.&lt;/p&gt;&lt;p&gt;Certifique-se de que estão disponíveis pelo menos 1 GB de memória e 1 GB de espaço livre em disco.&lt;/p&gt;&lt;p&gt;Precisa de ajuda? Contacte-nos em &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message numerus="yes">
        <source>In %n group(s) every copy that can stay is selected: none is left, or only copies in the Trash, another user&apos;s, where another user may remove them or in a folder the system clears, which may go at any time. Are you sure you want to delete them?</source>
        <translation>
            <numerusform>Em %n grupo estão selecionadas todas as cópias que podem ficar: não fica nenhuma, ou só cópias no Lixo, de outro utilizador, onde outro utilizador as pode eliminar ou numa pasta que o sistema esvazia, que podem desaparecer a qualquer momento. Tem a certeza de que pretende eliminá-las?</numerusform>
            <numerusform>Em %n grupos estão selecionadas todas as cópias que podem ficar: não fica nenhuma, ou só cópias no Lixo, de outro utilizador, onde outro utilizador as pode eliminar ou numa pasta que o sistema esvazia, que podem desaparecer a qualquer momento. Tem a certeza de que pretende eliminá-las?</numerusform>
        </translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: %1.</source>
        <translation>Não foi possível mover para o Lixo: %1.</translation>
    </message>
    <message>
        <source>Moving it failed: %1.</source>
        <translation>Não foi possível mover: %1.</translation>
    </message>
    <message>
        <source>Deleting it failed: %1.</source>
        <translation>Não foi possível eliminar: %1.</translation>
    </message>
    <message>
        <source>Another file system is mounted in the folder, so the folder stays with all it holds.</source>
        <translation>Está montado outro sistema de ficheiros na pasta, por isso a pasta fica com tudo o que contém.</translation>
    </message>
    <message>
        <source>This folder is never deleted: it is the root of a file system, your home folder or the program&apos;s data folder, or holds one of them.</source>
        <translation>Esta pasta nunca é eliminada: é a raiz de um sistema de ficheiros, a sua pasta pessoal ou a pasta de dados do programa, ou contém uma delas.</translation>
    </message>
    <message>
        <source>Failed to delete the folder: %1</source>
        <translation>Não foi possível eliminar a pasta: %1</translation>
    </message>
    <message>
        <source>An earlier deletion that was stopped has not ended yet and may still remove %1. Nothing can be deleted until it has ended; try again later.</source>
        <translation>Uma eliminação anterior que foi interrompida ainda não terminou e ainda pode remover %1. Não é possível eliminar nada até que termine; tente novamente mais tarde.</translation>
    </message>
    <message>
        <source>The drive it is on has no Trash that this program may use.</source>
        <translation>A unidade em que se encontra não tem um Lixo que este programa possa usar.</translation>
    </message>
    <message>
        <source>How much storage space will be freed up is not known yet.</source>
        <translation>Ainda não se sabe quanto espaço será libertado.</translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: your Trash folder, or one of its folders, is a file or a link instead of a folder.</source>
        <translation>Não foi possível mover para o Lixo: a pasta do Lixo, ou uma das suas pastas, é um ficheiro ou uma ligação em vez de uma pasta.</translation>
    </message>
    <message>
        <source>A file changed on the cloud service after the scan, and was kept</source>
        <translation>Um ficheiro foi alterado no serviço na nuvem após a análise e foi mantido</translation>
    </message>
    <message>
        <source>It lies under a hidden name, %1, until the program puts it back.</source>
        <translation>Fica com um nome oculto, %1, até o programa o repor.</translation>
    </message>
    <message>
        <source>It changed after it was compared, and could not be given its name back: %1.</source>
        <translation>Mudou depois de ser comparado e não foi possível devolver-lhe o nome: %1.</translation>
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
        <translation>Método de análise</translation>
    </message>
    <message>
        <source>Randomly read parts of the file for comparison to improve scanning efficiency</source>
        <translation>Comparar partes aleatórias do ficheiro (mais rápido)</translation>
    </message>
    <message>
        <source>Read the entire file contents to improve accuracy</source>
        <translation>Comparar todo o conteúdo do ficheiro (mais preciso)</translation>
    </message>
    <message>
        <source>Files with the same name and size</source>
        <translation>Ficheiros com o mesmo nome e tamanho</translation>
    </message>
    <message>
        <source>Select duplicates for removal following preset rules below</source>
        <translation>Selecionar duplicados a eliminar segundo as regras abaixo</translation>
    </message>
    <message>
        <source>Select newest duplicates for removal</source>
        <translation>Selecionar para eliminar os duplicados mais recentes</translation>
    </message>
    <message>
        <source>Select oldest duplicates for removal</source>
        <translation>Selecionar para eliminar os duplicados mais antigos</translation>
    </message>
    <message>
        <source>Select duplicates for removal by filename</source>
        <translation>Selecionar duplicados a eliminar por nome de ficheiro</translation>
    </message>
    <message>
        <source>Select duplicates for removal from prioritized location</source>
        <translation>Selecionar duplicados a eliminar segundo a prioridade da localização</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Prioridade</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Caminho</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>The larger the value, the higher priority to delete. Double click to change the value and it&apos;s priority.</source>
        <translation>Quanto maior o valor, maior a prioridade de eliminação. Faça duplo clique para alterar o valor e a sua prioridade.</translation>
    </message>
    <message>
        <source>Scanning duplicate directories</source>
        <translation>A procurar pastas duplicadas</translation>
    </message>
</context>
<context>
    <name>SleepInhibitor</name>
    <message>
        <source>Scanning for duplicates</source>
        <translation>A procurar duplicados</translation>
    </message>
    <message>
        <source>Removing duplicates</source>
        <translation>A remover duplicados</translation>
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
        <translation>o ficheiro ou a pasta já não existe</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permissão negada</translation>
    </message>
    <message>
        <source>the file or folder is in use</source>
        <translation>o ficheiro ou a pasta está em utilização</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>o sistema de ficheiros é só de leitura</translation>
    </message>
    <message>
        <source>there is no space left on the disk</source>
        <translation>não há espaço livre no disco</translation>
    </message>
    <message>
        <source>your disk quota is used up</source>
        <translation>a sua quota de disco está esgotada</translation>
    </message>
    <message>
        <source>it cannot move to another file system</source>
        <translation>não pode ser movido para outro sistema de ficheiros</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>é uma pasta, não um ficheiro</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>uma parte do caminho não é uma pasta</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>a pasta não está vazia</translation>
    </message>
    <message>
        <source>something of that name is already there</source>
        <translation>já existe algo com esse nome</translation>
    </message>
    <message>
        <source>the disk could not be read or written</source>
        <translation>não foi possível ler ou escrever no disco</translation>
    </message>
    <message>
        <source>it is a symbolic link, or its path holds too many links</source>
        <translation>é uma ligação simbólica, ou o seu caminho contém demasiadas ligações</translation>
    </message>
    <message>
        <source>the name or the path is too long</source>
        <translation>o nome ou o caminho é demasiado longo</translation>
    </message>
    <message>
        <source>the system reported an unexpected error (%1)</source>
        <translation>o sistema comunicou um erro inesperado (%1)</translation>
    </message>
    <message>
        <source>the drive cannot hold a name like this one</source>
        <translation>a unidade não aceita um nome como este</translation>
    </message>
    <message>
        <source>the drive is no longer connected</source>
        <translation>a unidade já não está ligada</translation>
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
    <name>TCloudFolderDialog</name>
    <message>
        <source>Network Request Error</source>
        <translation>Erro de rede</translation>
    </message>
    <message>
        <source>The network request failed. Please log in again to re-authorize your account.</source>
        <translation>O pedido de rede falhou. Inicie sessão novamente para voltar a autorizar a sua conta.</translation>
    </message>
    <message>
        <source>Not every folder in %1 could be listed: the cloud service sent an answer that could not be read. Folders may be missing here.</source>
        <translation>Não foi possível listar todas as pastas em %1: o serviço na nuvem enviou uma resposta que não pôde ser lida. Podem faltar pastas aqui.</translation>
    </message>
</context>
<context>
    <name>TFileDeleter</name>
    <message>
        <source>The folder was kept in part: %1 changed after it was compared, and stays in it.</source>
        <translation>A pasta foi mantida em parte: %1 mudou depois de ser comparado e fica nela.</translation>
    </message>
    <message>
        <source>The folder was kept in part: %1 was not compared before the deletion, and stays in it.</source>
        <translation>A pasta foi mantida em parte: %1 não foi comparado antes da eliminação e fica nela.</translation>
    </message>
    <message>
        <source>The folder was replaced after it was compared, and stays.</source>
        <translation>A pasta foi substituída depois de ser comparada e fica.</translation>
    </message>
    <message>
        <source>The file changed after it was compared, and stays.</source>
        <translation>O ficheiro mudou depois de ser comparado e fica.</translation>
    </message>
    <message>
        <source>The folder was kept in part: another program is working on %1 or its copy, and it stays in it.</source>
        <translation>A pasta foi mantida em parte: outro programa está a trabalhar em %1 ou na sua cópia, e o ficheiro fica nela.</translation>
    </message>
    <message>
        <source>Another running copy of the program put the file back under its name, and it stays.</source>
        <translation>Outra cópia do programa em execução voltou a pôr o ficheiro sob o seu nome, e fica.</translation>
    </message>
</context>
<context>
    <name>TImageListView</name>
    <message>
        <source>Loading</source>
        <extracomment>Alone in a tile 48 pixels wide: keep it short.</extracomment>
        <translation>A carregar</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>A carregar...</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Tamanho:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Resolução:</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Caminho:</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>Eliminar selecionados</translation>
    </message>
    <message>
        <source>Ignore this group</source>
        <translation>Ignorar este grupo</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>Selecionar por nome de ficheiro</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>Selecionar por prioridade</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>Selecionar os mais recentes</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>Selecionar os mais antigos</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>Selecionar alta qualidade</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>Selecionar baixa qualidade</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>Selecionar alta resolução</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>Selecionar baixa resolução</translation>
    </message>
    <message>
        <source>Ignore this item</source>
        <translation>Ignorar este item</translation>
    </message>
    <message>
        <source>Preview in Browser</source>
        <translation>Pré-visualizar no navegador</translation>
    </message>
    <message>
        <source>Delete this item</source>
        <translation>Eliminar este item</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar no gestor de ficheiros</translation>
    </message>
</context>
<context>
    <name>TImageModel</name>
    <message>
        <source>Date Created:</source>
        <translation>Data de criação:</translation>
    </message>
    <message>
        <source>Date Modified:</source>
        <translation>Data de modificação:</translation>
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
