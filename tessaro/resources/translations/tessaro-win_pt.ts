<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Encerramento anormal detetado durante a última eliminação</translation>
    </message>
</context>
</TS>
