<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Menu</name>
    <message>
        <source>Utilities</source>
        <translation>Utilitaires</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>ShutDown Computer</source>
        <translation>Arrêter l’ordinateur</translation>
    </message>
    <message>
        <source>Restart Computer</source>
        <translation>Redémarrer l’ordinateur</translation>
    </message>
    <message>
        <source>Restart Linux</source>
        <translation>Redémarrer Linux</translation>
    </message>
    <message>
        <source>CD-Rom</source>
        <translation>CD-ROM</translation>
    </message>
    <message>
        <source>Eject CD</source>
        <translation>Éjecter le CD</translation>
    </message>
    <message>
        <source>Insert CD</source>
        <translation>Insérer le CD</translation>
    </message>
    <message>
        <source>CD Information</source>
        <translation>Informations sur le CD</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>An error occurred.</source>
        <translation>Une erreur s’est produite.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
