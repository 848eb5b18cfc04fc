<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>FileReading</name>
        <message>
            <source>“%1” could not be read: a part of its path is a file, not a folder.</source>
            <translation>“%1” could not be read: a part of its path is a file, not a folder.</translation>
        </message>
    </context>
    <context>
        <name>QMEvents</name>
        <message>
            <source>“%1” is empty.</source>
            <translation>“%1” is empty.</translation>
        </message>
        <message>
            <source>“%1” was written by a newer version of Quillmere.</source>
            <translation>“%1” was written by a newer version of Quillmere.</translation>
        </message>
        <message>
            <source>“%1” is not a birthday list (damaged, or another kind of file).</source>
            <translation>“%1” is not a birthday list (damaged, or another kind of file).</translation>
        </message>
    </context>
    <context>
        <name>PrintCommand</name>
        <message>
            <source>the birthday list '%1' was not found; using '%2'</source>
            <translation>the birthday list '%1' was not found; using '%2'</translation>
        </message>
        <message>
            <source>the settings file '%1' %2; using the defaults</source>
            <translation>the settings file '%1' %2; using the defaults</translation>
        </message>
    </context>
    <context>
        <name>SettingsStore</name>
        <message>
            <source>could not be read: permission denied</source>
            <translation>could not be read: permission denied</translation>
        </message>
        <message>
            <source>could not be read: %1</source>
            <translation>could not be read: %1</translation>
        </message>
        <message>
            <source>is a folder, not a file</source>
            <translation>is a folder, not a file</translation>
        </message>
        <message>
            <source>is not a regular file</source>
            <translation>is not a regular file</translation>
        </message>
        <message>
            <source>is not a settings file (damaged, or another kind of file)</source>
            <translation>is not a settings file (damaged, or another kind of file)</translation>
        </message>
    </context>
    <context>
        <name>VCardSources</name>
        <message>
            <source>could not be listed: %1</source>
            <translation>could not be listed: %1</translation>
        </message>
        <message>
            <source>a part of the path is a file, not a folder</source>
            <translation>a part of the path is a file, not a folder</translation>
        </message>
        <message>
            <source>is a link to something that does not exist</source>
            <translation>is a link to something that does not exist</translation>
        </message>
        <message>
            <source>could not be opened: %1</source>
            <translation>could not be opened: %1</translation>
        </message>
        <message>
            <source>is neither a folder nor a vCard file</source>
            <translation>is neither a folder nor a vCard file</translation>
        </message>
    </context>
    <context>
        <name>main</name>
        <message>
            <source>--date goes with --print or --ics.</source>
            <translation>--date goes with --print or --ics.</translation>
        </message>
    </context>
</TS>
