<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>FileReading</name>
        <message>
            <source>“%1” could not be read: a part of its path is a file, not a folder.</source>
            <translation>„%1“ konnte nicht gelesen werden: Ein Teil seines Pfades ist eine Datei, kein Ordner.</translation>
        </message>
    </context>
    <context>
        <name>QMEvents</name>
        <message>
            <source>“%1” is empty.</source>
            <translation>„%1“ ist leer.</translation>
        </message>
        <message>
            <source>“%1” was written by a newer version of Quillmere.</source>
            <translation>„%1“ wurde von einer neueren Version von Quillmere geschrieben.</translation>
        </message>
        <message>
            <source>“%1” is not a birthday list (damaged, or another kind of file).</source>
            <translation>„%1“ ist keine Geburtstagsliste (beschädigt oder eine andere Art von Datei).</translation>
        </message>
    </context>
    <context>
        <name>PrintCommand</name>
        <message>
            <source>the birthday list '%1' was not found; using '%2'</source>
            <translation>die Geburtstagsliste „%1“ wurde nicht gefunden; verwendet wird „%2“</translation>
        </message>
        <message>
            <source>the settings file '%1' %2; using the defaults</source>
            <translation>die Einstellungsdatei „%1“ %2; es gelten die Voreinstellungen</translation>
        </message>
    </context>
    <context>
        <name>SettingsStore</name>
        <message>
            <source>could not be read: permission denied</source>
            <translation>konnte nicht gelesen werden: Zugriff verweigert</translation>
        </message>
        <message>
            <source>could not be read: %1</source>
            <translation>konnte nicht gelesen werden: %1</translation>
        </message>
        <message>
            <source>is a folder, not a file</source>
            <translation>ist ein Ordner, keine Datei</translation>
        </message>
        <message>
            <source>is not a regular file</source>
            <translation>ist keine gewöhnliche Datei</translation>
        </message>
        <message>
            <source>is not a settings file (damaged, or another kind of file)</source>
            <translation>ist keine Einstellungsdatei (beschädigt oder eine andere Art von Datei)</translation>
        </message>
    </context>
    <context>
        <name>VCardSources</name>
        <message>
            <source>could not be listed: %1</source>
            <translation>konnte nicht aufgelistet werden: %1</translation>
        </message>
        <message>
            <source>a part of the path is a file, not a folder</source>
            <translation>ein Teil des Pfades ist eine Datei, kein Ordner</translation>
        </message>
        <message>
            <source>is a link to something that does not exist</source>
            <translation>ist eine Verknüpfung auf etwas, das nicht existiert</translation>
        </message>
        <message>
            <source>could not be opened: %1</source>
            <translation>konnte nicht geöffnet werden: %1</translation>
        </message>
        <message>
            <source>is neither a folder nor a vCard file</source>
            <translation>ist weder ein Ordner noch eine vCard-Datei</translation>
        </message>
    </context>
    <context>
        <name>main</name>
        <message>
            <source>--date goes with --print or --ics.</source>
            <translation>--date gehört zu --print oder --ics.</translation>
        </message>
    </context>
</TS>
