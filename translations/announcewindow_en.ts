<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>AnnounceView</name>
        <message>
            <source>Announced birthdays</source>
            <translation>Announced birthdays</translation>
        </message>
    </context>
    <context>
        <name>AnnounceContextMenu</name>
        <message>
            <source>Birthday</source>
            <translation>Birthday</translation>
        </message>
        <message>
            <source>Unlock</source>
            <translation>Unlock</translation>
        </message>
        <message>
            <source>Lock</source>
            <translation>Lock</translation>
        </message>
        <message>
            <source>Deactivate</source>
            <translation>Deactivate</translation>
        </message>
        <message>
            <source>Show in list of all birthdays</source>
            <translation>Show in list of all birthdays</translation>
        </message>
        <message>
            <source>Show in Address Book</source>
            <translation>Show in Address Book</translation>
        </message>
        <message>
            <source>E-mail</source>
            <translation>E-mail</translation>
        </message>
    </context>
    <context>
        <name>TrayMenu</name>
        <message>
            <source>Birthdays</source>
            <translation>Birthdays</translation>
        </message>
        <message>
            <source>Show Birthdays</source>
            <translation>Show Birthdays</translation>
        </message>
        <message>
            <source>All Birthdays…</source>
            <translation>All Birthdays…</translation>
        </message>
        <message>
            <source>Preferences…</source>
            <translation>Preferences…</translation>
        </message>
        <message>
            <source>Quit</source>
            <translation>Quit</translation>
        </message>
        <message numerus="yes">
            <source>%n more…</source>
            <translation>
                <numerusform>%n more…</numerusform>
                <numerusform>%n more…</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>AnnounceWindow</name>
        <message numerus="yes">
            <source>%n above</source>
            <translation>
                <numerusform>%n above</numerusform>
                <numerusform>%n above</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>+ %n more</source>
            <translation>
                <numerusform>+ %n more</numerusform>
                <numerusform>+ %n more</numerusform>
            </translation>
        </message>
        <message>
            <source>Birthdays</source>
            <translation>Birthdays</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Close</translation>
        </message>
    </context>
    <context>
        <name>AnnounceWindowController</name>
        <message>
            <source>Birthdays</source>
            <translation>Birthdays</translation>
        </message>
        <message>
            <source>Show Birthdays</source>
            <translation>Show Birthdays</translation>
        </message>
        <message numerus="yes">
            <source>and %n more</source>
            <translation>
                <numerusform>and %n more</numerusform>
                <numerusform>and %n more</numerusform>
            </translation>
        </message>
    </context>
</TS>
