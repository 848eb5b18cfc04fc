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
    <context>
        <name>PreferencesController</name>
        <message>
            <source>Announce people who have died (the card gives a date of death)</source>
            <translation>Verstorbene ankündigen (die Karte nennt ein Sterbedatum)</translation>
        </message>
        <message>
            <source>Keep a calendar feed (iCalendar) in this file:</source>
            <translation>Einen Kalender (iCalendar) in dieser Datei aktuell halten:</translation>
        </message>
        <message>
            <source>Calendar feed file</source>
            <translation>Kalenderdatei</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Keine</translation>
        </message>
    </context>
    <context>
        <name>ListFileSync</name>
        <message>
            <source>The birthday list was changed elsewhere</source>
            <translation>Die Geburtstagsliste wurde anderswo geändert</translation>
        </message>
        <message>
            <source>“%1” was changed by another program or on another machine since it was opened here, and this list has changes of its own. Keep both: this list is saved beside it as “%1 (conflict …)”, and the changed file is opened. Use the file on disk: the changes made here are given up.</source>
            <translation>„%1“ wurde von einem anderen Programm oder auf einem anderen Rechner geändert, seit sie hier geöffnet wurde, und diese Liste hat eigene Änderungen. Beide behalten: diese Liste wird daneben als „%1 (conflict …)“ gesichert und die geänderte Datei geöffnet. Die Datei auf dem Datenträger verwenden: die Änderungen hier werden verworfen.</translation>
        </message>
        <message>
            <source>Use the file on disk</source>
            <translation>Datei auf dem Datenträger verwenden</translation>
        </message>
        <message>
            <source>Keep both</source>
            <translation>Beide behalten</translation>
        </message>
        <message>
            <source>The birthday list could not be kept</source>
            <translation>Die Geburtstagsliste konnte nicht behalten werden</translation>
        </message>
        <message>
            <source>This list could not be saved beside “%1”: %2 Neither file has been changed.</source>
            <translation>Diese Liste konnte nicht neben „%1“ gesichert werden: %2 Keine der Dateien wurde geändert.</translation>
        </message>
    </context>
    <context>
        <name>QMEvents</name>
        <message>
            <source>The birthday list “%1” was changed elsewhere since it was read; it has not been overwritten.</source>
            <translation>Die Geburtstagsliste „%1“ wurde anderswo geändert, seit sie gelesen wurde; sie wurde nicht überschrieben.</translation>
        </message>
    </context>
    <context>
        <name>CalendarExport</name>
        <message>
            <source>Export Calendar…</source>
            <translation>Kalender exportieren …</translation>
        </message>
        <message>
            <source>Export Calendar</source>
            <translation>Kalender exportieren</translation>
        </message>
        <message>
            <source>Should each birthday repeat every year, or be one event for each of the next %1 years, with the age in its title?</source>
            <translation>Soll jeder Geburtstag jedes Jahr wiederkehren, oder ein Termin für jedes der nächsten %1 Jahre sein, mit dem Alter im Titel?</translation>
        </message>
        <message>
            <source>Repeat Every Year</source>
            <translation>Jedes Jahr wiederholen</translation>
        </message>
        <message>
            <source>Next %1 Years, with the Age</source>
            <translation>Nächste %1 Jahre, mit Alter</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Birthdays.ics</source>
            <translation>Geburtstage.ics</translation>
        </message>
        <message>
            <source>iCalendar files (*.ics)</source>
            <translation>iCalendar-Dateien (*.ics)</translation>
        </message>
        <message>
            <source>Error</source>
            <translation>Fehler</translation>
        </message>
        <message>
            <source>The calendar could not be exported to “%1”.

The system reported: %2</source>
            <translation>Der Kalender konnte nicht nach „%1“ exportiert werden.

Das System meldete: %2</translation>
        </message>
    </context>
</TS>
