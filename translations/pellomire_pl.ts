<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>Menu</name>
    <message>
        <source>Utilities</source>
        <translation>Narzędzia</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>ShutDown Computer</source>
        <translation>Zamknij komputer</translation>
    </message>
    <message>
        <source>Restart Computer</source>
        <translation>Uruchom ponownie komputer</translation>
    </message>
    <message>
        <source>Restart Linux</source>
        <translation>Uruchom ponownie Linuksa</translation>
    </message>
    <message>
        <source>CD-Rom</source>
        <translation>CD-ROM</translation>
    </message>
    <message>
        <source>Eject CD</source>
        <translation>Wysuń płytę CD</translation>
    </message>
    <message>
        <source>Insert CD</source>
        <translation>Włóż płytę CD</translation>
    </message>
    <message>
        <source>CD Information</source>
        <translation>Informacje o płycie CD</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>An error occurred.</source>
        <translation>Wystąpił błąd.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
