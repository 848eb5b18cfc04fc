<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>AddressBookSources</name>
        <message>
            <source>no address book of this kind is available in this installation</source>
            <translation>no address book of this kind is available in this installation</translation>
        </message>
    </context>
    <context>
        <name>ContactDiscovery</name>
        <message>
            <source>Personal Address Book</source>
            <translation>Personal Address Book</translation>
        </message>
        <message>
            <source>Personal Contacts</source>
            <translation>Personal Contacts</translation>
        </message>
    </context>
    <context>
        <name>EdsAddressBook</name>
        <message>
            <source>GNOME has no enabled address book of this identifier</source>
            <translation>GNOME has no enabled address book of this identifier</translation>
        </message>
        <message>
            <source>This date comes from GNOME's address book "%1", which is read-only. Change it where that address book is kept (GNOME Contacts, or the online account it comes from); Quillmere shows the change at once.</source>
            <translation>This date comes from GNOME's address book "%1", which is read-only. Change it where that address book is kept (GNOME Contacts, or the online account it comes from); Quillmere shows the change at once.</translation>
        </message>
        <message>
            <source>This date is in a contact of GNOME's address book "%1" whose card Quillmere cannot rewrite without loss. Change it in GNOME Contacts; Quillmere shows the change at once.</source>
            <translation>This date is in a contact of GNOME's address book "%1" whose card Quillmere cannot rewrite without loss. Change it in GNOME Contacts; Quillmere shows the change at once.</translation>
        </message>
        <message>
            <source>all address books</source>
            <translation>all address books</translation>
        </message>
    </context>
    <context>
        <name>EdsModule</name>
        <message>
            <source>GNOME's address books need the package quillmere-eds, which is not installed</source>
            <translation>GNOME's address books need the package quillmere-eds, which is not installed</translation>
        </message>
        <message>
            <source>the module '%1' cannot be loaded: %2</source>
            <translation>the module '%1' cannot be loaded: %2</translation>
        </message>
    </context>
    <context>
        <name>Locations</name>
        <message>
            <source>vCard folder</source>
            <translation>vCard folder</translation>
        </message>
        <message>
            <source>vCard file</source>
            <translation>vCard file</translation>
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
            <translation>This date comes from Thunderbird's address book "%1", which Quillmere only reads. Change it in Thunderbird's address book; Quillmere shows the change as soon as Thunderbird has saved it.</translation>
        </message>
    </context>
    <context>
        <name>VCardAddressBook</name>
        <message>
            <source>This date is in the card file "%1", which Quillmere cannot change (%2). Change it in the program that keeps this address book, or make the file writable.</source>
            <translation>This date is in the card file "%1", which Quillmere cannot change (%2). Change it in the program that keeps this address book, or make the file writable.</translation>
        </message>
    </context>
</TS>
