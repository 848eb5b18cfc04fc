<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>QMEvents</name>
        <message>
            <source>The birthday list could not be saved because the disk is full.</source>
            <translation>Die Geburtstagsliste konnte nicht gesichert werden, weil der Datenträger voll ist.</translation>
        </message>
        <message>
            <source>The birthday list could not be saved because you don’t have permission to write there.</source>
            <translation>Die Geburtstagsliste konnte nicht gesichert werden, weil Sie dort nicht schreiben dürfen.</translation>
        </message>
        <message>
            <source>The birthday list could not be saved: %1</source>
            <translation>Die Geburtstagsliste konnte nicht gesichert werden: %1</translation>
        </message>
    </context>
</TS>
