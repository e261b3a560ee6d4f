<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Cierre anómalo detectado durante la última eliminación</translation>
    </message>
</context>
</TS>
