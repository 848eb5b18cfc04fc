<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>AnnounceView</name>
        <message>
            <source>Announced birthdays</source>
            <translation>Anstehende Geburtstage</translation>
        </message>
    </context>
    <context>
        <name>AnnounceContextMenu</name>
        <message>
            <source>Birthday</source>
            <translation>Geburtstag</translation>
        </message>
        <message>
            <source>Unlock</source>
            <translation>Lösen</translation>
        </message>
        <message>
            <source>Lock</source>
            <translation>Fixieren</translation>
        </message>
        <message>
            <source>Deactivate</source>
            <translation>Deaktivieren</translation>
        </message>
        <message>
            <source>Show in list of all birthdays</source>
            <translation>In der Liste aller Geburtstage zeigen</translation>
        </message>
        <message>
            <source>Show in Address Book</source>
            <translation>Im Adressbuch zeigen</translation>
        </message>
        <message>
            <source>E-mail</source>
            <translation>E-Mail</translation>
        </message>
    </context>
    <context>
        <name>TrayMenu</name>
        <message>
            <source>Birthdays</source>
            <translation>Geburtstage</translation>
        </message>
        <message>
            <source>Show Birthdays</source>
            <translation>Geburtstage zeigen</translation>
        </message>
        <message>
            <source>All Birthdays…</source>
            <translation>Alle Geburtstage …</translation>
        </message>
        <message>
            <source>Preferences…</source>
            <translation>Einstellungen …</translation>
        </message>
        <message>
            <source>Quit</source>
            <translation>Beenden</translation>
        </message>
        <message numerus="yes">
            <source>%n more…</source>
            <translation>
                <numerusform>%n weiterer …</numerusform>
                <numerusform>%n weitere …</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>AnnounceWindow</name>
        <message numerus="yes">
            <source>%n above</source>
            <translation>
                <numerusform>%n darüber</numerusform>
                <numerusform>%n darüber</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>+ %n more</source>
            <translation>
                <numerusform>+ %n weiterer</numerusform>
                <numerusform>+ %n weitere</numerusform>
            </translation>
        </message>
        <message>
            <source>Birthdays</source>
            <translation>Geburtstage</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
    </context>
    <context>
        <name>AnnounceWindowController</name>
        <message>
            <source>Birthdays</source>
            <translation>Geburtstage</translation>
        </message>
        <message>
            <source>Show Birthdays</source>
            <translation>Geburtstage zeigen</translation>
        </message>
        <message numerus="yes">
            <source>and %n more</source>
            <translation>
                <numerusform>und %n weiterer</numerusform>
                <numerusform>und %n weitere</numerusform>
            </translation>
        </message>
    </context>
</TS>
