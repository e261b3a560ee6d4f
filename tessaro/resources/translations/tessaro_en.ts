<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>DeleteFailures</name>
    <message numerus="yes">
        <source>%n file(s) could not be deleted.</source>
        <translation>
            <numerusform>%n file could not be deleted.</numerusform>
            <numerusform>%n files could not be deleted.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>and %n more.</numerusform>
            <numerusform>and %n more.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) could not be deleted.</source>
        <translation>
            <numerusform>%n folder could not be deleted.</numerusform>
            <numerusform>%n folders could not be deleted.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) were deleted only in part.</source>
        <translation>
            <numerusform>%n folder was deleted only in part.</numerusform>
            <numerusform>%n folders were deleted only in part.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GLanguage</name>
    <message numerus="yes">
        <source>%n folder(s) added</source>
        <translation>
            <numerusform>%n folder added</numerusform>
            <numerusform>%n folders added</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LeftAsides</name>
    <message numerus="yes">
        <source>These files were on their way out when the program ended or their drive went away, and could not be put back under their names yet. Each is still there, under a hidden name; the program tries again at its next start and before the next deletion.</source>
        <translation>
            <numerusform>This file was on its way out when the program ended or its drive went away, and could not be put back under its name yet. It is still there, under a hidden name; the program tries again at its next start and before the next deletion.</numerusform>
            <numerusform>These files were on their way out when the program ended or their drive went away, and could not be put back under their names yet. Each is still there, under a hidden name; the program tries again at its next start and before the next deletion.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more files it names were not looked for.</source>
        <translation>
            <numerusform>%n more file it names was not looked for.</numerusform>
            <numerusform>%n more files it names were not looked for.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Abnormal Exit Detected During Last Deletion</source>
        <translation>Abnormal Exit Detected During Last Deletion</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) of the project were left out: they lie outside the scanned folders or in system folders.</source>
        <translation>
            <numerusform>%n item of the project was left out: it lies outside the scanned folders or in system folders.</numerusform>
            <numerusform>%n items of the project were left out: they lie outside the scanned folders or in system folders.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ResultForm</name>
    <message numerus="yes">
        <source>In %n group(s) every copy that can stay is selected: none is left, or only copies in the Trash, another user&apos;s, where another user may remove them or in a folder the system clears, which may go at any time. Are you sure you want to delete them?</source>
        <translation>
            <numerusform>In %n group every copy that can stay is selected: none is left, or only copies in the Trash, another user&apos;s, where another user may remove them or in a folder the system clears, which may go at any time. Are you sure you want to delete them?</numerusform>
            <numerusform>In %n groups every copy that can stay is selected: none is left, or only copies in the Trash, another user&apos;s, where another user may remove them or in a folder the system clears, which may go at any time. Are you sure you want to delete them?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>file(s) selected.</source>
        <translation>
            <numerusform>file selected.</numerusform>
            <numerusform>files selected.</numerusform>
        </translation>
    </message>
</context>
</TS>
