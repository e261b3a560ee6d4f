<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>GLanguage</name>
    <message>
        <source>info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>The folder has been added.</source>
        <translation>このフォルダーは既に追加されています。</translation>
    </message>
    <message>
        <source>To avoid deleting system files, it is not allowed to directly import the whole system disk for scanning, please import the target folders under the system disk instead.</source>
        <translation>システムファイルの削除を防ぐため、システムディスク全体を直接スキャン対象として読み込むことはできません。代わりにシステムディスク内の対象フォルダーを読み込んでください。</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>folders added</source>
        <translation>個のフォルダーを追加済み</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>前回の削除中に異常終了が検出されました</translation>
    </message>
    <message>
        <source>Tessaro</source>
        <translation>Tessaro</translation>
    </message>
    <message>
        <source>0 folders added</source>
        <translation>0 個のフォルダーを追加済み</translation>
    </message>
    <message>
        <source>Duplicates Found</source>
        <translation>検出された重複</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>検出</translation>
    </message>
    <message>
        <source>Files Scanned</source>
        <translation>スキャン済みファイル</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>スキャン</translation>
    </message>
    <message>
        <source>Show results</source>
        <translation>結果を表示</translation>
    </message>
    <message>
        <source>Local Computer</source>
        <translation>ローカルコンピューター</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>The current scan results have not been saved. Do you want to save the file?</source>
        <translation>現在のスキャン結果は保存されていません。ファイルを保存しますか？</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved.</source>
        <translation>クラウドドライブのスキャン結果は保存できません。</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>ファイルを開く</translation>
    </message>
    <message>
        <source>The project file could not be saved.</source>
        <translation>プロジェクトファイルを保存できませんでした。</translation>
    </message>
    <message>
        <source>The project file could not be opened.</source>
        <translation>プロジェクトファイルを開けませんでした。</translation>
    </message>
    <message>
        <source>User Guide</source>
        <translation>ユーザーガイド</translation>
    </message>
    <message>
        <source>Product FAQ</source>
        <translation>製品FAQ</translation>
    </message>
    <message>
        <source>Feedback and Support</source>
        <translation>フィードバックとサポート</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>アップデートを確認</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>プロジェクトを開く</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>プロジェクトを保存</translation>
    </message>
    <message>
        <source>Show Log in Explorer</source>
        <translation>エクスプローラーでログを表示</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion,&lt;br&gt;possibly due to interference from antivirus software.&lt;br&gt;&lt;br&gt;Please disable your antivirus temporarily or add this application&lt;br&gt;to its whitelist to avoid deletion failures or crashes.</source>
        <translation>前回の一括削除中にプログラムが予期せず終了しました。&lt;br&gt;ウイルス対策ソフトの干渉が原因の可能性があります。&lt;br&gt;&lt;br&gt;削除の失敗やクラッシュを防ぐため、ウイルス対策ソフトを一時的に無効にするか、&lt;br&gt;このアプリケーションを許可リストに追加してください。</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>%2 ではなく %1 としてサインインしました。%1 のフォルダーを表示します。</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>このコンピューターでは %1 へのサインインが設定されていません（登録値がありません）。%2 に登録値を追加し（手順は README を参照）、プログラムを再起動してください。</translation>
    </message>
</context>
<context>
    <name>TAddButton</name>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>New Scan</source>
        <translation>新しいスキャン</translation>
    </message>
</context>
<context>
    <name>QAbout</name>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>More Info</source>
        <translation>詳細情報</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
</context>
</TS>
