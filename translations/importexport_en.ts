<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>ImportExportCommands</name>
        <message>
            <source>Importing birthdays…</source>
            <translation>Importing birthdays…</translation>
        </message>
        <message>
            <source>Text files (*.txt)</source>
            <translation>Text files (*.txt)</translation>
        </message>
        <message>
            <source>All files (*)</source>
            <translation>All files (*)</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>Could not export birthdays. An unknown error occured.</source>
            <translation>Could not export birthdays. An unknown error occured.</translation>
        </message>
        <message>
            <source>The system reported: %1</source>
            <translation>The system reported: %1</translation>
        </message>
        <message>
            <source>The file doesn’t exist.</source>
            <translation>The file doesn’t exist.</translation>
        </message>
        <message>
            <source>You don’t have permission.</source>
            <translation>You don’t have permission.</translation>
        </message>
        <message>
            <source>The file is too large to be imported.</source>
            <translation>The file is too large to be imported.</translation>
        </message>
        <message>
            <source>The file could not be read.</source>
            <translation>The file could not be read.</translation>
        </message>
        <message>
            <source>Import successful</source>
            <translation>Import successful</translation>
        </message>
        <message numerus="yes">
            <source>%Ln birthdays were successfully imported.</source>
            <translation>
                <numerusform>%Ln birthday was successfully imported.</numerusform>
                <numerusform>%Ln birthdays were successfully imported.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>However, %Ln lines in the input file could not be interpreted.</source>
            <translation>
                <numerusform>However, %Ln line in the input file could not be interpreted.</numerusform>
                <numerusform>However, %Ln lines in the input file could not be interpreted.</numerusform>
            </translation>
        </message>
        <message>
            <source>Export Birthdays</source>
            <translation>Export Birthdays</translation>
        </message>
        <message>
            <source>Import Birthdays</source>
            <translation>Import Birthdays</translation>
        </message>
    </context>
    <context>
        <name>TextExporter</name>
        <message>
            <source>Export…</source>
            <translation>Export…</translation>
        </message>
        <message>
            <source>Export Birthdays</source>
            <translation>Export Birthdays</translation>
        </message>
        <message>
            <source>Exported birthdays.txt</source>
            <translation>Exported birthdays.txt</translation>
        </message>
        <message>
            <source>Text files (*.txt)</source>
            <translation>Text files (*.txt)</translation>
        </message>
    </context>
</TS>
