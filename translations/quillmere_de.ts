<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Birthday</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>QMEvents</name>
    <message>
        <source>List of birthdays not saved</source>
        <translation>Liste der Geburtstage nicht gesichert</translation>
    </message>
    <message>
        <source>Should the current list of birthdays be saved?</source>
        <translation>Soll die aktuelle Liste der Geburtstage gesichert werden?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Don't Save</source>
        <translation>Nicht sichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>File could not be saved</source>
        <translation>Datei konnte nicht gesichert werden</translation>
    </message>
    <message>
        <source>An unknown error occured. The birthday list could not be saved.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten. Die Geburtstagsliste konnte nicht gesichert werden.</translation>
    </message>
    <message>
        <source>Unreadable birthday list file kept</source>
        <translation>Unlesbare Geburtstagsliste aufbewahrt</translation>
    </message>
    <message>
        <source>The birthday list file “%1” could not be read. Before the current list of birthdays is saved in its place, the unreadable file has been kept unchanged as “%2”.</source>
        <translation>Die Geburtstagsliste „%1“ konnte nicht gelesen werden. Bevor die aktuelle Liste der Geburtstage an ihrer Stelle gesichert wird, wurde die unlesbare Datei unverändert als „%2“ aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>QMError</name>
    <message>
        <source>The operation couldn’t be completed. (%1 error %2.)</source>
        <translation>Der Vorgang konnte nicht abgeschlossen werden. (%1 Fehler %2.)</translation>
    </message>
    <message>
        <source>The data couldn’t be read because it isn’t in the correct format.</source>
        <translation>Die Daten konnten nicht gelesen werden, da sie nicht das richtige Format haben.</translation>
    </message>
</context>
<context>
    <name>FileReading</name>
    <message>
        <source>The file “%1” couldn’t be opened because there is no such file.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie nicht existiert.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because you don’t have permission to view it.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, da Sie nicht die Berechtigung haben, sie anzuzeigen.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened: %2.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it is a folder.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie ein Ordner ist.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it is a named pipe, not a regular file.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie eine benannte Pipe und keine gewöhnliche Datei ist.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it is a device, not a regular file.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie ein Gerät und keine gewöhnliche Datei ist.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it is not a regular file.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie keine gewöhnliche Datei ist.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened because it is larger than %2 MB.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie größer als %2 MB ist.</translation>
    </message>
</context>
<context>
    <name>BirthdayListLocation</name>
    <message>
        <source>The file “%1” couldn’t be opened because there is no such file.</source>
        <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie nicht existiert.</translation>
    </message>
    <message>
        <source>The list of birthdays has no file.</source>
        <translation>Die Liste der Geburtstage hat keine Datei.</translation>
    </message>
    <message>
        <source>The location of the birthday list file couldn’t be read.</source>
        <translation>Der Ort der Geburtstagsliste konnte nicht gelesen werden.</translation>
    </message>
</context>
</TS>
