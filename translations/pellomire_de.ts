<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Menu</name>
    <message>
        <source>Utilities</source>
        <translation>Dienstprogramme</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Herunterfahren</translation>
    </message>
    <message>
        <source>ShutDown Computer</source>
        <translation>Computer herunterfahren</translation>
    </message>
    <message>
        <source>Restart Computer</source>
        <translation>Computer neu starten</translation>
    </message>
    <message>
        <source>Restart Linux</source>
        <translation>Linux neu starten</translation>
    </message>
    <message>
        <source>CD-Rom</source>
        <translation>CD-ROM</translation>
    </message>
    <message>
        <source>Eject CD</source>
        <translation>CD auswerfen</translation>
    </message>
    <message>
        <source>Insert CD</source>
        <translation>CD einlegen</translation>
    </message>
    <message>
        <source>CD Information</source>
        <translation>CD-Informationen</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>An error occurred.</source>
        <translation>Ein Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
