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
</TS>
