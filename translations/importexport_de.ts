<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>ImportExportCommands</name>
        <message>
            <source>Importing birthdays…</source>
            <translation>Geburtstage werden importiert …</translation>
        </message>
        <message>
            <source>Text files (*.txt)</source>
            <translation>Textdateien (*.txt)</translation>
        </message>
        <message>
            <source>All files (*)</source>
            <translation>Alle Dateien (*)</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Fehler</translation>
        </message>
        <message>
            <source>Could not export birthdays. An unknown error occured.</source>
            <translation>Die Geburtstage konnten nicht exportiert werden. Ein unbekannter Fehler ist aufgetreten.</translation>
        </message>
        <message>
            <source>The system reported: %1</source>
            <translation>Das System meldete: %1</translation>
        </message>
        <message>
            <source>The file doesn’t exist.</source>
            <translation>Die Datei existiert nicht.</translation>
        </message>
        <message>
            <source>You don’t have permission.</source>
            <translation>Sie haben nicht die nötigen Zugriffsrechte.</translation>
        </message>
        <message>
            <source>The file is too large to be imported.</source>
            <translation>Die Datei ist zu groß, um importiert zu werden.</translation>
        </message>
        <message>
            <source>The file could not be read.</source>
            <translation>Die Datei konnte nicht gelesen werden.</translation>
        </message>
        <message>
            <source>Import successful</source>
            <translation>Import erfolgreich</translation>
        </message>
        <message numerus="yes">
            <source>%Ln birthdays were successfully imported.</source>
            <translation>
                <numerusform>%Ln Geburtstag wurde erfolgreich importiert.</numerusform>
                <numerusform>%Ln Geburtstage wurden erfolgreich importiert.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>However, %Ln lines in the input file could not be interpreted.</source>
            <translation>
                <numerusform>Allerdings konnte %Ln Zeile der Eingabedatei nicht interpretiert werden.</numerusform>
                <numerusform>Allerdings konnten %Ln Zeilen der Eingabedatei nicht interpretiert werden.</numerusform>
            </translation>
        </message>
        <message>
            <source>Export Birthdays</source>
            <translation>Geburtstage exportieren</translation>
        </message>
        <message>
            <source>Import Birthdays</source>
            <translation>Geburtstage importieren</translation>
        </message>
    </context>
    <context>
        <name>TextExporter</name>
        <message>
            <source>Export…</source>
            <translation>Exportieren …</translation>
        </message>
        <message>
            <source>Export Birthdays</source>
            <translation>Geburtstage exportieren</translation>
        </message>
        <message>
            <source>Exported birthdays.txt</source>
            <translation>Exportierte Geburtstage.txt</translation>
        </message>
        <message>
            <source>Text files (*.txt)</source>
            <translation>Textdateien (*.txt)</translation>
        </message>
    </context>
</TS>
