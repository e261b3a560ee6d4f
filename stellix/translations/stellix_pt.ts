<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT">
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
        <translation>A procurar atualizações...</translation>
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
        <translation>Uma nova versão de</translation>
    </message>
    <message>
        <source>is available!</source>
        <translation>está disponível!</translation>
    </message>
    <message>
        <source>is now available---you have</source>
        <translation>está agora disponível---tem</translation>
    </message>
    <message>
        <source>. Would you like to download it now?</source>
        <translation>. Pretende transferi-la agora?</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>Notas da versão:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Ignorar esta versão</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Lembrar mais tarde</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Instalar atualização</translation>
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
        <translation>Está disponível uma nova versão da App!</translation>
    </message>
    <message>
        <source>App 2.0.0 is now available---you have 1.0.0. Would you like to download it now?</source>
        <translation>A App 2.0.0 já está disponível (tem a 1.0.0). Pretende transferi-la agora?</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>Notas da versão:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Ignorar esta versão</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Lembrar mais tarde</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>Instalar atualização</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Software Update</source>
        <translation>Atualização de software</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>A procurar atualizações...</translation>
    </message>
    <message>
        <source>Downloading updates...</source>
        <translation>A transferir atualizações...</translation>
    </message>
    <message>
        <source>You’re up-to-date!</source>
        <translation>Tem a versão mais recente!</translation>
    </message>
    <message>
        <source>is currently the newest version available.</source>
        <translation>é a última versão disponível.</translation>
    </message>
    <message>
        <source>No Internet</source>
        <translation>Sem Internet</translation>
    </message>
    <message>
        <source>Cannot connect to update server.</source>
        <translation>Não foi possível ligar ao servidor de atualizações.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Tentar novamente</translation>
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
        <translation>A nova versão será instalada para concluir a atualização.</translation>
    </message>
    <message>
        <source>The downloaded update is damaged and was deleted.</source>
        <translation>A atualização transferida está danificada e foi eliminada.</translation>
    </message>
    <message>
        <source>The update could not be started.</source>
        <translation>Não foi possível iniciar a atualização.</translation>
    </message>
    <message>
        <source>The update could not be verified.</source>
        <translation>Não foi possível verificar a atualização.</translation>
    </message>
    <message>
        <source>It was saved to %1 and was not started.</source>
        <translation>Foi guardada em %1 e não foi iniciada.</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Abrir página de transferência</translation>
    </message>
    <message>
        <source>Update Refused</source>
        <translation>Atualização recusada</translation>
    </message>
    <message>
        <source>The update server&apos;s answer could not be trusted and was not used.</source>
        <translation>A resposta do servidor de atualizações não era fiável e não foi utilizada.</translation>
    </message>
</context>
</TS>
