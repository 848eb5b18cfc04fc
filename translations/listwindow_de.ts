<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>AllBirthdaysController</name>
        <message>
            <source>New Birthday</source>
            <translation>Neuer Geburtstag</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>Print…</source>
            <translation>Drucken …</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Entfernen</translation>
        </message>
        <message>
            <source>Remove birthdays</source>
            <translation>Geburtstage entfernen</translation>
        </message>
        <message>
            <source>All birthdays</source>
            <translation>Alle Geburtstage</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>Statistik</translation>
        </message>
        <message>
            <source>Address book problems</source>
            <translation>Probleme mit dem Adressbuch</translation>
        </message>
        <message>
            <source>Number of events: %1
Average person age: %2 years</source>
            <translation>Anzahl der Ereignisse: %1
Durchschnittsalter: %2 Jahre</translation>
        </message>
        <message numerus="yes">
            <source>%n events</source>
            <translation>
                <numerusform>%n Ereignis</numerusform>
                <numerusform>%n Ereignisse</numerusform>
            </translation>
        </message>
        <message>
            <source>Address book not read: %1</source>
            <translation>Adressbuch nicht gelesen: %1</translation>
        </message>
        <message>
            <source>Address book change not written: %1</source>
            <translation>Änderung im Adressbuch nicht geschrieben: %1</translation>
        </message>
        <message>
            <source>Undo %1</source>
            <translation>%1 widerrufen</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>Widerrufen</translation>
        </message>
        <message>
            <source>Redo %1</source>
            <translation>%1 wiederholen</translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>Wiederholen</translation>
        </message>
        <message>
            <source>Add new birthday</source>
            <translation>Neuen Geburtstag hinzufügen</translation>
        </message>
        <message>
            <source>Ascending</source>
            <translation>Aufsteigend</translation>
        </message>
        <message>
            <source>Descending</source>
            <translation>Absteigend</translation>
        </message>
        <message>
            <source>Close Window</source>
            <translation>Fenster schließen</translation>
        </message>
    </context>
    <context>
        <name>AllBirthdaysModel</name>
        <message>
            <source>Birthday list</source>
            <translation>Geburtstagsliste</translation>
        </message>
        <message>
            <source>Address book</source>
            <translation>Adressbuch</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>Datum</translation>
        </message>
        <message>
            <source>When</source>
            <translation>Wann</translation>
        </message>
        <message>
            <source>Age</source>
            <translation>Alter</translation>
        </message>
        <message>
            <source>Active</source>
            <translation>Aktiv</translation>
        </message>
        <message>
            <source>Locked</source>
            <translation>Fixiert</translation>
        </message>
        <message>
            <source>Source</source>
            <translation>Quelle</translation>
        </message>
    </context>
    <context>
        <name>BirthdateFormatter</name>
        <message>
            <source>Could not create date</source>
            <translation>Das Datum konnte nicht gelesen werden</translation>
        </message>
    </context>
    <context>
        <name>BirthdayDelegate</name>
        <message>
            <source>Date editor</source>
            <translation>Datum bearbeiten</translation>
        </message>
        <message>
            <source>Name editor</source>
            <translation>Name bearbeiten</translation>
        </message>
    </context>
</TS>
