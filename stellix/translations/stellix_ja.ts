<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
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
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>更新プログラムを確認しています...</translation>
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
        <translation>新しいバージョン:</translation>
    </message>
    <message>
        <source>is available!</source>
        <translation>の新しいバージョン があります！</translation>
    </message>
    <message>
        <source>is now available---you have</source>
        <translation>がリリースされています---今お使いのバージョンは</translation>
    </message>
    <message>
        <source>. Would you like to download it now?</source>
        <translation>です。今すぐダウンロードしますか？</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>リリースノート:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>このバージョンを無視</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>後で通知</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>最新バージョンをインストール</translation>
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
        <translation>App の新しいバージョンがあります！</translation>
    </message>
    <message>
        <source>App 2.0.0 is now available---you have 1.0.0. Would you like to download it now?</source>
        <translation>App 2.0.0 がリリースされています（お使いのバージョンは 1.0.0 です）。今すぐダウンロードしますか？</translation>
    </message>
    <message>
        <source>Release notes:</source>
        <translation>リリースノート:</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>このバージョンを無視</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>後で通知</translation>
    </message>
    <message>
        <source>Install Update</source>
        <translation>最新バージョンをインストール</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Software Update</source>
        <translation>ソフトウェア更新</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>更新プログラムを確認しています...</translation>
    </message>
    <message>
        <source>Downloading updates...</source>
        <translation>更新プログラムをダウンロードしています...</translation>
    </message>
    <message>
        <source>You’re up-to-date!</source>
        <translation>すでに最新のバージョンです！</translation>
    </message>
    <message>
        <source>is currently the newest version available.</source>
        <translation>は現在利用可能な最新のバージョンです。</translation>
    </message>
    <message>
        <source>No Internet</source>
        <translation>インターネットに接続されていません</translation>
    </message>
    <message>
        <source>Cannot connect to update server.</source>
        <translation>更新サービスに接続できませんでした。</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The new version will be installed to complete the update.</source>
        <translation>アップデートを完了するため、新しいバージョンがインストールされます。</translation>
    </message>
    <message>
        <source>The downloaded update is damaged and was deleted.</source>
        <translation>ダウンロードした更新プログラムは破損していたため削除されました。</translation>
    </message>
    <message>
        <source>The update could not be started.</source>
        <translation>更新プログラムを開始できませんでした。</translation>
    </message>
    <message>
        <source>The update could not be verified.</source>
        <translation>更新プログラムを検証できませんでした。</translation>
    </message>
    <message>
        <source>It was saved to %1 and was not started.</source>
        <translation>%1 に保存されましたが、開始されていません。</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>ダウンロードページを開く</translation>
    </message>
    <message>
        <source>Update Refused</source>
        <translation>アップデートを拒否しました</translation>
    </message>
    <message>
        <source>The update server&apos;s answer could not be trusted and was not used.</source>
        <translation>アップデートサーバーの応答は信頼できないため、使用されませんでした。</translation>
    </message>
</context>
</TS>
