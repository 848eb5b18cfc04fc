<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>AllBirthdaysEmptyState</name>
        <message>
            <source>could not be read</source>
            <translation>could not be read</translation>
        </message>
        <message>
            <source>no people</source>
            <translation>no people</translation>
        </message>
        <message numerus="yes">
            <source>%n people, none with a birthday or another date</source>
            <translation>
                <numerusform>%n person, without a birthday or another date</numerusform>
                <numerusform>%n people, none with a birthday or another date</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 %2: %3</source>
            <translation>%1 %2: %3</translation>
        </message>
        <message>
            <source>No address book was found on this computer.</source>
            <translation>No address book was found on this computer.</translation>
        </message>
        <message>
            <source>Birthdays are read from:</source>
            <translation>Birthdays are read from:</translation>
        </message>
        <message>
            <source>No birthdays yet</source>
            <translation>No birthdays yet</translation>
        </message>
        <message>
            <source>Add a Birthday</source>
            <translation>Add a Birthday</translation>
        </message>
        <message>
            <source>Choose Address Books…</source>
            <translation>Choose Address Books…</translation>
        </message>
        <message>
            <source>Import a Text File…</source>
            <translation>Import a Text File…</translation>
        </message>
        <message>
            <source>Where birthdays are read from</source>
            <translation>Where birthdays are read from</translation>
        </message>
    </context>
    <context>
        <name>AllBirthdaysController</name>
        <message>
            <source>No events</source>
            <translation>No events</translation>
        </message>
        <message>
            <source>Number of events: %1
Average person age: no birth year known</source>
            <translation>Number of events: %1
Average person age: no birth year known</translation>
        </message>
        <message>
            <source>The date of %1 cannot be changed here</source>
            <translation>The date of %1 cannot be changed here</translation>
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
        <name>ThunderbirdAddressBook</name>
        <message>
            <source>This date comes from Thunderbird's address book &quot;%1&quot;, which Quillmere only reads. Change it in Thunderbird's address book; Quillmere shows the change as soon as Thunderbird has saved it.</source>
            <translation>This date comes from Thunderbird's address book &quot;%1&quot;, which Quillmere only reads. Change it in Thunderbird's address book; Quillmere shows the change as soon as Thunderbird has saved it.</translation>
        </message>
    </context>
    <context>
        <name>VCardAddressBook</name>
        <message>
            <source>This date is in the card file &quot;%1&quot;, which Quillmere cannot change (%2). Change it in the program that keeps this address book, or make the file writable.</source>
            <translation>This date is in the card file &quot;%1&quot;, which Quillmere cannot change (%2). Change it in the program that keeps this address book, or make the file writable.</translation>
        </message>
    </context>
    <context>
        <name>DiscoveredAddressBooks</name>
        <message>
            <source>Also found on this computer:</source>
            <translation>Also found on this computer:</translation>
        </message>
        <message>
            <source>%1 — %2</source>
            <translation>%1 — %2</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>Add %1</source>
            <translation>Add %1</translation>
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
