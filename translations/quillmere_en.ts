<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
            <translation>Number of days until birthday</translation>
        </message>
        <message>
            <source>days until</source>
            <translation>days until</translation>
        </message>
    </context>
    <context>
        <name>InNDaysTextBlock</name>
        <message>
            <source>Today/Tomorrow/in N days</source>
            <translation>Today/Tomorrow/in N days</translation>
        </message>
        <message>
            <source>in 3 days</source>
            <translation>in 3 days</translation>
        </message>
        <message>
            <source>today</source>
            <translation>today</translation>
        </message>
        <message>
            <source>tomorrow</source>
            <translation>tomorrow</translation>
        </message>
        <message>
            <source>yesterday</source>
            <translation>yesterday</translation>
        </message>
        <message>
            <source>&lt;in N days prefix&gt;</source>
            <translation>in </translation>
        </message>
        <message>
            <source>&lt;in N days postfix&gt;</source>
            <translation> days</translation>
        </message>
        <message>
            <source>&lt;N days ago prefix&gt;</source>
            <translatorcomment>Empty: the number stands alone on this side. The table cannot store an empty translation, so it is left out and the program reads the missing text as empty.</translatorcomment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&lt;N days ago postfix&gt;</source>
            <translation> days ago</translation>
        </message>
    </context>
    <context>
        <name>TurnsNTextBlock</name>
        <message>
            <source>Age ('turns N')</source>
            <translation>Age (“turns N”)</translation>
        </message>
        <message>
            <source>turns 21</source>
            <translation>turns 21</translation>
        </message>
        <message>
            <source>&lt;turns N prefix&gt;</source>
            <translation>turns </translation>
        </message>
        <message>
            <source>&lt;turns N postfix&gt;</source>
            <translatorcomment>Empty: the number stands alone on this side. The table cannot store an empty translation, so it is left out and the program reads the missing text as empty.</translatorcomment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&lt;turned N prefix&gt;</source>
            <translation>turned </translation>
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
                <numerusform> year</numerusform>
                <numerusform> years</numerusform>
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
                <numerusform> year</numerusform>
                <numerusform> years</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>AgeToday</name>
        <message>
            <source>Age as of today</source>
            <translation>Age as of today</translation>
        </message>
        <message>
            <source>Age today</source>
            <translation>Age today</translation>
        </message>
    </context>
    <context>
        <name>AgeOnAnnouncedDay</name>
        <message>
            <source>Age on announced birthday</source>
            <translation>Age on the announced birthday</translation>
        </message>
        <message>
            <source>Age on birthday</source>
            <translation>Age on birthday</translation>
        </message>
    </context>
    <context>
        <name>AbbreviatedWeekDay</name>
        <message>
            <source>Abbreviated weekday name of birthday</source>
            <translation>Weekday of the birthday, abbreviated</translation>
        </message>
    </context>
    <context>
        <name>FullWeekDay</name>
        <message>
            <source>Full weekday name of birthday</source>
            <translation>Weekday of the birthday, in full</translation>
        </message>
    </context>
    <context>
        <name>DayOfMonth</name>
        <message>
            <source>Day of month (1-31)</source>
            <translation>Day of month (1-31)</translation>
        </message>
        <message>
            <source>Day (1-31)</source>
            <translation>Day (1-31)</translation>
        </message>
    </context>
    <context>
        <name>DayOfMonthLeadingZero</name>
        <message>
            <source>Day of month (01-31)</source>
            <translation>Day of month (01-31)</translation>
        </message>
        <message>
            <source>Day (01-31)</source>
            <translation>Day (01-31)</translation>
        </message>
    </context>
    <context>
        <name>Month</name>
        <message>
            <source>Month (1-12)</source>
            <translation>Month (1-12)</translation>
        </message>
        <message>
            <source>Month (1-12) &lt;short&gt;</source>
            <translation>Month (1-12)</translation>
        </message>
    </context>
    <context>
        <name>MonthLeadingZero</name>
        <message>
            <source>Month (01-12)</source>
            <translation>Month (01-12)</translation>
        </message>
        <message>
            <source>Month (01-12) &lt;short&gt;</source>
            <translation>Month (01-12)</translation>
        </message>
    </context>
    <context>
        <name>AbbreviatedMonth</name>
        <message>
            <source>Abbreviated month name of birthday</source>
            <translation>Month of the birthday, abbreviated</translation>
        </message>
    </context>
    <context>
        <name>FullMonth</name>
        <message>
            <source>Full month name of birthday</source>
            <translation>Month of the birthday, in full</translation>
        </message>
    </context>
    <context>
        <name>YearWithoutCentury</name>
        <message>
            <source>Year of birth without century (00-99)</source>
            <translation>Year of birth without century (00-99)</translation>
        </message>
        <message>
            <source>Year (00-99)</source>
            <translation>Year (00-99)</translation>
        </message>
    </context>
    <context>
        <name>YearWithCentury</name>
        <message>
            <source>Year of birth with century (such as 1977)</source>
            <translation>Year of birth with century (such as 1977)</translation>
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
            <translation>Image</translation>
        </message>
    </context>
    <context>
        <name>AddressBook</name>
        <message>
            <source>Anniversary</source>
            <translation>Anniversary</translation>
        </message>
        <message>
            <source>Other</source>
            <translation>Other</translation>
        </message>
        <message>
            <source>Home</source>
            <translation>Home</translation>
        </message>
        <message>
            <source>Work</source>
            <translation>Work</translation>
        </message>
    </context>
    <context>
        <name>QMEvents</name>
        <message>
            <source>Birthday lists (*.birthdays)</source>
            <translation>Birthday lists (*.birthdays)</translation>
        </message>
        <message>
            <source>List of birthdays not saved</source>
            <translation>List of birthdays not saved</translation>
        </message>
        <message>
            <source>Should the current list of birthdays be saved?</source>
            <translation>Should the current list of birthdays be saved?</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>Don't Save</source>
            <translation>Don't Save</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>File could not be saved</source>
            <translation>File could not be saved</translation>
        </message>
        <message>
            <source>An unknown error occured. The birthday list could not be saved.</source>
            <translation>An unknown error occured. The birthday list could not be saved.</translation>
        </message>
        <message>
            <source>Unreadable birthday list file kept</source>
            <translation>Unreadable birthday list file kept</translation>
        </message>
        <message>
            <source>The birthday list file “%1” could not be read. Before the current list of birthdays is saved in its place, the unreadable file has been kept unchanged as “%2”.</source>
            <translation>The birthday list file “%1” could not be read. Before the current list of birthdays is saved in its place, the unreadable file has been kept unchanged as “%2”.</translation>
        </message>
        <message>
            <source>Save Birthday List</source>
            <translation>Save Birthday List</translation>
        </message>
    </context>
    <context>
        <name>QMError</name>
        <message>
            <source>The operation couldn’t be completed. (%1 error %2.)</source>
            <translation>The operation couldn’t be completed. (%1 error %2.)</translation>
        </message>
        <message>
            <source>The data couldn’t be read because it isn’t in the correct format.</source>
            <translation>The data couldn’t be read because it isn’t in the correct format.</translation>
        </message>
    </context>
    <context>
        <name>FileReading</name>
        <message>
            <source>The file “%1” couldn’t be opened because there is no such file.</source>
            <translation>The file “%1” couldn’t be opened because there is no such file.</translation>
        </message>
        <message>
            <source>“%1” could not be read: permission denied.</source>
            <translation>“%1” could not be read: permission denied.</translation>
        </message>
        <message>
            <source>“%1” could not be read: %2.</source>
            <translation>“%1” could not be read: %2.</translation>
        </message>
        <message>
            <source>The file “%1” couldn’t be opened because it is a folder.</source>
            <translation>The file “%1” couldn’t be opened because it is a folder.</translation>
        </message>
        <message>
            <source>The file “%1” couldn’t be opened because it is a named pipe, not a regular file.</source>
            <translation>The file “%1” couldn’t be opened because it is a named pipe, not a regular file.</translation>
        </message>
        <message>
            <source>The file “%1” couldn’t be opened because it is a device, not a regular file.</source>
            <translation>The file “%1” couldn’t be opened because it is a device, not a regular file.</translation>
        </message>
        <message>
            <source>The file “%1” couldn’t be opened because it is not a regular file.</source>
            <translation>The file “%1” couldn’t be opened because it is not a regular file.</translation>
        </message>
        <message>
            <source>The file “%1” couldn’t be opened because it is larger than %2 MB.</source>
            <translation>The file “%1” couldn’t be opened because it is larger than %2 MB.</translation>
        </message>
    </context>
    <context>
        <name>BirthdayListLocation</name>
        <message>
            <source>The file “%1” couldn’t be opened because there is no such file.</source>
            <translation>The file “%1” couldn’t be opened because there is no such file.</translation>
        </message>
        <message>
            <source>The list of birthdays has no file.</source>
            <translation>The list of birthdays has no file.</translation>
        </message>
        <message>
            <source>The location of the birthday list file couldn’t be read.</source>
            <translation>The location of the birthday list file couldn’t be read.</translation>
        </message>
    </context>
    <context>
        <name>AnnounceTableModel</name>
        <message>
            <source>no birthdays pending</source>
            <translation>no birthdays pending</translation>
        </message>
    </context>
    <context>
        <name>PrintCommand</name>
        <message>
            <source>cannot read the birthday list '%1': %2</source>
            <translation>cannot read the birthday list '%1': %2</translation>
        </message>
        <message>
            <source>cannot read the address book: %1</source>
            <translation>cannot read the address book: %1</translation>
        </message>
    </context>
    <context>
        <name>main</name>
        <message>
            <source>Reminds you of birthdays and anniversaries.</source>
            <translation>Reminds you of birthdays and anniversaries.</translation>
        </message>
        <message>
            <source>Print the version and exit.</source>
            <translation>Print the version and exit.</translation>
        </message>
        <message>
            <source>Print the announcement to standard output and exit.</source>
            <translation>Print the announcement to standard output and exit.</translation>
        </message>
        <message>
            <source>Take the given day as today (with --print or --ics).</source>
            <translation>Take the given day as today (with --print or --ics).</translation>
        </message>
        <message>
            <source>Begin each printed row with its kind: today, locked, missed, standard, or none for the row that says nothing is pending.</source>
            <translation>Begin each printed row with its kind: today, locked, missed, standard, or none for the row that says nothing is pending.</translation>
        </message>
        <message>
            <source>Birthday list files to open.</source>
            <translation>Birthday list files to open.</translation>
        </message>
        <message>
            <source>Not a date: %1</source>
            <translation>Not a date: %1</translation>
        </message>
        <message>
            <source>--with-kind goes with --print.</source>
            <translation>--with-kind goes with --print.</translation>
        </message>
        <message>
            <source>See “%1 --help” for the options.</source>
            <translation>See “%1 --help” for the options.</translation>
        </message>
        <message>
            <source>--print takes no files.</source>
            <translation>--print takes no files.</translation>
        </message>
        <message>
            <source>quillmere: no display found; quillmere --print prints the announcement
</source>
            <translation>quillmere: no display found; quillmere --print prints the announcement
</translation>
        </message>
        <message>
            <source>quillmere: the desktop application %1 cannot be started: %2</source>
            <translation>quillmere: the desktop application %1 cannot be started: %2</translation>
        </message>
    </context>
</TS>
