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
</TS>
