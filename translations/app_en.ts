<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>DesktopWindows</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Main menu</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Sort By</source>
        <translation>&amp;Sort By</translation>
    </message>
    <message>
        <source>Sort By</source>
        <translation>Sort By</translation>
    </message>
</context>
<context>
    <name>MainController</name>
    <message>
        <source>The settings could not be read</source>
        <translation>The settings could not be read</translation>
    </message>
    <message>
        <source>The settings file “%1” %2. Quillmere uses its default settings for now. The file is left as it is until you change a setting; then it is kept beside the new one.</source>
        <translation>The settings file “%1” %2. Quillmere uses its default settings for now. The file is left as it is until you change a setting; then it is kept beside the new one.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save Copy As…</source>
        <translation>Save Copy As…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>New Birthday</source>
        <translation>New Birthday</translation>
    </message>
    <message>
        <source>Birthdays</source>
        <translation>Birthdays</translation>
    </message>
    <message>
        <source>All Birthdays</source>
        <translation>All Birthdays</translation>
    </message>
    <message>
        <source>Preferences…</source>
        <translation>Preferences…</translation>
    </message>
    <message>
        <source>Acknowledgments</source>
        <translation>Acknowledgments</translation>
    </message>
    <message>
        <source>List of birthdays could not be saved</source>
        <translation>List of birthdays could not be saved</translation>
    </message>
    <message>
        <source>Maybe the file is locked or the volume it is stored on is write-protected. If you quit now all changes will be lost.</source>
        <translation>Maybe the file is locked or the volume it is stored on is write-protected. If you quit now all changes will be lost.</translation>
    </message>
    <message>
        <source>Save to new location</source>
        <translation>Save to new location</translation>
    </message>
    <message>
        <source>Quit anyway</source>
        <translation>Quit anyway</translation>
    </message>
    <message>
        <source>Don&apos;t Quit</source>
        <translation>Don&apos;t Quit</translation>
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
        <source>Birthday List File Needs Update</source>
        <translation>Birthday List File Needs Update</translation>
    </message>
    <message>
        <source>The birthday list file format has changed in this version of Quillmere. Your current birthday list file will be automatically updated to the new format now.

Please do not run older versions of Quillmere anymore, because they would permanently delete the contents of your birthday list file.

Do you want to make a backup copy of your current birthday list file before continuing?</source>
        <translation>The birthday list file format has changed in this version of Quillmere. Your current birthday list file will be automatically updated to the new format now.

Please do not run older versions of Quillmere anymore, because they would permanently delete the contents of your birthday list file.

Do you want to make a backup copy of your current birthday list file before continuing?</translation>
    </message>
    <message>
        <source>Make Backup Copy and Continue</source>
        <translation>Make Backup Copy and Continue</translation>
    </message>
    <message>
        <source>Continue Without Backup</source>
        <translation>Continue Without Backup</translation>
    </message>
    <message>
        <source>Could Not Make Backup Copy</source>
        <translation>Could Not Make Backup Copy</translation>
    </message>
    <message>
        <source>There was an error while trying to make a backup copy of your birthday list file. Do you want to quit Quillmere now in order to manually make a backup?

If you continue, your birthday list file will be updated without making a backup.</source>
        <translation>There was an error while trying to make a backup copy of your birthday list file. Do you want to quit Quillmere now in order to manually make a backup?

If you continue, your birthday list file will be updated without making a backup.</translation>
    </message>
    <message>
        <source>Quit and Show Birthday List File in the File Manager</source>
        <translation>Quit and Show Birthday List File in the File Manager</translation>
    </message>
    <message>
        <source>Birthday lists (%1)</source>
        <translation>Birthday lists (%1)</translation>
    </message>
    <message>
        <source>Quillmere.birthdays</source>
        <translation>Quillmere.birthdays</translation>
    </message>
    <message>
        <source>Importing birthdays…</source>
        <translation>Importing birthdays…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Import progress</source>
        <translation>Import progress</translation>
    </message>
    <message>
        <source>Open Birthday List</source>
        <translation>Open Birthday List</translation>
    </message>
    <message>
        <source>Save a Copy of the Birthday List</source>
        <translation>Save a Copy of the Birthday List</translation>
    </message>
    <message>
        <source>Birthdays kept from the last time</source>
        <translation>Birthdays kept from the last time</translation>
    </message>
    <message>
        <source>When Quillmere last ended, the list of birthdays could not be saved; its birthdays were kept in “%1”. Open that list to save them where you want them.</source>
        <translation>When Quillmere last ended, the list of birthdays could not be saved; its birthdays were kept in “%1”. Open that list to save them where you want them.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Read every card file, without the index of the address book (with --print). Otherwise --print keeps that index in the cache folder ($XDG_CACHE_HOME/Quillmere), the only file it writes.</source>
        <translation>Read every card file, without the index of the address book (with --print). Otherwise --print keeps that index in the cache folder ($XDG_CACHE_HOME/Quillmere), the only file it writes.</translation>
    </message>
    <message>
        <source>--no-cache goes with --print.</source>
        <translation>--no-cache goes with --print.</translation>
    </message>
</context>
<context>
    <name>DesktopApplication</name>
    <message>
        <source>Quillmere cannot start: %1</source>
        <translation>Quillmere cannot start: %1</translation>
    </message>
    <message>
        <source>Quillmere cannot start</source>
        <translation>Quillmere cannot start</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>a symbolic link</source>
        <translation>a symbolic link</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>a file</source>
        <translation>a file</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>a special file</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>'%1' cannot be examined: %2</source>
        <translation>'%1' cannot be examined: %2</translation>
    </message>
    <message>
        <source>'%1' is %2, not %3 of Quillmere; remove it and start again</source>
        <translation>'%1' is %2, not %3 of Quillmere; remove it and start again</translation>
    </message>
    <message>
        <source>'%1' belongs to another user (uid %2); remove it and start again</source>
        <translation>'%1' belongs to another user (uid %2); remove it and start again</translation>
    </message>
    <message>
        <source>'%1' cannot be used as the lock: %2</source>
        <translation>'%1' cannot be used as the lock: %2</translation>
    </message>
    <message>
        <source>not a file of ours</source>
        <translation>not a file of ours</translation>
    </message>
    <message>
        <source>'%1' cannot be locked: %2</source>
        <translation>'%1' cannot be locked: %2</translation>
    </message>
    <message>
        <source>'%1' is not a folder that only this user can change</source>
        <translation>'%1' is not a folder that only this user can change</translation>
    </message>
    <message>
        <source>the program listening at '%1' does not answer; end it and start again</source>
        <translation>the program listening at '%1' does not answer; end it and start again</translation>
    </message>
    <message>
        <source>the running Quillmere (process %1) did not answer at '%2' within %3 seconds</source>
        <translation>the running Quillmere (process %1) did not answer at '%2' within %3 seconds</translation>
    </message>
    <message>
        <source>the program listening at '%1' runs as another user (uid %2); nothing was sent to it</source>
        <translation>the program listening at '%1' runs as another user (uid %2); nothing was sent to it</translation>
    </message>
</context>
</TS>
