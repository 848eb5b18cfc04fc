<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>Birthday</name>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
    </context>
    <context>
        <name>NameTextBlock</name>
        <message>
            <source>Name (Textblock)</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Name (Textblock) &lt;short&gt;</source>
            <translation>Name</translation>
        </message>
    </context>
    <context>
        <name>DaysUntilTextBlock</name>
        <message>
            <source>Number of days until birthday</source>
            <translation>Anzahl der Tage bis zum Geburtstag</translation>
        </message>
        <message>
            <source>days until</source>
            <translation>Tage bis</translation>
        </message>
    </context>
    <context>
        <name>InNDaysTextBlock</name>
        <message>
            <source>Today/Tomorrow/in N days</source>
            <translation>Heute/Morgen/in N Tagen</translation>
        </message>
        <message>
            <source>in 3 days</source>
            <translation>in 3 Tagen</translation>
        </message>
        <message>
            <source>today</source>
            <translation>heute</translation>
        </message>
        <message>
            <source>tomorrow</source>
            <translation>morgen</translation>
        </message>
        <message>
            <source>yesterday</source>
            <translation>gestern</translation>
        </message>
        <message>
            <source>&lt;in N days prefix&gt;</source>
            <translation>in </translation>
        </message>
        <message>
            <source>&lt;in N days postfix&gt;</source>
            <translation> Tagen</translation>
        </message>
        <message>
            <source>&lt;N days ago prefix&gt;</source>
            <translation>vor </translation>
        </message>
        <message>
            <source>&lt;N days ago postfix&gt;</source>
            <translation> Tagen</translation>
        </message>
    </context>
    <context>
        <name>TurnsNTextBlock</name>
        <message>
            <source>Age ('turns N')</source>
            <translation>Alter („wird N“)</translation>
        </message>
        <message>
            <source>turns 21</source>
            <translation>wird 21</translation>
        </message>
        <message>
            <source>&lt;turns N prefix&gt;</source>
            <translation>wird </translation>
        </message>
        <message>
            <source>&lt;turns N postfix&gt;</source>
            <translatorcomment>Empty: the number stands alone on this side. The table cannot store an empty translation, so it is left out and the program reads the missing text as empty.</translatorcomment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&lt;turned N prefix&gt;</source>
            <translation>wurde </translation>
        </message>
        <message>
            <source>&lt;turned N postfix&gt;</source>
            <translatorcomment>Empty: the number stands alone on this side. The table cannot store an empty translation, so it is left out and the program reads the missing text as empty.</translatorcomment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&lt;turns N prefix (anniversary)&gt;</source>
            <translatorcomment>Empty: the number stands alone on this side. The table cannot store an empty translation, so it is left out and the program reads the missing text as empty.</translatorcomment>
            <translation type="unfinished" />
        </message>
        <message numerus="yes">
            <source>&lt;turns N postfix (anniversary)&gt;</source>
            <translation>
                <numerusform> Jahr</numerusform>
                <numerusform> Jahre</numerusform>
            </translation>
        </message>
        <message>
            <source>&lt;turned N prefix (anniversary)&gt;</source>
            <translatorcomment>Empty: the number stands alone on this side. The table cannot store an empty translation, so it is left out and the program reads the missing text as empty.</translatorcomment>
            <translation type="unfinished" />
        </message>
        <message numerus="yes">
            <source>&lt;turned N postfix (anniversary)&gt;</source>
            <translation>
                <numerusform> Jahr</numerusform>
                <numerusform> Jahre</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>AgeToday</name>
        <message>
            <source>Age as of today</source>
            <translation>Alter am heutigen Tag</translation>
        </message>
        <message>
            <source>Age today</source>
            <translation>Alter heute</translation>
        </message>
    </context>
    <context>
        <name>AgeOnAnnouncedDay</name>
        <message>
            <source>Age on announced birthday</source>
            <translation>Alter am angekündigten Geburtstag</translation>
        </message>
        <message>
            <source>Age on birthday</source>
            <translation>Alter am Geburtstag</translation>
        </message>
    </context>
    <context>
        <name>AbbreviatedWeekDay</name>
        <message>
            <source>Abbreviated weekday name of birthday</source>
            <translation>Wochentag des Geburtstags, abgekürzt</translation>
        </message>
    </context>
    <context>
        <name>FullWeekDay</name>
        <message>
            <source>Full weekday name of birthday</source>
            <translation>Wochentag des Geburtstags, ausgeschrieben</translation>
        </message>
    </context>
    <context>
        <name>DayOfMonth</name>
        <message>
            <source>Day of month (1-31)</source>
            <translation>Tag des Monats (1-31)</translation>
        </message>
        <message>
            <source>Day (1-31)</source>
            <translation>Tag (1-31)</translation>
        </message>
    </context>
    <context>
        <name>DayOfMonthLeadingZero</name>
        <message>
            <source>Day of month (01-31)</source>
            <translation>Tag des Monats (01-31)</translation>
        </message>
        <message>
            <source>Day (01-31)</source>
            <translation>Tag (01-31)</translation>
        </message>
    </context>
    <context>
        <name>Month</name>
        <message>
            <source>Month (1-12)</source>
            <translation>Monat (1-12)</translation>
        </message>
        <message>
            <source>Month (1-12) &lt;short&gt;</source>
            <translation>Monat (1-12)</translation>
        </message>
    </context>
    <context>
        <name>MonthLeadingZero</name>
        <message>
            <source>Month (01-12)</source>
            <translation>Monat (01-12)</translation>
        </message>
        <message>
            <source>Month (01-12) &lt;short&gt;</source>
            <translation>Monat (01-12)</translation>
        </message>
    </context>
    <context>
        <name>AbbreviatedMonth</name>
        <message>
            <source>Abbreviated month name of birthday</source>
            <translation>Monat des Geburtstags, abgekürzt</translation>
        </message>
    </context>
    <context>
        <name>FullMonth</name>
        <message>
            <source>Full month name of birthday</source>
            <translation>Monat des Geburtstags, ausgeschrieben</translation>
        </message>
    </context>
    <context>
        <name>YearWithoutCentury</name>
        <message>
            <source>Year of birth without century (00-99)</source>
            <translation>Geburtsjahr ohne Jahrhundert (00-99)</translation>
        </message>
        <message>
            <source>Year (00-99)</source>
            <translation>Jahr (00-99)</translation>
        </message>
    </context>
    <context>
        <name>YearWithCentury</name>
        <message>
            <source>Year of birth with century (such as 1977)</source>
            <translation>Geburtsjahr mit Jahrhundert (etwa 1977)</translation>
        </message>
        <message>
            <source>1977</source>
            <translation>1977</translation>
        </message>
    </context>
    <context>
        <name>AddressBookImageTextBlock</name>
        <message>
            <source>Image</source>
            <translation>Bild</translation>
        </message>
    </context>
    <context>
        <name>AddressBook</name>
        <message>
            <source>Anniversary</source>
            <translation>Jahrestag</translation>
        </message>
        <message>
            <source>Other</source>
            <translation>Andere</translation>
        </message>
        <message>
            <source>Home</source>
            <translation>Privat</translation>
        </message>
        <message>
            <source>Work</source>
            <translation>Arbeit</translation>
        </message>
    </context>
    <context>
        <name>QMEvents</name>
        <message>
            <source>Birthday lists (*.birthdays)</source>
            <translation>Geburtstagslisten (*.birthdays)</translation>
        </message>
        <message>
            <source>List of birthdays not saved</source>
            <translation>Liste der Geburtstage nicht gesichert</translation>
        </message>
        <message>
            <source>Should the current list of birthdays be saved?</source>
            <translation>Soll die aktuelle Liste der Geburtstage gesichert werden?</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Sichern</translation>
        </message>
        <message>
            <source>Don't Save</source>
            <translation>Nicht sichern</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>File could not be saved</source>
            <translation>Datei konnte nicht gesichert werden</translation>
        </message>
        <message>
            <source>An unknown error occured. The birthday list could not be saved.</source>
            <translation>Ein unbekannter Fehler ist aufgetreten. Die Geburtstagsliste konnte nicht gesichert werden.</translation>
        </message>
        <message>
            <source>Unreadable birthday list file kept</source>
            <translation>Unlesbare Geburtstagsliste aufbewahrt</translation>
        </message>
        <message>
            <source>The birthday list file “%1” could not be read. Before the current list of birthdays is saved in its place, the unreadable file has been kept unchanged as “%2”.</source>
            <translation>Die Geburtstagsliste „%1“ konnte nicht gelesen werden. Bevor die aktuelle Liste der Geburtstage an ihrer Stelle gesichert wird, wurde die unlesbare Datei unverändert als „%2“ aufbewahrt.</translation>
        </message>
        <message>
            <source>Save Birthday List</source>
            <translation>Geburtstagsliste sichern</translation>
        </message>
    </context>
    <context>
        <name>QMError</name>
        <message>
            <source>The operation couldn’t be completed. (%1 error %2.)</source>
            <translation>Der Vorgang konnte nicht abgeschlossen werden. (%1 Fehler %2.)</translation>
        </message>
        <message>
            <source>The data couldn’t be read because it isn’t in the correct format.</source>
            <translation>Die Daten konnten nicht gelesen werden, da sie nicht das richtige Format haben.</translation>
        </message>
    </context>
    <context>
        <name>FileReading</name>
        <message>
            <source>The file “%1” couldn’t be opened because there is no such file.</source>
            <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie nicht existiert.</translation>
        </message>
        <message>
            <source>“%1” could not be read: permission denied.</source>
            <translation>„%1“ konnte nicht gelesen werden: Zugriff verweigert.</translation>
        </message>
        <message>
            <source>“%1” could not be read: %2.</source>
            <translation>„%1“ konnte nicht gelesen werden: %2.</translation>
        </message>
        <message>
            <source>The file “%1” couldn’t be opened because it is a folder.</source>
            <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie ein Ordner ist.</translation>
        </message>
        <message>
            <source>The file “%1” couldn’t be opened because it is a named pipe, not a regular file.</source>
            <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie eine benannte Pipe und keine gewöhnliche Datei ist.</translation>
        </message>
        <message>
            <source>The file “%1” couldn’t be opened because it is a device, not a regular file.</source>
            <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie ein Gerät und keine gewöhnliche Datei ist.</translation>
        </message>
        <message>
            <source>The file “%1” couldn’t be opened because it is not a regular file.</source>
            <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie keine gewöhnliche Datei ist.</translation>
        </message>
        <message>
            <source>The file “%1” couldn’t be opened because it is larger than %2 MB.</source>
            <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie größer als %2 MB ist.</translation>
        </message>
    </context>
    <context>
        <name>BirthdayListLocation</name>
        <message>
            <source>The file “%1” couldn’t be opened because there is no such file.</source>
            <translation>Die Datei „%1“ konnte nicht geöffnet werden, da sie nicht existiert.</translation>
        </message>
        <message>
            <source>The list of birthdays has no file.</source>
            <translation>Die Liste der Geburtstage hat keine Datei.</translation>
        </message>
        <message>
            <source>The location of the birthday list file couldn’t be read.</source>
            <translation>Der Ort der Geburtstagsliste konnte nicht gelesen werden.</translation>
        </message>
    </context>
    <context>
        <name>AnnounceTableModel</name>
        <message>
            <source>no birthdays pending</source>
            <translation>keine Geburtstage anstehend</translation>
        </message>
    </context>
    <context>
        <name>PrintCommand</name>
        <message>
            <source>cannot read the birthday list '%1': %2</source>
            <translation>kann die Geburtstagsliste „%1“ nicht lesen: %2</translation>
        </message>
        <message>
            <source>cannot read the address book: %1</source>
            <translation>kann das Adressbuch nicht lesen: %1</translation>
        </message>
    </context>
    <context>
        <name>main</name>
        <message>
            <source>Reminds you of birthdays and anniversaries.</source>
            <translation>Erinnert an Geburtstage und Jahrestage.</translation>
        </message>
        <message>
            <source>Print the version and exit.</source>
            <translation>Version ausgeben und beenden.</translation>
        </message>
        <message>
            <source>Print the announcement to standard output and exit.</source>
            <translation>Die Ankündigung auf die Standardausgabe schreiben und beenden.</translation>
        </message>
        <message>
            <source>Take the given day as today (with --print or --ics).</source>
            <translation>Den angegebenen Tag als heute nehmen (mit --print oder --ics).</translation>
        </message>
        <message>
            <source>Begin each printed row with its kind: today, locked, missed, standard, or none for the row that says nothing is pending.</source>
            <translation>Jede ausgegebene Zeile mit ihrer Art beginnen: today, locked, missed, standard oder none für die Zeile, die sagt, dass nichts ansteht.</translation>
        </message>
        <message>
            <source>Birthday list files to open.</source>
            <translation>Zu öffnende Geburtstagslisten.</translation>
        </message>
        <message>
            <source>Not a date: %1</source>
            <translation>Kein Datum: %1</translation>
        </message>
        <message>
            <source>--with-kind goes with --print.</source>
            <translation>--with-kind gehört zu --print.</translation>
        </message>
        <message>
            <source>See “%1 --help” for the options.</source>
            <translation>Die Optionen zeigt „%1 --help“.</translation>
        </message>
        <message>
            <source>--print takes no files.</source>
            <translation>--print nimmt keine Dateien.</translation>
        </message>
        <message>
            <source>quillmere: no display found; quillmere --print prints the announcement
</source>
            <translation>quillmere: keine Anzeige gefunden; quillmere --print gibt die Ankündigung aus
</translation>
        </message>
        <message>
            <source>quillmere: the desktop application %1 cannot be started: %2</source>
            <translation>quillmere: die Desktop-Anwendung %1 lässt sich nicht starten: %2</translation>
        </message>
    </context>
</TS>
