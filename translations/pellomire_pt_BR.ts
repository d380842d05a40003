<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>Menu</name>
    <message>
        <source>Utilities</source>
        <translation>Utilitários</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Desligar</translation>
    </message>
    <message>
        <source>ShutDown Computer</source>
        <translation>Desligar o computador</translation>
    </message>
    <message>
        <source>Restart Computer</source>
        <translation>Reiniciar o computador</translation>
    </message>
    <message>
        <source>Restart Linux</source>
        <translation>Reiniciar o Linux</translation>
    </message>
    <message>
        <source>CD-Rom</source>
        <translation>CD-ROM</translation>
    </message>
    <message>
        <source>Eject CD</source>
        <translation>Ejetar o CD</translation>
    </message>
    <message>
        <source>Insert CD</source>
        <translation>Inserir o CD</translation>
    </message>
    <message>
        <source>CD Information</source>
        <translation>Informações do CD</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>An error occurred.</source>
        <translation>Ocorreu um erro.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
