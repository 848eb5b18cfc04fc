<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>AddressBookLocations</name>
        <message>
            <source>Add Folder…</source>
            <translation>Add Folder…</translation>
        </message>
        <message>
            <source>Add File…</source>
            <translation>Add File…</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Address book locations</source>
            <translation>Address book locations</translation>
        </message>
        <message>
            <source>Add address book folder</source>
            <translation>Add address book folder</translation>
        </message>
        <message>
            <source>Add address book file</source>
            <translation>Add address book file</translation>
        </message>
        <message>
            <source>Remove address book location</source>
            <translation>Remove address book location</translation>
        </message>
        <message>
            <source>Add Address Book Folder</source>
            <translation>Add Address Book Folder</translation>
        </message>
        <message>
            <source>Add Address Book File</source>
            <translation>Add Address Book File</translation>
        </message>
        <message>
            <source>vCard files (*.vcf *.vcard)</source>
            <translation>vCard files (*.vcf *.vcard)</translation>
        </message>
        <message>
            <source>Could not be read: %1</source>
            <translation>Could not be read: %1</translation>
        </message>
    </context>
    <context>
        <name>AnnounceColumnsModel</name>
        <message>
            <source>Picture</source>
            <translation>Picture</translation>
        </message>
        <message>
            <source>Drag to move the column</source>
            <translation>Drag to move the column</translation>
        </message>
    </context>
    <context>
        <name>AnnouncePreview</name>
        <message>
            <source>Preview of an announcement row</source>
            <translation>Preview of an announcement row</translation>
        </message>
    </context>
    <context>
        <name>Autostart</name>
        <message>
            <source>The folder could not be made.</source>
            <translation>The folder could not be made.</translation>
        </message>
    </context>
    <context>
        <name>ColumnEditor</name>
        <message>
            <source>Column template</source>
            <translation>Column template</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Add</translation>
        </message>
        <message>
            <source>Add Image</source>
            <translation>Add Image</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Remove</translation>
        </message>
        <message>
            <source>Insert Text Block</source>
            <translation>Insert Text Block</translation>
        </message>
        <message>
            <source>Announcement columns</source>
            <translation>Announcement columns</translation>
        </message>
        <message>
            <source>Add text column</source>
            <translation>Add text column</translation>
        </message>
        <message>
            <source>Add image column</source>
            <translation>Add image column</translation>
        </message>
        <message>
            <source>Remove selected columns</source>
            <translation>Remove selected columns</translation>
        </message>
        <message>
            <source>Insert text block</source>
            <translation>Insert text block</translation>
        </message>
        <message>
            <source>Cannot delete all columns</source>
            <translation>Cannot delete all columns</translation>
        </message>
        <message>
            <source>At least one column must remain.</source>
            <translation>At least one column must remain.</translation>
        </message>
    </context>
    <context>
        <name>PreferencesController</name>
        <message>
            <source>Preferences</source>
            <translation>Preferences</translation>
        </message>
        <message>
            <source>Primary screen</source>
            <translation>Primary screen</translation>
        </message>
        <message>
            <source>Screen %1</source>
            <translation>Screen %1</translation>
        </message>
        <message>
            <source>Screen %1 (not connected)</source>
            <translation>Screen %1 (not connected)</translation>
        </message>
        <message>
            <source>Fonts</source>
            <translation>Fonts</translation>
        </message>
        <message>
            <source>Start at login could not be changed: %1</source>
            <translation>Start at login could not be changed: %1</translation>
        </message>
        <message>
            <source>Announcement</source>
            <translation>Announcement</translation>
        </message>
        <message>
            <source>Days ahead</source>
            <translation>Days ahead</translation>
        </message>
        <message>
            <source> days</source>
            <translation> days</translation>
        </message>
        <message>
            <source>Announce events up to</source>
            <translation>Announce events up to</translation>
        </message>
        <message>
            <source>Top left</source>
            <translation>Top left</translation>
        </message>
        <message>
            <source>Top right</source>
            <translation>Top right</translation>
        </message>
        <message>
            <source>Bottom left</source>
            <translation>Bottom left</translation>
        </message>
        <message>
            <source>Bottom right</source>
            <translation>Bottom right</translation>
        </message>
        <message>
            <source>Corner</source>
            <translation>Corner</translation>
        </message>
        <message>
            <source>Screen</source>
            <translation>Screen</translation>
        </message>
        <message>
            <source>Announce the events missed since the last check</source>
            <translation>Announce the events missed since the last check</translation>
        </message>
        <message>
            <source>Columns (double-click a column to edit it, drag its header to move it):</source>
            <translation>Columns (double-click a column to edit it, drag its header to move it):</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>Preview</translation>
        </message>
        <message>
            <source>Window</source>
            <translation>Window</translation>
        </message>
        <message>
            <source>Show the announcement when there is something new</source>
            <translation>Show the announcement when there is something new</translation>
        </message>
        <message>
            <source>Don't show it when nothing is due</source>
            <translation>Don't show it when nothing is due</translation>
        </message>
        <message>
            <source>Closing it quits Quillmere</source>
            <translation>Closing it quits Quillmere</translation>
        </message>
        <message>
            <source>Ask for attention when announcing</source>
            <translation>Ask for attention when announcing</translation>
        </message>
        <message>
            <source>Play a sound when announcing</source>
            <translation>Play a sound when announcing</translation>
        </message>
        <message>
            <source>Mark the tray icon while an event is today</source>
            <translation>Mark the tray icon while an event is today</translation>
        </message>
        <message>
            <source>Layering:</source>
            <translation>Layering:</translation>
        </message>
        <message>
            <source>Ordinary window</source>
            <translation>Ordinary window</translation>
        </message>
        <message>
            <source>Above other windows</source>
            <translation>Above other windows</translation>
        </message>
        <message>
            <source>Hidden while Quillmere is not active</source>
            <translation>Hidden while Quillmere is not active</translation>
        </message>
        <message>
            <source>Extra row height:</source>
            <translation>Extra row height:</translation>
        </message>
        <message>
            <source>Extra row height</source>
            <translation>Extra row height</translation>
        </message>
        <message>
            <source>Style</source>
            <translation>Style</translation>
        </message>
        <message>
            <source>Standard</source>
            <translation>Standard</translation>
        </message>
        <message>
            <source>Today</source>
            <translation>Today</translation>
        </message>
        <message>
            <source>Locked</source>
            <translation>Locked</translation>
        </message>
        <message>
            <source>Missed</source>
            <translation>Missed</translation>
        </message>
        <message>
            <source>%1 colour</source>
            <translation>%1 colour</translation>
        </message>
        <message>
            <source>%1 font</source>
            <translation>%1 font</translation>
        </message>
        <message>
            <source>Font…</source>
            <translation>Font…</translation>
        </message>
        <message>
            <source>Choose the %1 font</source>
            <translation>Choose the %1 font</translation>
        </message>
        <message>
            <source>Background</source>
            <translation>Background</translation>
        </message>
        <message>
            <source>Background colour</source>
            <translation>Background colour</translation>
        </message>
        <message>
            <source>Dates</source>
            <translation>Dates</translation>
        </message>
        <message>
            <source>In common years, 29 February falls on 28 February (else on 1 March)</source>
            <translation>In common years, 29 February falls on 28 February (else on 1 March)</translation>
        </message>
        <message>
            <source>Show nicknames instead of names</source>
            <translation>Show nicknames instead of names</translation>
        </message>
        <message>
            <source>Address book</source>
            <translation>Address book</translation>
        </message>
        <message>
            <source>Leave out the address book</source>
            <translation>Leave out the address book</translation>
        </message>
        <message>
            <source>vCard folders and files:</source>
            <translation>vCard folders and files:</translation>
        </message>
        <message>
            <source>Command to edit a person:</source>
            <translation>Command to edit a person:</translation>
        </message>
        <message>
            <source>Command to edit a person</source>
            <translation>Command to edit a person</translation>
        </message>
        <message>
            <source>x-terminal-emulator -e khard edit {uid}</source>
            <translation>x-terminal-emulator -e khard edit {uid}</translation>
        </message>
        <message>
            <source>{uid} stands for the person's identifier, {file} for the file of the card. The command is run without a shell.</source>
            <translation>{uid} stands for the person's identifier, {file} for the file of the card. The command is run without a shell.</translation>
        </message>
        <message>
            <source>General</source>
            <translation>General</translation>
        </message>
        <message>
            <source>Start at login</source>
            <translation>Start at login</translation>
        </message>
        <message>
            <source>Check for updates automatically</source>
            <translation>Check for updates automatically</translation>
        </message>
        <message>
            <source>Problem</source>
            <translation>Problem</translation>
        </message>
        <message>
            <source>Sections</source>
            <translation>Sections</translation>
        </message>
        <message>
            <source>Address Book</source>
            <translation>Address Book</translation>
        </message>
    </context>
    <context>
        <name>QMColorWell</name>
        <message>
            <source>Colors</source>
            <translation>Colors</translation>
        </message>
        <message>
            <source>%1, opacity %2%</source>
            <translation>%1, opacity %2%</translation>
        </message>
    </context>
</TS>
