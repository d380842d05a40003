<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>Menu</name>
    <message>
        <source>Utilities</source>
        <translation>Utilità</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Arresta</translation>
    </message>
    <message>
        <source>ShutDown Computer</source>
        <translation>Arresta il computer</translation>
    </message>
    <message>
        <source>Restart Computer</source>
        <translation>Riavvia il computer</translation>
    </message>
    <message>
        <source>Restart Linux</source>
        <translation>Riavvia Linux</translation>
    </message>
    <message>
        <source>CD-Rom</source>
        <translation>CD-ROM</translation>
    </message>
    <message>
        <source>Eject CD</source>
        <translation>Espelli il CD</translation>
    </message>
    <message>
        <source>Insert CD</source>
        <translation>Inserisci il CD</translation>
    </message>
    <message>
        <source>CD Information</source>
        <translation>Informazioni sul CD</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>An error occurred.</source>
        <translation>Si è verificato un errore.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
