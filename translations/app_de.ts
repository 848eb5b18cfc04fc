<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>DesktopWindows</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Hauptmenü</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Sort By</source>
        <translation>&amp;Sortieren nach</translation>
    </message>
    <message>
        <source>Sort By</source>
        <translation>Sortieren nach</translation>
    </message>
</context>
<context>
    <name>MainController</name>
    <message>
        <source>The settings could not be read</source>
        <translation>Die Einstellungen konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>The settings file “%1” %2. Quillmere uses its default settings for now. The file is left as it is until you change a setting; then it is kept beside the new one.</source>
        <translation>Die Einstellungsdatei „%1“: %2. Quillmere verwendet vorerst die Standardeinstellungen. Die Datei bleibt unverändert, bis Sie eine Einstellung ändern; dann wird sie neben der neuen aufbewahrt.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Öffnen …</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Save Copy As…</source>
        <translation>Kopie sichern unter …</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importieren …</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>New Birthday</source>
        <translation>Neuer Geburtstag</translation>
    </message>
    <message>
        <source>Birthdays</source>
        <translation>Geburtstage</translation>
    </message>
    <message>
        <source>All Birthdays</source>
        <translation>Alle Geburtstage</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Acknowledgments</source>
        <translation>Danksagungen</translation>
    </message>
    <message>
        <source>List of birthdays could not be saved</source>
        <translation>Die Geburtstagsliste konnte nicht gesichert werden</translation>
    </message>
    <message>
        <source>Maybe the file is locked or the volume it is stored on is write-protected. If you quit now all changes will be lost.</source>
        <translation>Vielleicht ist die Datei geschützt oder das Laufwerk, auf dem sie liegt, schreibgeschützt. Wenn Sie jetzt beenden, gehen alle Änderungen verloren.</translation>
    </message>
    <message>
        <source>Save to new location</source>
        <translation>An neuem Ort sichern</translation>
    </message>
    <message>
        <source>Quit anyway</source>
        <translation>Trotzdem beenden</translation>
    </message>
    <message>
        <source>Don&apos;t Quit</source>
        <translation>Nicht beenden</translation>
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
        <source>Birthday List File Needs Update</source>
        <translation>Geburtstagsliste muss aktualisiert werden</translation>
    </message>
    <message>
        <source>The birthday list file format has changed in this version of Quillmere. Your current birthday list file will be automatically updated to the new format now.

Please do not run older versions of Quillmere anymore, because they would permanently delete the contents of your birthday list file.

Do you want to make a backup copy of your current birthday list file before continuing?</source>
        <translation>Das Format der Geburtstagsliste hat sich in dieser Version von Quillmere geändert. Ihre aktuelle Geburtstagsliste wird jetzt automatisch in das neue Format umgewandelt.

Bitte verwenden Sie keine älteren Versionen von Quillmere mehr, denn sie würden den Inhalt Ihrer Geburtstagsliste unwiderruflich löschen.

Möchten Sie vorher eine Sicherungskopie Ihrer aktuellen Geburtstagsliste anlegen?</translation>
    </message>
    <message>
        <source>Make Backup Copy and Continue</source>
        <translation>Sicherungskopie anlegen und fortfahren</translation>
    </message>
    <message>
        <source>Continue Without Backup</source>
        <translation>Ohne Sicherungskopie fortfahren</translation>
    </message>
    <message>
        <source>Could Not Make Backup Copy</source>
        <translation>Sicherungskopie konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>There was an error while trying to make a backup copy of your birthday list file. Do you want to quit Quillmere now in order to manually make a backup?

If you continue, your birthday list file will be updated without making a backup.</source>
        <translation>Beim Anlegen einer Sicherungskopie Ihrer Geburtstagsliste ist ein Fehler aufgetreten. Möchten Sie Quillmere jetzt beenden, um selbst eine Sicherungskopie anzulegen?

Wenn Sie fortfahren, wird Ihre Geburtstagsliste ohne Sicherungskopie umgewandelt.</translation>
    </message>
    <message>
        <source>Quit and Show Birthday List File in the File Manager</source>
        <translation>Beenden und Geburtstagsliste im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Birthday lists (%1)</source>
        <translation>Geburtstagslisten (%1)</translation>
    </message>
    <message>
        <source>Quillmere.birthdays</source>
        <translation>Quillmere.birthdays</translation>
    </message>
    <message>
        <source>Importing birthdays…</source>
        <translation>Geburtstage werden importiert …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Import progress</source>
        <translation>Fortschritt des Imports</translation>
    </message>
    <message>
        <source>Open Birthday List</source>
        <translation>Geburtstagsliste öffnen</translation>
    </message>
    <message>
        <source>Save a Copy of the Birthday List</source>
        <translation>Kopie der Geburtstagsliste sichern</translation>
    </message>
    <message>
        <source>Birthdays kept from the last time</source>
        <translation>Geburtstage vom letzten Mal aufbewahrt</translation>
    </message>
    <message>
        <source>When Quillmere last ended, the list of birthdays could not be saved; its birthdays were kept in “%1”. Open that list to save them where you want them.</source>
        <translation>Als Quillmere zuletzt beendet wurde, konnte die Liste der Geburtstage nicht gesichert werden; ihre Geburtstage wurden in „%1“ aufbewahrt. Öffnen Sie diese Liste, um sie dort zu sichern, wo Sie sie haben möchten.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Read every card file, without the index of the address book (with --print). Otherwise --print keeps that index in the cache folder ($XDG_CACHE_HOME/Quillmere), the only file it writes.</source>
        <translation>Jede vCard-Datei lesen, ohne den Index des Adressbuchs (mit --print). Sonst legt --print diesen Index im Cache-Ordner ab ($XDG_CACHE_HOME/Quillmere), die einzige Datei, die es schreibt.</translation>
    </message>
    <message>
        <source>--no-cache goes with --print.</source>
        <translation>--no-cache gehört zu --print.</translation>
    </message>
</context>
<context>
    <name>DesktopApplication</name>
    <message>
        <source>Quillmere cannot start: %1</source>
        <translation>Quillmere kann nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>Quillmere cannot start</source>
        <translation>Quillmere kann nicht gestartet werden</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>a symbolic link</source>
        <translation>eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a file</source>
        <translation>eine Datei</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>a special file</source>
        <translation>eine Spezialdatei</translation>
    </message>
    <message>
        <source>'%1' cannot be examined: %2</source>
        <translation>„%1“ kann nicht geprüft werden: %2</translation>
    </message>
    <message>
        <source>'%1' is %2, not %3 of Quillmere; remove it and start again</source>
        <translation>„%1“ ist %2, nicht %3 von Quillmere; entfernen Sie es und starten Sie erneut</translation>
    </message>
    <message>
        <source>'%1' belongs to another user (uid %2); remove it and start again</source>
        <translation>„%1“ gehört einem anderen Benutzer (UID %2); entfernen Sie es und starten Sie erneut</translation>
    </message>
    <message>
        <source>'%1' cannot be used as the lock: %2</source>
        <translation>„%1“ kann nicht als Sperre verwendet werden: %2</translation>
    </message>
    <message>
        <source>not a file of ours</source>
        <translation>keine Datei von Quillmere</translation>
    </message>
    <message>
        <source>'%1' cannot be locked: %2</source>
        <translation>„%1“ kann nicht fixiert werden: %2</translation>
    </message>
    <message>
        <source>'%1' is not a folder that only this user can change</source>
        <translation>„%1“ ist kein Ordner, den nur dieser Benutzer ändern kann</translation>
    </message>
    <message>
        <source>the program listening at '%1' does not answer; end it and start again</source>
        <translation>das Programm, das an „%1“ lauscht, antwortet nicht; beenden Sie es und starten Sie erneut</translation>
    </message>
    <message>
        <source>the running Quillmere (process %1) did not answer at '%2' within %3 seconds</source>
        <translation>das laufende Quillmere (Prozess %1) hat an „%2“ nicht innerhalb von %3 Sekunden geantwortet</translation>
    </message>
    <message>
        <source>the program listening at '%1' runs as another user (uid %2); nothing was sent to it</source>
        <translation>das Programm, das an „%1“ lauscht, läuft als anderer Benutzer (UID %2); es wurde ihm nichts gesendet</translation>
    </message>
</context>
</TS>
