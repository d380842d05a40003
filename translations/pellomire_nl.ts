<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="en">
<context>
    <name>Menu</name>
    <message>
        <source>Utilities</source>
        <translation>Hulpprogramma’s</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <source>ShutDown Computer</source>
        <translation>Computer afsluiten</translation>
    </message>
    <message>
        <source>Restart Computer</source>
        <translation>Computer opnieuw opstarten</translation>
    </message>
    <message>
        <source>Restart Linux</source>
        <translation>Linux opnieuw opstarten</translation>
    </message>
    <message>
        <source>CD-Rom</source>
        <translation>Cd-rom</translation>
    </message>
    <message>
        <source>Eject CD</source>
        <translation>Cd uitwerpen</translation>
    </message>
    <message>
        <source>Insert CD</source>
        <translation>Cd plaatsen</translation>
    </message>
    <message>
        <source>CD Information</source>
        <translation>Cd-informatie</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>An error occurred.</source>
        <translation>Er is een fout opgetreden.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
