<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>main</name>
        <message>
            <source>Print the birthdays as an iCalendar feed to standard output and exit.</source>
            <translation>Die Geburtstage als iCalendar-Kalender auf die Standardausgabe schreiben und beenden.</translation>
        </message>
        <message>
            <source>With --ics: one event per birthday in each of the next N years, with the age in its title, instead of repeating events.</source>
            <translation>Mit --ics: ein Termin je Geburtstag in jedem der nächsten N Jahre, mit dem Alter im Titel, statt wiederkehrender Termine.</translation>
        </message>
        <message>
            <source>--years takes a number of years from 1 to %1.</source>
            <translation>--years nimmt eine Zahl von Jahren von 1 bis %1.</translation>
        </message>
        <message>
            <source>--years goes with --ics.</source>
            <translation>--years gehört zu --ics.</translation>
        </message>
        <message>
            <source>--print and --ics cannot be given together.</source>
            <translation>--print und --ics gehen nicht zusammen.</translation>
        </message>
        <message>
            <source>--ics takes no files.</source>
            <translation>--ics nimmt keine Dateien.</translation>
        </message>
    </context>
    <context>
        <name>CalendarFeed</name>
        <message>
            <source>Birthdays</source>
            <translation>Geburtstage</translation>
        </message>
    </context>
</TS>
