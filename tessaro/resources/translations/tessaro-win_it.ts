<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Chiusura anomala rilevata durante l'ultima eliminazione</translation>
    </message>
</context>
</TS>
