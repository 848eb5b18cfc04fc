#pragma once

// Shows a person of the address book on this desktop. With a command in the setting
// "AddressBookEditor" (such as "x-terminal-emulator -e khard edit {uid}"), that command runs:
// it is split into arguments at blanks, with '...' and "..." quoting and backslash escapes as
// a shell has them, but never run by one (nothing is expanded), and "{uid}" and "{file}" are
// then replaced inside each argument, so that a value always stays within its argument
// whatever it holds. A value that would stand alone as an argument starting with
// '-' is refused (it would be read as an option), and so is a placeholder in the program's
// place. Without a command, or when it cannot run, the person's card file is shown in the file
// manager, or else its folder is opened. Opening the card with its default application is no
// choice: some contacts programs import it as a new, duplicate person.

#include <QString>
#include <QStringList>
#include <optional>

class DesktopLauncher;

namespace AddressBookOpener {

QStringList splitCommand(const QString& command);

// The program and its arguments; nullopt, with the reason, when the command cannot be used.
std::optional<QStringList> editorCommand(const QString& command, const QString& uid,
                                         const QString& file, QString* why);

// Shows the person whose card is `file` (empty when the book knows none) through the launcher;
// command: the setting "AddressBookEditor", empty for none; bookCommand: the program of the
// person's book that shows it (AddressBook::showCommand), tried when there is no command or it
// cannot run, before the card file.
void open(DesktopLauncher& launcher, const QString& command, const QString& uid,
          const QString& file, const std::optional<QStringList>& bookCommand = std::nullopt);

} // namespace AddressBookOpener
