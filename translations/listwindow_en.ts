<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>AllBirthdaysController</name>
        <message>
            <source>New Birthday</source>
            <translation>New Birthday</translation>
        </message>
        <message>
            <source>Clear</source>
            <translation>Clear</translation>
        </message>
        <message>
            <source>Print…</source>
            <translation>Print…</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Remove birthdays</source>
            <translation>Remove birthdays</translation>
        </message>
        <message>
            <source>All birthdays</source>
            <translation>All birthdays</translation>
        </message>
        <message>
            <source>Statistics</source>
            <translation>Statistics</translation>
        </message>
        <message>
            <source>Address book problems</source>
            <translation>Address book problems</translation>
        </message>
        <message>
            <source>Number of events: %1
Average person age: %2 years</source>
            <translation>Number of events: %1
Average person age: %2 years</translation>
        </message>
        <message numerus="yes">
            <source>%n events</source>
            <translation>
                <numerusform>%n event</numerusform>
                <numerusform>%n events</numerusform>
            </translation>
        </message>
        <message>
            <source>Address book not read: %1</source>
            <translation>Address book not read: %1</translation>
        </message>
        <message>
            <source>Address book change not written: %1</source>
            <translation>Address book change not written: %1</translation>
        </message>
        <message>
            <source>Undo %1</source>
            <translation>Undo %1</translation>
        </message>
        <message>
            <source>Undo</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>Redo %1</source>
            <translation>Redo %1</translation>
        </message>
        <message>
            <source>Redo</source>
            <translation>Redo</translation>
        </message>
        <message>
            <source>Add new birthday</source>
            <translation>Add new birthday</translation>
        </message>
        <message>
            <source>Ascending</source>
            <translation>Ascending</translation>
        </message>
        <message>
            <source>Descending</source>
            <translation>Descending</translation>
        </message>
        <message>
            <source>Close Window</source>
            <translation>Close Window</translation>
        </message>
    </context>
    <context>
        <name>AllBirthdaysModel</name>
        <message>
            <source>Birthday list</source>
            <translation>Birthday list</translation>
        </message>
        <message>
            <source>Address book</source>
            <translation>Address book</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Date</source>
            <translation>Date</translation>
        </message>
        <message>
            <source>When</source>
            <translation>When</translation>
        </message>
        <message>
            <source>Age</source>
            <translation>Age</translation>
        </message>
        <message>
            <source>Active</source>
            <translation>Active</translation>
        </message>
        <message>
            <source>Locked</source>
            <translation>Locked</translation>
        </message>
        <message>
            <source>Source</source>
            <translation>Source</translation>
        </message>
    </context>
    <context>
        <name>BirthdateFormatter</name>
        <message>
            <source>Could not create date</source>
            <translation>Could not create date</translation>
        </message>
    </context>
    <context>
        <name>BirthdayDelegate</name>
        <message>
            <source>Date editor</source>
            <translation>Date editor</translation>
        </message>
        <message>
            <source>Name editor</source>
            <translation>Name editor</translation>
        </message>
    </context>
</TS>
