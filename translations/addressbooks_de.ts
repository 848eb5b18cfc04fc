<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>AddressBookSources</name>
        <message>
            <source>no address book of this kind is available in this installation</source>
            <translation>diese Art von Adressbuch ist in dieser Installation nicht verfügbar</translation>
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
        <name>EdsAddressBook</name>
        <message>
            <source>GNOME has no enabled address book of this identifier</source>
            <translation>GNOME hat kein aktiviertes Adressbuch mit dieser Kennung</translation>
        </message>
        <message>
            <source>This date comes from GNOME's address book "%1", which is read-only. Change it where that address book is kept (GNOME Contacts, or the online account it comes from); Quillmere shows the change at once.</source>
            <translation>Dieses Datum stammt aus dem GNOME-Adressbuch „%1“, das schreibgeschützt ist. Ändern Sie es dort, wo dieses Adressbuch geführt wird (in GNOME Kontakte oder in dem Online-Konto, aus dem es stammt); Quillmere zeigt die Änderung sofort an.</translation>
        </message>
        <message>
            <source>This date is in a contact of GNOME's address book "%1" whose card Quillmere cannot rewrite without loss. Change it in GNOME Contacts; Quillmere shows the change at once.</source>
            <translation>Dieses Datum steht in einem Kontakt des GNOME-Adressbuchs „%1“, dessen Karte Quillmere nicht ohne Verluste neu schreiben kann. Ändern Sie es in GNOME Kontakte; Quillmere zeigt die Änderung sofort an.</translation>
        </message>
        <message>
            <source>all address books</source>
            <translation>alle Adressbücher</translation>
        </message>
    </context>
    <context>
        <name>EdsModule</name>
        <message>
            <source>GNOME's address books need the package quillmere-eds, which is not installed</source>
            <translation>Für die Adressbücher von GNOME wird das Paket quillmere-eds benötigt, das nicht installiert ist</translation>
        </message>
        <message>
            <source>the module '%1' cannot be loaded: %2</source>
            <translation>das Modul „%1“ kann nicht geladen werden: %2</translation>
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
        <name>ThunderbirdAddressBook</name>
        <message>
            <source>This date comes from Thunderbird's address book "%1", which Quillmere only reads. Change it in Thunderbird's address book; Quillmere shows the change as soon as Thunderbird has saved it.</source>
            <translation>Dieses Datum stammt aus dem Thunderbird-Adressbuch „%1“, das Quillmere nur liest. Ändern Sie es im Adressbuch von Thunderbird; Quillmere zeigt die Änderung, sobald Thunderbird sie gespeichert hat.</translation>
        </message>
    </context>
    <context>
        <name>VCardAddressBook</name>
        <message>
            <source>This date is in the card file "%1", which Quillmere cannot change (%2). Change it in the program that keeps this address book, or make the file writable.</source>
            <translation>Dieses Datum steht in der vCard-Datei „%1“, die Quillmere nicht ändern kann (%2). Ändern Sie es in dem Programm, das dieses Adressbuch führt, oder machen Sie die Datei beschreibbar.</translation>
        </message>
    </context>
</TS>
