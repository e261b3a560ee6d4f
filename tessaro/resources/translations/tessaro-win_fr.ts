<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Fermeture anormale détectée lors de la dernière suppression</translation>
    </message>
</context>
</TS>
