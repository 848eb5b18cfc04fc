/*
 * Tries several ways to show a person, going on to the next only when the one before could not be
 * used or started: the user's command, the book's own command, then the card file and at last its
 * folder. The user's command is split into words before the placeholders are filled in, and the
 * first word, the program, is never filled in. A command that fails is logged before the next way
 * is tried, and the first success ends the call.
 */
#include "desktop/addressbookopener.h"

#include "desktop/desktoplauncher.h"
#include "platform/logging.h"

#include <QFileInfo>
#include <QUrl>

namespace AddressBookOpener {

namespace {

const QString UidPlaceholder = QStringLiteral("{uid}");
const QString FilePlaceholder = QStringLiteral("{file}");

void logWarning(const QString& text)
{
    qCWarning(lcPlatform).noquote() << QStringLiteral("AddressBookOpener::open: ") + text;
}

// One pass over the argument, so that a value holding a placeholder's text stays as it is.
QString substitute(const QString& argument, const QString& uid, const QString& file, bool* usesFile)
{
    QString out;
    for (qsizetype i = 0; i < argument.size();) {
        if (argument.sliced(i).startsWith(UidPlaceholder)) {
            out += uid;
            i += UidPlaceholder.size();
        } else if (argument.sliced(i).startsWith(FilePlaceholder)) {
            // The flag is set here but never cleared, so one use in any argument is remembered
            // over all the calls editorCommand makes.
            out += file;
            *usesFile = true;
            i += FilePlaceholder.size();
        } else {
            out += argument.at(i++);
        }
    }
    return out;
}

} // namespace

QStringList splitCommand(const QString& command)
{
    QStringList words;
    QString word;
    // Tells an empty word from no word: an opening quote sets it too, so '' gives an empty
    // argument, which a test of the word's length would drop.
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        // Inside single quotes a backslash is an ordinary character, and only the next single
        // quote ends the part. A null quote means outside quotes.
        if (quote == u'\'') {
            if (c == u'\'')
                quote = QChar();
            else
                word += c;
        } else if (quote == u'"') {
            // Inside double quotes a backslash escapes only a double quote or another backslash;
            // before other characters it stays in the word.
            if (c == u'"')
                quote = QChar();
            else if (c == u'\\' && i + 1 < command.size() &&
                     (command.at(i + 1) == u'"' || command.at(i + 1) == u'\\'))
                word += command.at(++i);
            else
                word += c;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(std::exchange(word, QString()));
            inWord = false;
        } else {
            inWord = true;
            // Quotes do not end a word, they only change how it is read: a'b c'd gives the one
            // word "ab cd". A backslash at the very end of the command is kept as a character.
            if (c == u'\'' || c == u'"')
                quote = c;
            else if (c == u'\\' && i + 1 < command.size())
                word += command.at(++i);
            else
                word += c;
        }
    }
    // The last word has no blank after it to end it. A quote left open ends here too, with what
    // was read so far.
    if (inWord)
        words.append(word);
    return words;
}

std::optional<QStringList> editorCommand(const QString& command, const QString& uid,
                                         const QString& file, QString* why)
{
    const QStringList words = splitCommand(command);
    if (words.isEmpty()) {
        *why = QStringLiteral("the editor command is empty");
        return std::nullopt;
    }
    if (words.first().contains(UidPlaceholder) || words.first().contains(FilePlaceholder)) {
        *why = QStringLiteral("the editor command must not take its program from the card");
        return std::nullopt;
    }
    QStringList argv{words.first()};
    bool usesFile = false;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words.at(i);
        const QString value = substitute(word, uid, file, &usesFile);
        // Only a word that is nothing but a placeholder is checked. With the UID "-x", the word
        // "{uid}" is refused, while "id:{uid}" passes as "id:-x".
        if ((word == UidPlaceholder || word == FilePlaceholder) && value.startsWith(u'-')) {
            *why = QStringLiteral("'%1' would be taken for an option").arg(value);
            return std::nullopt;
        }
        argv.append(value);
    }
    // Can only be decided after the loop, as a person without a card file is no obstacle to a
    // command that never uses "{file}".
    if (usesFile && file.isEmpty()) {
        *why = QStringLiteral("the person has no card file");
        return std::nullopt;
    }
    return argv;
}

void open(DesktopLauncher& desktop, const QString& command, const QString& uid,
          const QString& file, const std::optional<QStringList>& bookCommand)
{
    if (!command.isEmpty()) {
        QString why;
        if (std::optional<QStringList> argv = editorCommand(command, uid, file, &why)) {
            // The list holds at least the program here, since editorCommand gives nullopt for an
            // empty command.
            const QString program = argv->takeFirst();
            if (desktop.startDetached(program, *argv))
                return;
            logWarning(QStringLiteral("could not start '%1'").arg(program));
        } else {
            logWarning(why);
        }
    }
    if (bookCommand && !bookCommand->isEmpty()) {
        QStringList argv = *bookCommand;
        const QString program = argv.takeFirst();
        if (desktop.startDetached(program, argv))
            return;
        logWarning(QStringLiteral("could not start '%1'").arg(program));
    }
    if (file.isEmpty()) {
        logWarning(QStringLiteral("no card file for UID '%1'").arg(uid));
        return;
    }
    // A launcher that cannot show items answers false, which leads to opening the folder that
    // holds the card.
    if (desktop.showItems({QUrl::fromLocalFile(file)}))
        return;
    if (!desktop.openUrl(QUrl::fromLocalFile(QFileInfo(file).absolutePath())))
        logWarning(QStringLiteral("could not show '%1'").arg(file));
}

} // namespace AddressBookOpener
