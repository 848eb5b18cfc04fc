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
    <name>QMEvents</name>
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
        <source>The file “%1” couldn’t be opened because you don’t have permission to view it.</source>
        <translation>The file “%1” couldn’t be opened because you don’t have permission to view it.</translation>
    </message>
    <message>
        <source>The file “%1” couldn’t be opened: %2.</source>
        <translation>The file “%1” couldn’t be opened: %2.</translation>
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
</TS>
