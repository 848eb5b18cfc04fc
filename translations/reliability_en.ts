<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>QMEvents</name>
        <message>
            <source>The birthday list could not be saved because the disk is full.</source>
            <translation>The birthday list could not be saved because the disk is full.</translation>
        </message>
        <message>
            <source>The birthday list could not be saved because you don’t have permission to write there.</source>
            <translation>The birthday list could not be saved because you don’t have permission to write there.</translation>
        </message>
        <message>
            <source>The birthday list could not be saved: %1</source>
            <translation>The birthday list could not be saved: %1</translation>
        </message>
    </context>
</TS>
