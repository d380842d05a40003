<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>Menu</name>
    <message>
        <source>Utilities</source>
        <translation>Utilidades</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Apagar</translation>
    </message>
    <message>
        <source>ShutDown Computer</source>
        <translation>Apagar el equipo</translation>
    </message>
    <message>
        <source>Restart Computer</source>
        <translation>Reiniciar el equipo</translation>
    </message>
    <message>
        <source>Restart Linux</source>
        <translation>Reiniciar Linux</translation>
    </message>
    <message>
        <source>CD-Rom</source>
        <translation>CD-ROM</translation>
    </message>
    <message>
        <source>Eject CD</source>
        <translation>Expulsar el CD</translation>
    </message>
    <message>
        <source>Insert CD</source>
        <translation>Insertar el CD</translation>
    </message>
    <message>
        <source>CD Information</source>
        <translation>Información del CD</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>An error occurred.</source>
        <translation>Se ha producido un error.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
</TS>
