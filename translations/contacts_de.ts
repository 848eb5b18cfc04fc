<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>AllBirthdaysEmptyState</name>
        <message>
            <source>could not be read</source>
            <translation>konnte nicht gelesen werden</translation>
        </message>
        <message>
            <source>no people</source>
            <translation>keine Personen</translation>
        </message>
        <message numerus="yes">
            <source>%n people, none with a birthday or another date</source>
            <translation>
                <numerusform>%n Person, ohne Geburtstag oder anderes Datum</numerusform>
                <numerusform>%n Personen, keine mit Geburtstag oder anderem Datum</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 %2: %3</source>
            <translation>%1 %2: %3</translation>
        </message>
        <message>
            <source>No address book was found on this computer.</source>
            <translation>Auf diesem Computer wurde kein Adressbuch gefunden.</translation>
        </message>
        <message>
            <source>Birthdays are read from:</source>
            <translation>Geburtstage werden gelesen aus:</translation>
        </message>
        <message>
            <source>No birthdays yet</source>
            <translation>Noch keine Geburtstage</translation>
        </message>
        <message>
            <source>Add a Birthday</source>
            <translation>Geburtstag hinzufügen</translation>
        </message>
        <message>
            <source>Choose Address Books…</source>
            <translation>Adressbücher wählen …</translation>
        </message>
        <message>
            <source>Import a Text File…</source>
            <translation>Textdatei importieren …</translation>
        </message>
        <message>
            <source>Where birthdays are read from</source>
            <translation>Woher Geburtstage gelesen werden</translation>
        </message>
    </context>
    <context>
        <name>AllBirthdaysController</name>
        <message>
            <source>No events</source>
            <translation>Keine Ereignisse</translation>
        </message>
        <message>
            <source>Number of events: %1
Average person age: no birth year known</source>
            <translation>Anzahl der Ereignisse: %1
Durchschnittsalter: kein Geburtsjahr bekannt</translation>
        </message>
        <message>
            <source>The date of %1 cannot be changed here</source>
            <translation>Das Datum von %1 kann hier nicht geändert werden</translation>
        </message>
    </context>
    <context>
        <name>Locations</name>
        <message>
            <source>vCard folder</source>
            <translation>vCard-Ordner</translation>
        </message>
        <message>
            <source>vCard file</source>
            <translation>vCard-Datei</translation>
        </message>
        <message>
            <source>Thunderbird</source>
            <translation>Thunderbird</translation>
        </message>
        <message>
            <source>GNOME</source>
            <translation>GNOME</translation>
        </message>
    </context>
    <context>
        <name>ContactDiscovery</name>
        <message>
            <source>Personal Address Book</source>
            <translation>Persönliches Adressbuch</translation>
        </message>
        <message>
            <source>Personal Contacts</source>
            <translation>Persönliche Kontakte</translation>
        </message>
    </context>
    <context>
        <name>ThunderbirdAddressBook</name>
        <message>
            <source>This date comes from Thunderbird's address book &quot;%1&quot;, which Quillmere only reads. Change it in Thunderbird's address book; Quillmere shows the change as soon as Thunderbird has saved it.</source>
            <translation>Dieses Datum stammt aus Thunderbirds Adressbuch „%1“, das Quillmere nur liest. Ändern Sie es in Thunderbirds Adressbuch; Quillmere zeigt die Änderung, sobald Thunderbird sie gespeichert hat.</translation>
        </message>
    </context>
    <context>
        <name>VCardAddressBook</name>
        <message>
            <source>This date is in the card file &quot;%1&quot;, which Quillmere cannot change (%2). Change it in the program that keeps this address book, or make the file writable.</source>
            <translation>Dieses Datum steht in der Kartendatei „%1“, die Quillmere nicht ändern kann (%2). Ändern Sie es in dem Programm, das dieses Adressbuch führt, oder machen Sie die Datei beschreibbar.</translation>
        </message>
    </context>
    <context>
        <name>DiscoveredAddressBooks</name>
        <message>
            <source>Also found on this computer:</source>
            <translation>Außerdem auf diesem Computer gefunden:</translation>
        </message>
        <message>
            <source>%1 — %2</source>
            <translation>%1 — %2</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Hinzufügen</translation>
        </message>
        <message>
            <source>Add %1</source>
            <translation>%1 hinzufügen</translation>
        </message>
    </context>
    <context>
        <name>AddressBookLocations</name>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
    </context>
</TS>
