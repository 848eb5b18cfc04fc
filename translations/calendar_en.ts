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
    <context>
        <name>PreferencesController</name>
        <message>
            <source>Announce people who have died (the card gives a date of death)</source>
            <translation>Announce people who have died (the card gives a date of death)</translation>
        </message>
        <message>
            <source>Keep a calendar feed (iCalendar) in this file:</source>
            <translation>Keep a calendar feed (iCalendar) in this file:</translation>
        </message>
        <message>
            <source>Calendar feed file</source>
            <translation>Calendar feed file</translation>
        </message>
        <message>
            <source>None</source>
            <translation>None</translation>
        </message>
    </context>
    <context>
        <name>ListFileSync</name>
        <message>
            <source>The birthday list was changed elsewhere</source>
            <translation>The birthday list was changed elsewhere</translation>
        </message>
        <message>
            <source>“%1” was changed by another program or on another machine since it was opened here, and this list has changes of its own. Keep both: this list is saved beside it as “%1 (conflict …)”, and the changed file is opened. Use the file on disk: the changes made here are given up.</source>
            <translation>“%1” was changed by another program or on another machine since it was opened here, and this list has changes of its own. Keep both: this list is saved beside it as “%1 (conflict …)”, and the changed file is opened. Use the file on disk: the changes made here are given up.</translation>
        </message>
        <message>
            <source>Use the file on disk</source>
            <translation>Use the file on disk</translation>
        </message>
        <message>
            <source>Keep both</source>
            <translation>Keep both</translation>
        </message>
        <message>
            <source>The birthday list could not be kept</source>
            <translation>The birthday list could not be kept</translation>
        </message>
        <message>
            <source>This list could not be saved beside “%1”: %2 Neither file has been changed.</source>
            <translation>This list could not be saved beside “%1”: %2 Neither file has been changed.</translation>
        </message>
    </context>
    <context>
        <name>QMEvents</name>
        <message>
            <source>The birthday list “%1” was changed elsewhere since it was read; it has not been overwritten.</source>
            <translation>The birthday list “%1” was changed elsewhere since it was read; it has not been overwritten.</translation>
        </message>
    </context>
    <context>
        <name>CalendarExport</name>
        <message>
            <source>Export Calendar…</source>
            <translation>Export Calendar…</translation>
        </message>
        <message>
            <source>Export Calendar</source>
            <translation>Export Calendar</translation>
        </message>
        <message>
            <source>Should each birthday repeat every year, or be one event for each of the next %1 years, with the age in its title?</source>
            <translation>Should each birthday repeat every year, or be one event for each of the next %1 years, with the age in its title?</translation>
        </message>
        <message>
            <source>Repeat Every Year</source>
            <translation>Repeat Every Year</translation>
        </message>
        <message>
            <source>Next %1 Years, with the Age</source>
            <translation>Next %1 Years, with the Age</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>Birthdays.ics</source>
            <translation>Birthdays.ics</translation>
        </message>
        <message>
            <source>iCalendar files (*.ics)</source>
            <translation>iCalendar files (*.ics)</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Error</translation>
        </message>
        <message>
            <source>The calendar could not be exported to “%1”.

The system reported: %2</source>
            <translation>The calendar could not be exported to “%1”.

The system reported: %2</translation>
        </message>
    </context>
</TS>
