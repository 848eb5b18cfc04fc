<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>AddressBookLocations</name>
        <message>
            <source>Add Folder…</source>
            <translation>Ordner hinzufügen …</translation>
        </message>
        <message>
            <source>Add File…</source>
            <translation>Datei hinzufügen …</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Entfernen</translation>
        </message>
        <message>
            <source>Address book locations</source>
            <translation>Orte des Adressbuchs</translation>
        </message>
        <message>
            <source>Add address book folder</source>
            <translation>Ordner zum Adressbuch hinzufügen</translation>
        </message>
        <message>
            <source>Add address book file</source>
            <translation>Datei zum Adressbuch hinzufügen</translation>
        </message>
        <message>
            <source>Remove address book location</source>
            <translation>Ort aus dem Adressbuch entfernen</translation>
        </message>
        <message>
            <source>Add Address Book Folder</source>
            <translation>Ordner zum Adressbuch hinzufügen</translation>
        </message>
        <message>
            <source>Add Address Book File</source>
            <translation>Datei zum Adressbuch hinzufügen</translation>
        </message>
        <message>
            <source>vCard files (*.vcf *.vcard)</source>
            <translation>vCard-Dateien (*.vcf *.vcard)</translation>
        </message>
        <message>
            <source>Could not be read: %1</source>
            <translation>Konnte nicht gelesen werden: %1</translation>
        </message>
    </context>
    <context>
        <name>AnnounceColumnsModel</name>
        <message>
            <source>Picture</source>
            <translation>Bild</translation>
        </message>
        <message>
            <source>Drag to move the column</source>
            <translation>Ziehen, um die Spalte zu verschieben</translation>
        </message>
    </context>
    <context>
        <name>AnnouncePreview</name>
        <message>
            <source>Preview of an announcement row</source>
            <translation>Vorschau einer Zeile der Ankündigung</translation>
        </message>
    </context>
    <context>
        <name>Autostart</name>
        <message>
            <source>The folder could not be made.</source>
            <translation>Der Ordner konnte nicht angelegt werden.</translation>
        </message>
    </context>
    <context>
        <name>ColumnEditor</name>
        <message>
            <source>Column template</source>
            <translation>Spaltenvorlage</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Hinzufügen</translation>
        </message>
        <message>
            <source>Add Image</source>
            <translation>Bild hinzufügen</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Entfernen</translation>
        </message>
        <message>
            <source>Insert Text Block</source>
            <translation>Textbaustein einfügen</translation>
        </message>
        <message>
            <source>Announcement columns</source>
            <translation>Spalten der Ankündigung</translation>
        </message>
        <message>
            <source>Add text column</source>
            <translation>Textspalte hinzufügen</translation>
        </message>
        <message>
            <source>Add image column</source>
            <translation>Bildspalte hinzufügen</translation>
        </message>
        <message>
            <source>Remove selected columns</source>
            <translation>Ausgewählte Spalten entfernen</translation>
        </message>
        <message>
            <source>Insert text block</source>
            <translation>Textbaustein einfügen</translation>
        </message>
        <message>
            <source>Cannot delete all columns</source>
            <translation>Es können nicht alle Spalten gelöscht werden</translation>
        </message>
        <message>
            <source>At least one column must remain.</source>
            <translation>Mindestens eine Spalte muss bleiben.</translation>
        </message>
    </context>
    <context>
        <name>PreferencesController</name>
        <message>
            <source>Preferences</source>
            <translation>Einstellungen</translation>
        </message>
        <message>
            <source>Primary screen</source>
            <translation>Hauptbildschirm</translation>
        </message>
        <message>
            <source>Screen %1</source>
            <translation>Bildschirm %1</translation>
        </message>
        <message>
            <source>Screen %1 (not connected)</source>
            <translation>Bildschirm %1 (nicht angeschlossen)</translation>
        </message>
        <message>
            <source>Fonts</source>
            <translation>Schriften</translation>
        </message>
        <message>
            <source>Start at login could not be changed: %1</source>
            <translation>„Beim Anmelden starten“ konnte nicht geändert werden: %1</translation>
        </message>
        <message>
            <source>Announcement</source>
            <translation>Ankündigung</translation>
        </message>
        <message>
            <source>Days ahead</source>
            <translation>Tage im Voraus</translation>
        </message>
        <message>
            <source> days</source>
            <translation> Tage</translation>
        </message>
        <message>
            <source>Announce events up to</source>
            <translation>Ereignisse ankündigen bis zu</translation>
        </message>
        <message>
            <source>Top left</source>
            <translation>Oben links</translation>
        </message>
        <message>
            <source>Top right</source>
            <translation>Oben rechts</translation>
        </message>
        <message>
            <source>Bottom left</source>
            <translation>Unten links</translation>
        </message>
        <message>
            <source>Bottom right</source>
            <translation>Unten rechts</translation>
        </message>
        <message>
            <source>Corner</source>
            <translation>Ecke</translation>
        </message>
        <message>
            <source>Screen</source>
            <translation>Bildschirm</translation>
        </message>
        <message>
            <source>Announce the events missed since the last check</source>
            <translation>Seit der letzten Prüfung verpasste Ereignisse ankündigen</translation>
        </message>
        <message>
            <source>Columns (double-click a column to edit it, drag its header to move it):</source>
            <translation>Spalten (zum Bearbeiten doppelklicken, zum Verschieben am Kopf ziehen):</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>Vorschau</translation>
        </message>
        <message>
            <source>Window</source>
            <translation>Fenster</translation>
        </message>
        <message>
            <source>Show the announcement when there is something new</source>
            <translation>Ankündigung zeigen, wenn es etwas Neues gibt</translation>
        </message>
        <message>
            <source>Don't show it when nothing is due</source>
            <translation>Nicht zeigen, wenn nichts ansteht</translation>
        </message>
        <message>
            <source>Closing it quits Quillmere</source>
            <translation>Schließen beendet Quillmere</translation>
        </message>
        <message>
            <source>Ask for attention when announcing</source>
            <translation>Beim Ankündigen auf sich aufmerksam machen</translation>
        </message>
        <message>
            <source>Play a sound when announcing</source>
            <translation>Beim Ankündigen einen Ton abspielen</translation>
        </message>
        <message>
            <source>Mark the tray icon while an event is today</source>
            <translation>Symbol im Infobereich markieren, solange ein Ereignis heute ist</translation>
        </message>
        <message>
            <source>Layering:</source>
            <translation>Anordnung:</translation>
        </message>
        <message>
            <source>Ordinary window</source>
            <translation>Gewöhnliches Fenster</translation>
        </message>
        <message>
            <source>Above other windows</source>
            <translation>Über anderen Fenstern</translation>
        </message>
        <message>
            <source>Hidden while Quillmere is not active</source>
            <translation>Ausgeblendet, solange Quillmere nicht aktiv ist</translation>
        </message>
        <message>
            <source>Extra row height:</source>
            <translation>Zusätzliche Zeilenhöhe:</translation>
        </message>
        <message>
            <source>Extra row height</source>
            <translation>Zusätzliche Zeilenhöhe</translation>
        </message>
        <message>
            <source>Style</source>
            <translation>Stil</translation>
        </message>
        <message>
            <source>Standard</source>
            <translation>Standard</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>Heute</translation>
        </message>
        <message>
            <source>Locked</source>
            <translation>Fixiert</translation>
        </message>
        <message>
            <source>Missed</source>
            <translation>Verpasst</translation>
        </message>
        <message>
            <source>%1 colour</source>
            <translation>Farbe für %1</translation>
        </message>
        <message>
            <source>%1 font</source>
            <translation>Schrift für %1</translation>
        </message>
        <message>
            <source>Font…</source>
            <translation>Schrift …</translation>
        </message>
        <message>
            <source>Choose the %1 font</source>
            <translation>Schrift für %1 wählen</translation>
        </message>
        <message>
            <source>Background</source>
            <translation>Hintergrund</translation>
        </message>
        <message>
            <source>Background colour</source>
            <translation>Hintergrundfarbe</translation>
        </message>
        <message>
            <source>Dates</source>
            <translation>Daten</translation>
        </message>
        <message>
            <source>In common years, 29 February falls on 28 February (else on 1 March)</source>
            <translation>In Gemeinjahren fällt der 29. Februar auf den 28. Februar (sonst auf den 1. März)</translation>
        </message>
        <message>
            <source>Show nicknames instead of names</source>
            <translation>Spitznamen statt Namen zeigen</translation>
        </message>
        <message>
            <source>Address book</source>
            <translation>Adressbuch</translation>
        </message>
        <message>
            <source>Leave out the address book</source>
            <translation>Adressbuch nicht verwenden</translation>
        </message>
        <message>
            <source>vCard folders and files:</source>
            <translation>vCard-Ordner und -Dateien:</translation>
        </message>
        <message>
            <source>Command to edit a person:</source>
            <translation>Befehl zum Bearbeiten einer Person:</translation>
        </message>
        <message>
            <source>Command to edit a person</source>
            <translation>Befehl zum Bearbeiten einer Person</translation>
        </message>
        <message>
            <source>x-terminal-emulator -e khard edit {uid}</source>
            <translation>x-terminal-emulator -e khard edit {uid}</translation>
        </message>
        <message>
            <source>{uid} stands for the person's identifier, {file} for the file of the card. The command is run without a shell.</source>
            <translation>{uid} steht für die Kennung der Person, {file} für die Datei der Karte. Der Befehl wird ohne Shell ausgeführt.</translation>
        </message>
        <message>
            <source>General</source>
            <translation>Allgemein</translation>
        </message>
        <message>
            <source>Start at login</source>
            <translation>Beim Anmelden starten</translation>
        </message>
        <message>
            <source>Check for updates automatically</source>
            <translation>Automatisch nach Aktualisierungen suchen</translation>
        </message>
        <message>
            <source>Problem</source>
            <translation>Problem</translation>
        </message>
        <message>
            <source>Sections</source>
            <translation>Bereiche</translation>
        </message>
        <message>
            <source>Address Book</source>
            <translation>Adressbuch</translation>
        </message>
    </context>
    <context>
        <name>QMColorWell</name>
        <message>
            <source>Colors</source>
            <translation>Farben</translation>
        </message>
        <message>
            <source>%1, opacity %2%</source>
            <translation>%1, Deckkraft %2 %</translation>
        </message>
    </context>
</TS>
