/*
 * Checks how a user's editor command becomes an argument list and which program is tried when an
 * address book entry is opened. editorCommand is tested alone, as a function from command, uid and
 * file to arguments or a refusal with a reason. open is then run against a RecordingLauncher,
 * which starts nothing but writes down each request and answers as the row says, so the list of
 * calls shows the order of the fallbacks. LogCapture tells whether a failure was also logged.
 */
#include "desktop/addressbookopener.h"
#include "desktop/desktoplauncher.h"
#include "testenvironment.h"

#include <QHash>
#include <QTest>

namespace {

// Stands in for the desktop: it starts nothing, keeps the requests in order and answers with the
// values of starts and shows, which a test sets before it calls open.
class RecordingLauncher : public DesktopLauncher
{
public:
    QStringList calls;
    bool starts = true;
    bool shows = true;

    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        // The bar keeps the borders between arguments visible: "start khard|edit|ann" has three
        // parts, while a single argument "edit ann" would give "start khard|edit ann".
        calls.append(QStringLiteral("start ") + (QStringList{program} + arguments).join(u'|'));
        return starts;
    }
    bool showItems(const QList<QUrl>& files) override
    {
        // Records the first file only and needs a list that is not empty.
        calls.append(QStringLiteral("show ") + files.first().toString());
        return shows;
    }
    bool openUrl(const QUrl& url) override
    {
        calls.append(QStringLiteral("open ") + url.toString());
        return true;
    }
};

} // namespace

class TestAddressBookOpener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty argv in a row means that the command is refused.
    void editorCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("argv");
        const QString file = QStringLiteral("/home/u/contacts/a b.vcf");
        QTest::newRow("khard in a terminal")
            << "x-terminal-emulator -e khard edit {uid}"
            << "abc" << file << QStringList{"x-terminal-emulator", "-e", "khard", "edit", "abc"};
        QTest::newRow("file with a blank")
            << "kaddressbook --view {file}"
            << "abc" << file << QStringList{"kaddressbook", "--view", file};
        QTest::newRow("quotes in the command")
            << "editor '--title=Card {uid}' \"{file}\""
            << "x" << file << QStringList{"editor", "--title=Card x", file};
        // The command is split before values go in, so blanks, quotes and semicolons in a uid are
        // plain text and cannot add arguments.
        QTest::newRow("a value stays one argument")
            << "edit {uid}"
            << "a b'c\" ; rm -rf ~" << file << QStringList{"edit", "a b'c\" ; rm -rf ~"};
        // Values are not searched again: the uid "{file}" stays as it is, while the placeholder
        // {file} of the command becomes the path.
        QTest::newRow("placeholder text in a value stays")
            << "edit {uid} {file}"
            << "{file}" << file << QStringList{"edit", "{file}", file};
        QTest::newRow("option-like value inside an argument")
            << "edit --uid={uid}"
            << "-x" << file << QStringList{"edit", "--uid=-x"};
        // On its own the value would be read by the program as an option, so it is refused. Inside
        // "--uid=-x" above it cannot be mistaken for one.
        QTest::newRow("option-like value alone") << "khard edit {uid}"
                                                 << "--config=/tmp/evil" << file << QStringList();
        // The program itself must be written in the command; a value may not choose it.
        QTest::newRow("placeholder as the program") << "{file}"
                                                    << "x" << file << QStringList();
        QTest::newRow("no file to give") << "open {file}"
                                         << "x"
                                         << "" << QStringList();
        QTest::newRow("empty") << "  "
                               << "x" << file << QStringList();
        QTest::newRow("escapes, no expansion")
            << "a\\ b \"c\\\"d\" '$HOME' {uid}"
            << "x" << file << QStringList{"a b", "c\"d", "$HOME", "x"};
    }

    void editorCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, uid);
        QFETCH(QString, file);
        QFETCH(QStringList, argv);
        QString why;
        const std::optional<QStringList> result =
            AddressBookOpener::editorCommand(command, uid, file, &why);
        // value_or makes a refusal and an empty list look the same here; the next check adds that
        // a reason is given exactly when no arguments come back.
        QCOMPARE(result.value_or(QStringList()), argv);
        QCOMPARE(why.isEmpty(), !argv.isEmpty());
    }

    void opening_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("shows");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QStringList>("calls");
        const QString url = QStringLiteral("file:///home/u/contacts/ann.vcf");
        QTest::newRow("editor") << "khard edit {uid}" << true << true << "ann"
                                << QStringList{"start khard|edit|ann"};
        QTest::newRow("file manager") << "" << true << true << "ann" << QStringList{"show " + url};
        // showItems answers false, so the folder that holds the card is opened instead.
        QTest::newRow("no file manager: the folder")
            << "" << true << false << "ann"
            << QStringList{"show " + url, "open file:///home/u/contacts"};
        QTest::newRow("editor fails: the file manager")
            << "nosuchprogram {uid}" << false << true << "ann"
            << QStringList{"start nosuchprogram|ann", "show " + url};
        // The uid "-rf" would be an argument of its own, so the command is refused before any
        // start is recorded. The card is still shown, since its file name has no part in the
        // refusal.
        QTest::newRow("refused command: the file manager")
            << "khard edit {uid}" << true << true << "-rf"
            << QStringList{"show file:///home/u/contacts/minus.vcf"};
        // No card file and no program: there is nothing to call, and the log has to say so.
        QTest::newRow("nobody") << "" << true << true << "nobody" << QStringList();
        // A book with a program of its own (GNOME Contacts) shows the person there.
        QTest::newRow("the book's program") << "" << true << true << "gnome"
                                            << QStringList{"start gnome-contacts|--email=g@x"};
        QTest::newRow("the editor before the book's program")
            << "khard edit {uid}" << true << true << "gnome" << QStringList{"start khard|edit|gnome"};
        // Nothing follows the failed start, because this uid has no card file to show.
        QTest::newRow("the book's program fails")
            << "" << false << true << "gnome" << QStringList{"start gnome-contacts|--email=g@x"};
    }

    void opening()
    {
        QFETCH(QString, command);
        QFETCH(bool, starts);
        QFETCH(bool, shows);
        QFETCH(QString, uid);
        QFETCH(QStringList, calls);
        // The card files the address book knows.
        const QHash<QString, QString> files{{"ann", "/home/u/contacts/ann.vcf"},
                                            {"-rf", "/home/u/contacts/minus.vcf"}};
        RecordingLauncher recorder;
        recorder.starts = starts;
        recorder.shows = shows;
        // The program of a book that has one of its own.
        const QHash<QString, QStringList> programs{{"gnome", {"gnome-contacts", "--email=g@x"}}};

        LogCapture log;
        const auto program = programs.constFind(uid);
        // value gives an empty string for a uid that is not in the table, which is how "nobody"
        // and "gnome" come without a file.
        AddressBookOpener::open(recorder, command, uid, files.value(uid),
                                program == programs.constEnd() ? std::nullopt
                                                               : std::optional<QStringList>(*program));
        QCOMPARE(recorder.calls, calls);
        // Silence is expected if the start works, the command is not refused and the uid is known.
        // A row with shows false stays silent as well: opening the folder is no failure.
        QCOMPARE(log.lines().isEmpty(),
                 starts && (command.isEmpty() || uid != u"-rf") && uid != u"nobody");
    }
};

QTEST_GUILESS_MAIN(TestAddressBookOpener)
#include "tst_addressbookopener.moc"
