<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Unerwartetes Beenden beim letzten Löschen erkannt</translation>
    </message>
</context>
</TS>
