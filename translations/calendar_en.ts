<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>main</name>
        <message>
            <source>Print the birthdays as an iCalendar feed to standard output and exit.</source>
            <translation>Print the birthdays as an iCalendar feed to standard output and exit.</translation>
        </message>
        <message>
            <source>With --ics: one event per birthday in each of the next N years, with the age in its title, instead of repeating events.</source>
            <translation>With --ics: one event per birthday in each of the next N years, with the age in its title, instead of repeating events.</translation>
        </message>
        <message>
            <source>--years takes a number of years from 1 to %1.</source>
            <translation>--years takes a number of years from 1 to %1.</translation>
        </message>
        <message>
            <source>--years goes with --ics.</source>
            <translation>--years goes with --ics.</translation>
        </message>
        <message>
            <source>--print and --ics cannot be given together.</source>
            <translation>--print and --ics cannot be given together.</translation>
        </message>
        <message>
            <source>--ics takes no files.</source>
            <translation>--ics takes no files.</translation>
        </message>
    </context>
    <context>
        <name>CalendarFeed</name>
        <message>
            <source>Birthdays</source>
            <translation>Birthdays</translation>
        </message>
    </context>
</TS>
