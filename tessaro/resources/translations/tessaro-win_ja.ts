<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>CategoryDonut</name>
    <message>
        <source>unknown</source>
        <translation>不明</translation>
    </message>
</context>
<context>
    <name>CustomProgressDialog</name>
    <message>
        <source>Deleting Files</source>
        <translation>ファイルを削除しています</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>お待ちください...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Canceling, please wait</source>
        <translation>キャンセルしています。お待ちください</translation>
    </message>
</context>
<context>
    <name>DeleteFailures</name>
    <message numerus="yes">
        <source>%n file(s) could not be deleted.</source>
        <translation>
            <numerusform>%n 個のファイルを削除できませんでした。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>ほか %n 件。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) could not be deleted.</source>
        <translation>
            <numerusform>%n 個のフォルダーを削除できませんでした。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) were deleted only in part.</source>
        <translation>
            <numerusform>%n 個のフォルダーは一部だけ削除されました。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DeletionCheck</name>
    <message>
        <source>the file is gone</source>
        <translation>ファイルは既に存在しません</translation>
    </message>
    <message>
        <source>no copy that stays in the group</source>
        <translation>グループに残るコピーがありません</translation>
    </message>
    <message>
        <source>%1 is no longer an identical copy (%2)</source>
        <translation>%1 は同一のコピーではなくなりました (%2)</translation>
    </message>
    <message>
        <source>not a member of its group</source>
        <translation>グループのメンバーではありません</translation>
    </message>
    <message>
        <source>no picture that stays in the group</source>
        <translation>グループに残る画像がありません</translation>
    </message>
    <message>
        <source>it is no longer similar to a picture that stays in the group</source>
        <translation>グループに残る画像と類似しなくなりました</translation>
    </message>
    <message>
        <source>no folder that stays in the group</source>
        <translation>グループに残るフォルダーがありません</translation>
    </message>
    <message>
        <source>the folder that stays is gone</source>
        <translation>残るフォルダーが見つかりません</translation>
    </message>
    <message>
        <source>one folder lies in the other</source>
        <translation>一方のフォルダーがもう一方の中にあります</translation>
    </message>
    <message>
        <source>%1 is neither a file nor a folder</source>
        <translation>%1 はファイルでもフォルダーでもありません</translation>
    </message>
    <message>
        <source>no link like %1</source>
        <translation>%1 と同じリンクがありません</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>キャンセルされました</translation>
    </message>
    <message>
        <source>no file like %1</source>
        <translation>%1 と同じファイルがありません</translation>
    </message>
    <message>
        <source>it is no longer a regular file</source>
        <translation>通常のファイルではなくなっています</translation>
    </message>
    <message>
        <source>its size has changed since it was found</source>
        <translation>見つかった時からサイズが変わっています</translation>
    </message>
    <message>
        <source>it lies outside the scanned folders</source>
        <translation>スキャンしたフォルダーの外にあります</translation>
    </message>
    <message>
        <source>it belongs to another user, and no scan of yours found it</source>
        <translation>別のユーザーのファイルで、ご自身のスキャンでは見つかっていません</translation>
    </message>
    <message>
        <source>what the scan found in it is not known</source>
        <translation>スキャンでこのフォルダーに見つかったものが不明です</translation>
    </message>
    <message>
        <source>%1 was not in it when it was scanned</source>
        <translation>%1 はスキャンの時点でこのフォルダーにありませんでした</translation>
    </message>
    <message>
        <source>%1 has changed since it was scanned</source>
        <translation>%1 はスキャン後に変更されました</translation>
    </message>
    <message>
        <source>it cannot be read as a picture, so it cannot be compared with one that stays</source>
        <translation>画像として読み込めないため、残る画像と比較できません</translation>
    </message>
    <message>
        <source>its only copy of %1 may go at any time: it is in the Trash, another user&apos;s, or where another user or the system may remove it</source>
        <translation>%1 のコピーはそこに一つしかなく、いつでも消える可能性があります: ゴミ箱内にあるか、他のユーザーのものか、他のユーザーまたはシステムが削除できる場所にあります</translation>
    </message>
    <message>
        <source>the folder is gone</source>
        <translation>フォルダーは既に存在しません</translation>
    </message>
    <message>
        <source>an earlier deletion that was stopped has not ended yet and may still remove %1</source>
        <translation>中止された以前の削除がまだ終わっておらず、%1 を削除する可能性があります</translation>
    </message>
    <message>
        <source>%1 does not hold everything this folder holds (%2)</source>
        <translation>%1 にはこのフォルダーの内容がすべては含まれていません (%2)</translation>
    </message>
    <message>
        <source>another program is working on this file or its copy</source>
        <translation>別のプログラムがこのファイルまたはそのコピーを処理しています</translation>
    </message>
    <message>
        <source>%1 could not be opened (%2)</source>
        <translation>%1 を開けませんでした (%2)</translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 は通常のファイルではありません</translation>
    </message>
    <message>
        <source>both names lead to one file</source>
        <translation>両方の名前が同じファイルを指しています</translation>
    </message>
    <message>
        <source>the sizes differ</source>
        <translation>サイズが異なります</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>キャンセルされました</translation>
    </message>
    <message>
        <source>the contents differ</source>
        <translation>内容が異なります</translation>
    </message>
</context>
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
        <source>Select Folder</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>The maximum file size cannot be less than the minimum file size.</source>
        <translation>最大ファイルサイズは最小ファイルサイズより小さくできません。</translation>
    </message>
    <message>
        <source>Please select the folder where the deleted files will be moved to.</source>
        <translation>削除したファイルの移動先フォルダーを選択してください。</translation>
    </message>
    <message>
        <source>You cannot change settings of preferences while the scan is in progress.</source>
        <translation>スキャン中は設定を変更できません。</translation>
    </message>
    <message>
        <source>The selected files will be permanently deleted, are you sure to delete?</source>
        <translation>選択したファイルは完全に削除されます。削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>Selected files will be moved to the Trash. A file that cannot be moved to the Trash stays where it is. Are you sure you want to delete them?</source>
        <translation>選択したファイルはゴミ箱に移動されます。ゴミ箱に移動できないファイルはそのまま残ります。削除してもよろしいですか？</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) added</source>
        <translation>
            <numerusform>%n 個のフォルダーを追加済み</numerusform>
        </translation>
    </message>
    <message>
        <source>To avoid deleting system files, the whole file system or a system folder cannot be scanned. Please add the folders that hold your own files instead.</source>
        <translation>システムファイルの削除を防ぐため、ファイルシステム全体やシステムフォルダーはスキャンできません。代わりに、ご自身のファイルがあるフォルダーを追加してください。</translation>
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
        <translation>類似画像の検出を有効にする</translation>
    </message>
    <message>
        <source>Similarity Comparison Algorithms</source>
        <translation>比較アルゴリズム</translation>
    </message>
    <message>
        <source>Smart Selection</source>
        <translation>スマート選択</translation>
    </message>
    <message>
        <source>Histogram Data Comparison (Quality First)</source>
        <translation>ヒストグラム比較（品質優先）</translation>
    </message>
    <message>
        <source>pHash Data Comparison (Speed First)</source>
        <translation>pHash比較（速度優先）</translation>
    </message>
    <message>
        <source>Histogram similarity</source>
        <translation>ヒストグラムの類似度</translation>
    </message>
    <message>
        <source>The basic algorithm detects similar images quickly but vaguely, the larger the value, the higher the similarty.</source>
        <translation>基本アルゴリズムは類似画像を素早く検出しますが、精度は高くありません。値が大きいほど類似度が高くなります。</translation>
    </message>
    <message>
        <source>Features similarity</source>
        <translation>特徴点の類似度</translation>
    </message>
    <message>
        <source>The advanced algorithm detects similar images through feature points in the image. Using this algorithm, detecting simialr images takes more time, but the result will be more accurate. The larger the value, the higher the similarity.</source>
        <translation>高度なアルゴリズムは画像内の特徴点から類似画像を検出します。検出に時間はかかりますが、結果はより正確になります。値が大きいほど類似度が高くなります。</translation>
    </message>
    <message>
        <source>No comparision between different types of images</source>
        <translation>異なる種類の画像は比較しない</translation>
    </message>
    <message>
        <source>Compare images with similar size and aspect ratio (within ratio)</source>
        <translation>サイズと縦横比が近い画像を比較する（比率の範囲内）</translation>
    </message>
    <message>
        <source>Select similar images for removal following preset rules below </source>
        <translation>以下のルールに従って削除する類似画像を選択 </translation>
    </message>
    <message>
        <source>Follow the duplicates removal rule</source>
        <translation>重複ファイルのルールに従う</translation>
    </message>
    <message>
        <source>Select high-resolution similar images for removal</source>
        <translation>高解像度の類似画像を削除対象に選択</translation>
    </message>
    <message>
        <source>Select low-resolution similar images for removal</source>
        <translation>低解像度の類似画像を削除対象に選択</translation>
    </message>
    <message>
        <source>Select high-quality similar images for removal</source>
        <translation>高画質の類似画像を削除対象に選択</translation>
    </message>
    <message>
        <source>Select low-quality similar images for removal</source>
        <translation>低画質の類似画像を削除対象に選択</translation>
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
        <translation>削除方法</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>完全に削除</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>フォルダーに移動</translation>
    </message>
    <message>
        <source>Select minimum and maximum file size</source>
        <translation>最小・最大ファイルサイズ</translation>
    </message>
    <message>
        <source>Minimum file size </source>
        <translation>最小ファイルサイズ </translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Maximum file size</source>
        <translation>最大ファイルサイズ</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>Ignore folders and files in the list</source>
        <translation>リスト内のフォルダーとファイルを無視</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>フォルダーを追加</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>ファイルを追加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Support or Ignore</source>
        <translation>対象または除外</translation>
    </message>
    <message>
        <source>Scan only file formats:</source>
        <translation>スキャンする形式のみ:</translation>
    </message>
    <message>
        <source>Ignore scanning file formats:</source>
        <translation>スキャンしない形式:</translation>
    </message>
    <message>
        <source>Separate extensions with comma, such as txt, avi, dll</source>
        <translation>拡張子はカンマで区切ります（例: txt, avi, dll）</translation>
    </message>
    <message>
        <source>Ignore system hidden folders and files</source>
        <translation>システムの隠しフォルダーとファイルを無視</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>ゴミ箱に移動</translation>
    </message>
</context>
<context>
    <name>LKIgnoreListWidget</name>
    <message>
        <source>Select folder</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>Select Files</source>
        <translation>ファイルを選択</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
</context>
<context>
    <name>LKPreferencesDialog</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>重複ファイル</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>類似画像</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>注意</translation>
    </message>
</context>
<context>
    <name>LKSelectionWidget</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>%1 is not a number.</source>
        <translation>%1 は数値ではありません。</translation>
    </message>
    <message>
        <source>%1 is added.</source>
        <translation>%1 は既に追加されています。</translation>
    </message>
</context>
<context>
    <name>LeftAsides</name>
    <message>
        <source>another item has its name now</source>
        <translation>別の項目が現在その名前を使用しています</translation>
    </message>
    <message>
        <source>Files Not Put Back</source>
        <translation>元に戻せなかったファイル</translation>
    </message>
    <message>
        <source>%1
is at %2 (%3)</source>
        <translation>%1
現在の場所: %2（%3）</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>ほか %n 件</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>These files were on their way out when the program ended or their drive went away, and could not be put back under their names yet. Each is still there, under a hidden name; the program tries again at its next start and before the next deletion.</source>
        <translation>
            <numerusform>これらのファイルは、プログラムの終了時またはドライブの取り外し時に削除の途中だったため、まだ元の名前に戻せていません。いずれも隠し名で残っています。プログラムは次回の起動時と次回の削除の前に再試行します。</numerusform>
        </translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>%1 MB を超えています</translation>
    </message>
    <message>
        <source>%1
is at %2</source>
        <translation>%1
現在の場所: %2</translation>
    </message>
    <message>
        <source>The folder %1, which holds the records of files on their way out, could not be read (%2), so no file left under a hidden name was put back.</source>
        <translation>削除途中のファイルの記録を収めたフォルダー %1 を読み取れませんでした（%2）。そのため、隠し名で残っているファイルは元に戻されていません。</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be read (%2), so the program does not act on it. Each file it names lies under a hidden name that begins with %3.</source>
        <translation>削除途中のファイルを記録した %1 を読み取れませんでした（%2）。そのため、プログラムはこの記録に基づく操作を行いません。記録にある各ファイルは、%3 で始まる隠し名になっています。</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, belongs to another user (as when the program ran with sudo), so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until the program runs as that user again.</source>
        <translation>削除途中のファイルを記録した %1 は別のユーザーのものです（sudo でプログラムを実行した場合など）。そのため、プログラムはこの記録に基づく操作を行いません。記録にある各ファイルは、プログラムがそのユーザーとして再び実行されるまで、%2 で始まる隠し名のまま残ります。</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, is a symbolic link, so the program does not act on it. Each file it names stays under a hidden name that begins with %2 until it is renamed by hand.</source>
        <translation>削除途中のファイルを記録した %1 はシンボリックリンクです。そのため、プログラムはこの記録に基づく操作を行いません。記録にある各ファイルは、手動で名前を変更するまで、%2 で始まる隠し名のまま残ります。</translation>
    </message>
    <message>
        <source>not one of its lines can be read</source>
        <translation>読み取れる行が一つもありません</translation>
    </message>
    <message>
        <source>The record %1, which lists files on their way out, could not be settled (%2), so what it names was not put back yet; the program tries again at its next start and before the next deletion. Each file it names stays under a hidden name that begins with %3 until then.</source>
        <translation>削除途中のファイルを記録した %1 を処理できませんでした（%2）。そのため、記録にあるファイルはまだ元に戻されていません。プログラムは次回の起動時と次回の削除の前に再試行します。それまで、記録にある各ファイルは %3 で始まる隠し名のまま残ります。</translation>
    </message>
    <message numerus="yes">
        <source>%n more files it names were not looked for.</source>
        <translation>
            <numerusform>記録にあるほか %n 件のファイルは検索されていません。</numerusform>
        </translation>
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
        <translation>サムネイルのダウンロードが完了しませんでした。類似画像の検出結果に影響する可能性があります。ディスクの空き容量を確保してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>After adding local directories, cloud accounts can no longer be added.</source>
        <translation>ローカルフォルダーを追加した後は、クラウドアカウントを追加できません。</translation>
    </message>
    <message>
        <source>Multiple cloud accounts cannot be scanned at the same time.</source>
        <translation>複数のクラウドアカウントを同時にスキャンすることはできません。</translation>
    </message>
    <message>
        <source>Thumbnail download was not completed. This may affect similar image detection results. </source>
        <translation>サムネイルのダウンロードが完了しませんでした。類似画像の検出結果に影響する可能性があります。</translation>
    </message>
    <message>
        <source>Some cloud folders could not be listed (%1). The results cover the folders that could.</source>
        <translation>一部のクラウドフォルダーを一覧表示できませんでした (%1)。結果には一覧表示できたフォルダーのみが含まれます。</translation>
    </message>
    <message>
        <source>After adding cloud accounts and directories, local directories can no longer be added.</source>
        <translation>クラウドアカウントとフォルダーを追加した後は、ローカルフォルダーを追加できません。</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>These folders could not be reached and were not scanned. They may have been moved, deleted or unmounted.</source>
        <translation>これらのフォルダーにアクセスできなかったため、スキャンされませんでした。移動、削除、またはマウント解除された可能性があります。</translation>
    </message>
    <message>
        <source>You signed in as %1, not as %2. The folders of %1 are shown.</source>
        <translation>%2 ではなく %1 としてサインインしました。%1 のフォルダーを表示します。</translation>
    </message>
    <message>
        <source>Signing in to %1 is not set up on this computer: its registration values are missing. Add them to %2 (the README says how) and start the program again.</source>
        <translation>このコンピューターでは %1 へのサインインが設定されていません（登録値がありません）。%2 に登録値を追加し（手順は README を参照）、プログラムを再起動してください。</translation>
    </message>
    <message>
        <source>The program exited unexpectedly during the last batch deletion. The files it had not reached yet were left where they are: scan again to see what remains.</source>
        <translation>前回の一括削除中にプログラムが予期せず終了しました。まだ処理されていなかったファイルはそのまま残っています。もう一度スキャンして、残っているファイルを確認してください。</translation>
    </message>
    <message>
        <source>Show Log in File Manager</source>
        <translation>ファイルマネージャーでログを表示</translation>
    </message>
    <message>
        <source>The cloud drive scan results cannot be saved. Do you want to discard them?</source>
        <translation>クラウドドライブのスキャン結果は保存できません。破棄しますか？</translation>
    </message>
    <message>
        <source>%1 already exists. Do you want to replace it?</source>
        <translation>%1 は既に存在します。置き換えますか？</translation>
    </message>
    <message>
        <source>Project files (*.tesproj)</source>
        <translation>プロジェクトファイル (*.tesproj)</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>ファイルマネージャーもフォルダーを開くプログラムも応答しませんでした。%1 を表示できませんでした。</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) of the project were left out: they lie outside the scanned folders or in system folders.</source>
        <translation>
            <numerusform>プロジェクトの %n 個の項目を除外しました。スキャンしたフォルダーの外、またはシステムフォルダー内にあります。</numerusform>
        </translation>
    </message>
    <message>
        <source>The sign-in of %1 has expired and could not be renewed, so the scan stopped before it was complete. Sign in to this account again?</source>
        <translation>%1 のサインインの有効期限が切れ、更新できなかったため、スキャンは完了前に停止しました。このアカウントにもう一度サインインしますか？</translation>
    </message>
    <message>
        <source>Pictures that could not be compared because their thumbnails could not be downloaded or read: %1. The similar images found come from the other pictures.</source>
        <translation>サムネイルをダウンロードまたは読み込みできなかったため比較できなかった画像: %1 件。見つかった類似画像は、それ以外の画像から得られたものです。</translation>
    </message>
    <message>
        <source>Not Enough Disk Space</source>
        <translation>ディスクの空き容量が不足しています</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>停止しました</translation>
    </message>
    <message>
        <source>Saving the project...</source>
        <translation>プロジェクトを保存しています...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Stopped at %1</source>
        <translation>%1 で停止しました</translation>
    </message>
    <message>
        <source>Some cloud folders were listed only in part (%1): the cloud service sent pages or entries that could not be read. The results cover the files that were listed.</source>
        <translation>いくつかのクラウドフォルダーは部分的にしか一覧表示できませんでした (%1)。クラウドサービスから読み取れないページまたは項目が返されました。結果には一覧表示できたファイルが含まれます。</translation>
    </message>
    <message>
        <source>Opening the project...</source>
        <translation>プロジェクトを開いています...</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>不明</translation>
    </message>
</context>
<context>
    <name>Perferences</name>
    <message>
        <source>Setting</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Duplicate files</source>
        <translation>重複ファイル</translation>
    </message>
    <message>
        <source>Similar images</source>
        <translation>類似画像</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>既定値</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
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
<context>
    <name>ResultForm</name>
    <message>
        <source>Tessaro</source>
        <translation>Tessaro</translation>
    </message>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; 戻る</translation>
    </message>
    <message>
        <source>Similar image</source>
        <translation>類似画像</translation>
    </message>
    <message>
        <source>All</source>
        <translation>すべて</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>文書</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>画像</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>音楽</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>動画</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダー</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Overview</source>
        <translation>概要</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>重複</translation>
    </message>
    <message>
        <source>Similar</source>
        <translation>類似</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>選択済み</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>数</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>処理中...</translation>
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
        <translation>個のファイルを選択済み。</translation>
    </message>
    <message>
        <source>2.8M</source>
        <translation>2.8M</translation>
    </message>
    <message>
        <source>of storage space will be freed up.</source>
        <translation>の空き容量を確保できます。</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Loading Data</source>
        <translation>データを読み込み中</translation>
    </message>
    <message>
        <source>Data is still loading, please wait...</source>
        <translation>データを読み込んでいます。お待ちください...</translation>
    </message>
    <message>
        <source>Incomplete scan</source>
        <translation>スキャンが完了していません</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>最新のものを選択</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>最も古いものを選択</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>ファイル名で選択</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>優先度で選択</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>高解像度を選択</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>低解像度を選択</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>高画質を選択</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>低画質を選択</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>選択解除</translation>
    </message>
    <message>
        <source>Show Only Duplicate Files</source>
        <translation>重複ファイルのみ表示</translation>
    </message>
    <message>
        <source>Show Only Selected Files</source>
        <translation>選択したファイルのみ表示</translation>
    </message>
    <message>
        <source>Show All Files</source>
        <translation>すべてのファイルを表示</translation>
    </message>
    <message>
        <source>Similarity</source>
        <translation>類似度</translation>
    </message>
    <message>
        <source>The file was not found.</source>
        <translation>ファイルが見つかりません。</translation>
    </message>
    <message>
        <source>The item is not a file.</source>
        <translation>この項目はファイルではありません。</translation>
    </message>
    <message>
        <source>The item is not a directory.</source>
        <translation>この項目はフォルダーではありません。</translation>
    </message>
    <message>
        <source>The file type is unsupported.</source>
        <translation>このファイル形式はサポートされていません。</translation>
    </message>
    <message>
        <source>Failed to move the file.</source>
        <translation>ファイルを移動できませんでした。</translation>
    </message>
    <message>
        <source>Permission denied. Please check the file&apos;s access rights.</source>
        <translation>アクセスが拒否されました。ファイルのアクセス権を確認してください。</translation>
    </message>
    <message>
        <source>The file is currently in use and cannot be deleted.</source>
        <translation>ファイルは使用中のため削除できません。</translation>
    </message>
    <message>
        <source>An unknown error occurred while deleting the file.</source>
        <translation>ファイルの削除中に不明なエラーが発生しました。</translation>
    </message>
    <message>
        <source>Remove permanently</source>
        <translation>完全に削除</translation>
    </message>
    <message>
        <source>Move to Folder</source>
        <translation>フォルダーに移動</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>フォルダーを選択</translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation>削除に失敗しました</translation>
    </message>
    <message>
        <source>Failed to delete the file: %1</source>
        <translation>ファイルを削除できませんでした: %1</translation>
    </message>
    <message>
        <source>No selected</source>
        <translation>選択されていません</translation>
    </message>
    <message>
        <source>The current group has no selected files.</source>
        <translation>現在のグループには選択されたファイルがありません。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>No Selected Files!</source>
        <translation>ファイルが選択されていません！</translation>
    </message>
    <message>
        <source>Open Link Failed</source>
        <translation>リンクを開けませんでした</translation>
    </message>
    <message>
        <source>Failed to get the web link for the file.</source>
        <translation>ファイルのWebリンクを取得できませんでした。</translation>
    </message>
    <message>
        <source>Failed to delete the files. </source>
        <translation>ファイルを削除できませんでした。</translation>
    </message>
    <message>
        <source>Failed to move the file to the Trash.</source>
        <translation>ファイルをゴミ箱に移動できませんでした。</translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation>ゴミ箱に移動</translation>
    </message>
    <message>
        <source>Selected files will be moved to the cloud drive&apos;s trash, and they may be permanently deleted if the files&apos; size is too large. Are you sure you want to delete them?</source>
        <translation>選択したファイルはクラウドドライブのゴミ箱に移動されます。サイズが大きすぎる場合は完全に削除されることがあります。削除してもよろしいですか？</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>ファイルマネージャーで表示</translation>
    </message>
    <message>
        <source>No file manager or folder opener answered: %1 could not be shown.</source>
        <translation>ファイルマネージャーもフォルダーを開くプログラムも応答しませんでした。%1 を表示できませんでした。</translation>
    </message>
    <message numerus="yes">
        <source>file(s) selected.</source>
        <translation>
            <numerusform>個のファイルを選択済み。</numerusform>
        </translation>
    </message>
    <message>
        <source>The file belongs to another user. In your Trash its owner could not reach it.</source>
        <translation>このファイルは別のユーザーのものです。あなたのゴミ箱に移すと、所有者がアクセスできなくなります。</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching: image features it had stored could not be read back, so some similar images may be missing from the results.&lt;/p&gt;&lt;p&gt;Please scan again.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;保存した画像の特徴を読み戻せなかったため、画像の照合を完了できませんでした。結果に一部の類似画像が含まれていない可能性があります。&lt;/p&gt;&lt;p&gt;もう一度スキャンしてください。&lt;/p&gt;&lt;p&gt;お困りの場合は &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt; までお問い合わせください。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The account must be signed in again</source>
        <translation>このアカウントにもう一度サインインする必要があります</translation>
    </message>
    <message>
        <source>&lt;p&gt;The scan could not complete the image matching because of memory and disk space limits.&lt;/p&gt;&lt;p&gt;Please delete the duplicate files found so far, or select fewer folders, and scan again.&lt;/p&gt;&lt;p&gt;Make sure at least 1 GB of memory and 1 GB of free disk space are available.&lt;/p&gt;&lt;p&gt;Need help? Contact us at &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;メモリとディスク容量の制限により、画像の照合を完了できませんでした。&lt;/p&gt;&lt;p&gt;これまでに見つかった重複ファイルを削除するか、フォルダーの数を減らしてから、もう一度スキャンしてください。&lt;/p&gt;&lt;p&gt;1 GB 以上のメモリと 1 GB 以上のディスクの空き容量があることを確認してください。&lt;/p&gt;&lt;p&gt;お困りの場合は &lt;a href=&quot;mailto:%1&quot;&gt;%1&lt;/a&gt; までお問い合わせください。&lt;/p&gt;</translation>
    </message>
    <message numerus="yes">
        <source>In %n group(s) every copy that can stay is selected: none is left, or only copies in the Trash, another user&apos;s, where another user may remove them or in a folder the system clears, which may go at any time. Are you sure you want to delete them?</source>
        <translation>
            <numerusform>%n 個のグループで、残せるコピーがすべて選択されています。コピーは残らないか、残るのはゴミ箱内のもの、他のユーザーのもの、他のユーザーが削除できる場所にあるもの、またはシステムが空にするフォルダー内のものだけで、いつでも消える可能性があります。削除してもよろしいですか？</numerusform>
        </translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: %1.</source>
        <translation>ゴミ箱に移動できませんでした: %1。</translation>
    </message>
    <message>
        <source>Moving it failed: %1.</source>
        <translation>移動できませんでした: %1。</translation>
    </message>
    <message>
        <source>Deleting it failed: %1.</source>
        <translation>削除できませんでした: %1。</translation>
    </message>
    <message>
        <source>Another file system is mounted in the folder, so the folder stays with all it holds.</source>
        <translation>このフォルダー内に別のファイルシステムがマウントされているため、フォルダーは中身ごと残ります。</translation>
    </message>
    <message>
        <source>This folder is never deleted: it is the root of a file system, your home folder or the program&apos;s data folder, or holds one of them.</source>
        <translation>このフォルダーは削除されません: ファイルシステムのルート、ホームフォルダー、プログラムのデータフォルダーのいずれか、またはそれらを含むフォルダーです。</translation>
    </message>
    <message>
        <source>Failed to delete the folder: %1</source>
        <translation>フォルダーを削除できませんでした: %1</translation>
    </message>
    <message>
        <source>An earlier deletion that was stopped has not ended yet and may still remove %1. Nothing can be deleted until it has ended; try again later.</source>
        <translation>中止された以前の削除がまだ終わっておらず、%1 を削除する可能性があります。終わるまで何も削除できません。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message>
        <source>The drive it is on has no Trash that this program may use.</source>
        <translation>この項目があるドライブには、このプログラムが使えるゴミ箱がありません。</translation>
    </message>
    <message>
        <source>How much storage space will be freed up is not known yet.</source>
        <translation>確保できる空き容量はまだわかりません。</translation>
    </message>
    <message>
        <source>Moving it to the Trash failed: your Trash folder, or one of its folders, is a file or a link instead of a folder.</source>
        <translation>ゴミ箱に移動できませんでした: ゴミ箱のフォルダー、またはその中のフォルダーが、フォルダーではなくファイルまたはリンクになっています。</translation>
    </message>
    <message>
        <source>A file changed on the cloud service after the scan, and was kept</source>
        <translation>スキャン後にクラウドサービス上でファイルが変更されたため、そのファイルは残されました</translation>
    </message>
    <message>
        <source>It lies under a hidden name, %1, until the program puts it back.</source>
        <translation>プログラムが元に戻すまで、隠し名 %1 で残ります。</translation>
    </message>
    <message>
        <source>It changed after it was compared, and could not be given its name back: %1.</source>
        <translation>比較の後に変更されたため、元の名前に戻せませんでした: %1。</translation>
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
        <translation>スキャン方法</translation>
    </message>
    <message>
        <source>Randomly read parts of the file for comparison to improve scanning efficiency</source>
        <translation>ファイルの一部をランダムに読み取って比較（高速）</translation>
    </message>
    <message>
        <source>Read the entire file contents to improve accuracy</source>
        <translation>ファイル全体を読み取って比較（高精度）</translation>
    </message>
    <message>
        <source>Files with the same name and size</source>
        <translation>名前とサイズが同じファイル</translation>
    </message>
    <message>
        <source>Select duplicates for removal following preset rules below</source>
        <translation>以下のルールに従って削除する重複ファイルを選択</translation>
    </message>
    <message>
        <source>Select newest duplicates for removal</source>
        <translation>最新の重複ファイルを削除対象に選択</translation>
    </message>
    <message>
        <source>Select oldest duplicates for removal</source>
        <translation>最も古い重複ファイルを削除対象に選択</translation>
    </message>
    <message>
        <source>Select duplicates for removal by filename</source>
        <translation>ファイル名で削除する重複ファイルを選択</translation>
    </message>
    <message>
        <source>Select duplicates for removal from prioritized location</source>
        <translation>場所の優先度で削除する重複ファイルを選択</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>優先度</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>パス</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>The larger the value, the higher priority to delete. Double click to change the value and it&apos;s priority.</source>
        <translation>値が大きいほど削除の優先度が高くなります。ダブルクリックすると値と優先度を変更できます。</translation>
    </message>
    <message>
        <source>Scanning duplicate directories</source>
        <translation>重複フォルダーを検出</translation>
    </message>
</context>
<context>
    <name>SleepInhibitor</name>
    <message>
        <source>Scanning for duplicates</source>
        <translation>重複ファイルをスキャン中</translation>
    </message>
    <message>
        <source>Removing duplicates</source>
        <translation>重複ファイルを削除中</translation>
    </message>
</context>
<context>
    <name>SplitButton</name>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
</context>
<context>
    <name>SystemErrorText</name>
    <message>
        <source>the file or folder no longer exists</source>
        <translation>ファイルまたはフォルダーが存在しません</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>アクセスが拒否されました</translation>
    </message>
    <message>
        <source>the file or folder is in use</source>
        <translation>ファイルまたはフォルダーは使用中です</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>ファイルシステムは読み取り専用です</translation>
    </message>
    <message>
        <source>there is no space left on the disk</source>
        <translation>ディスクの空き容量がありません</translation>
    </message>
    <message>
        <source>your disk quota is used up</source>
        <translation>ディスククォータを使い切りました</translation>
    </message>
    <message>
        <source>it cannot move to another file system</source>
        <translation>別のファイルシステムへは移動できません</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>ファイルではなくフォルダーです</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>パスの一部がフォルダーではありません</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>フォルダーが空ではありません</translation>
    </message>
    <message>
        <source>something of that name is already there</source>
        <translation>同じ名前のものが既に存在します</translation>
    </message>
    <message>
        <source>the disk could not be read or written</source>
        <translation>ディスクの読み取りまたは書き込みができませんでした</translation>
    </message>
    <message>
        <source>it is a symbolic link, or its path holds too many links</source>
        <translation>シンボリックリンクであるか、パスに含まれるリンクが多すぎます</translation>
    </message>
    <message>
        <source>the name or the path is too long</source>
        <translation>名前またはパスが長すぎます</translation>
    </message>
    <message>
        <source>the system reported an unexpected error (%1)</source>
        <translation>システムが予期しないエラーを報告しました (%1)</translation>
    </message>
    <message>
        <source>the drive cannot hold a name like this one</source>
        <translation>このドライブにはこのような名前を付けられません</translation>
    </message>
    <message>
        <source>the drive is no longer connected</source>
        <translation>ドライブはもう接続されていません</translation>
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
        <translation>新規スキャン</translation>
    </message>
</context>
<context>
    <name>TCloudFolderDialog</name>
    <message>
        <source>Network Request Error</source>
        <translation>ネットワークエラー</translation>
    </message>
    <message>
        <source>The network request failed. Please log in again to re-authorize your account.</source>
        <translation>ネットワーク要求に失敗しました。もう一度ログインして、アカウントを再認証してください。</translation>
    </message>
    <message>
        <source>Not every folder in %1 could be listed: the cloud service sent an answer that could not be read. Folders may be missing here.</source>
        <translation>%1 のフォルダーをすべて一覧表示することはできませんでした。クラウドサービスから読み取れない応答が返されました。ここに表示されていないフォルダーがある可能性があります。</translation>
    </message>
</context>
<context>
    <name>TFileDeleter</name>
    <message>
        <source>The folder was kept in part: %1 changed after it was compared, and stays in it.</source>
        <translation>フォルダーは一部残されました: %1 は比較の後に変更されたため、フォルダー内に残ります。</translation>
    </message>
    <message>
        <source>The folder was kept in part: %1 was not compared before the deletion, and stays in it.</source>
        <translation>フォルダーは一部残されました: %1 は削除の前に比較されていないため、フォルダー内に残ります。</translation>
    </message>
    <message>
        <source>The folder was replaced after it was compared, and stays.</source>
        <translation>フォルダーは比較の後に置き換えられたため、残ります。</translation>
    </message>
    <message>
        <source>The file changed after it was compared, and stays.</source>
        <translation>ファイルは比較の後に変更されたため、残ります。</translation>
    </message>
    <message>
        <source>The folder was kept in part: another program is working on %1 or its copy, and it stays in it.</source>
        <translation>フォルダーは一部残されました: 別のプログラムが %1 またはそのコピーを処理しているため、フォルダー内に残ります。</translation>
    </message>
    <message>
        <source>Another running copy of the program put the file back under its name, and it stays.</source>
        <translation>実行中のこのプログラムの別のインスタンスがファイルを元の名前に戻したため、ファイルは残ります。</translation>
    </message>
</context>
<context>
    <name>TImageListView</name>
    <message>
        <source>Loading</source>
        <extracomment>Alone in a tile 48 pixels wide: keep it short.</extracomment>
        <translation>読み込み中</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>読み込み中...</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>サイズ:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>解像度:</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>パス:</translation>
    </message>
    <message>
        <source>Delete selected</source>
        <translation>選択項目を削除</translation>
    </message>
    <message>
        <source>Ignore this group</source>
        <translation>このグループを無視</translation>
    </message>
    <message>
        <source>Select by Filename</source>
        <translation>ファイル名で選択</translation>
    </message>
    <message>
        <source>Select by Priority</source>
        <translation>優先度で選択</translation>
    </message>
    <message>
        <source>Select Newest</source>
        <translation>最新のものを選択</translation>
    </message>
    <message>
        <source>Select Oldest</source>
        <translation>最も古いものを選択</translation>
    </message>
    <message>
        <source>Select high-quality</source>
        <translation>高画質を選択</translation>
    </message>
    <message>
        <source>Select low-quality</source>
        <translation>低画質を選択</translation>
    </message>
    <message>
        <source>Select high-resolution</source>
        <translation>高解像度を選択</translation>
    </message>
    <message>
        <source>Select low-resolution</source>
        <translation>低解像度を選択</translation>
    </message>
    <message>
        <source>Ignore this item</source>
        <translation>この項目を無視</translation>
    </message>
    <message>
        <source>Preview in Browser</source>
        <translation>ブラウザーでプレビュー</translation>
    </message>
    <message>
        <source>Delete this item</source>
        <translation>この項目を削除</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>ファイルマネージャーで表示</translation>
    </message>
</context>
<context>
    <name>TImageModel</name>
    <message>
        <source>Date Created:</source>
        <translation>作成日時:</translation>
    </message>
    <message>
        <source>Date Modified:</source>
        <translation>更新日時:</translation>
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
