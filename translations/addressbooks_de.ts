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
</TS>
