// Finding the user's address books on fixture homes built here: khard's and vdirsyncer's
// configurations, KDE's folder, Thunderbird's profiles in the three installations.

#include "addressbook/configtext.h"
#include "addressbook/contactdiscovery.h"
#include "thunderbirdbooks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks which address books ContactDiscovery::discover reports for home folders built on disk,
// and the ConfigText and Locations helpers on their own. A discovery test fills a temporary Home
// with configurations and books, wraps it in a DiscoveryContext whose HOME is that folder, and
// compares names, locations and problems with exact values. Order counts too, because names()
// joins the sources in the order they were returned. The metatype declaration below lets a
// LocationKind stand in a QTest data column and be fetched back by QFETCH.
Q_DECLARE_METATYPE(LocationKind)

namespace {

// A temporary folder playing the user's home. It is deleted with the object, so paths taken from
// it hold no longer than the test's local Home. The methods can be const because they change the
// disk, not the member.
class Home
{
public:
    // Without an argument this is the home itself. The path is only put together here; nothing has
    // to exist there.
    QString path(const QString& relative = {}) const
    {
        return relative.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(relative);
    }
    // Returns the absolute path so that a test can compare it with a reported location or problem.
    // Writing the same file twice replaces it, since WriteOnly truncates. A fixture that cannot be
    // written aborts the program, as later comparisons would mean nothing.
    QString write(const QString& relative, const QByteArray& bytes) const
    {
        const QString p = path(relative);
        // QFile makes no folders, so the parents have to be there before the open.
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(p));
        f.write(bytes);
        return p;
    }
    // Makes the folder with its parents but puts no card in it, for tests where an empty or
    // card-free folder matters.
    QString folder(const QString& relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }
    // A folder with one card in it, as khard and vdirsyncer keep them.
    QString vdir(const QString& relative) const
    {
        // The write creates the folder on the way: vdir("dav/family") leaves dav/family/a.vcf on
        // disk and returns the path of dav/family.
        write(relative + QStringLiteral("/a.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A;B\r\nEND:VCARD\r\n");
        return path(relative);
    }
    // The environment holds what the test passes plus HOME, nothing from the process running the
    // test. A variable such as XDG_CONFIG_HOME is therefore unset unless given here, which is how
    // the tests reach the default folders.
    DiscoveryContext context(const QHash<QString, QString>& more = {}) const
    {
        DiscoveryContext c;
        c.home = path();
        c.environment = more;
        // Inserted after the copy, so a HOME in the passed hash would be replaced and always
        // agrees with c.home.
        c.environment.insert(QStringLiteral("HOME"), path());
        return c;
    }

private:
    QTemporaryDir m_dir;
};

// One string for the whole result, such as "khard: family | khard: work", so a single comparison
// covers the number of sources, their order and their labels.
QString names(const DiscoveryResult& r)
{
    QStringList out;
    for (const DiscoveredSource& s : r.sources)
        out.append(s.displayName());
    return out.join(QStringLiteral(" | "));
}

// Writes a book in the Current layout, where the card is stored as vCard text, with one person who
// has a full birthday.
void writeCurrentBook(const QString& path)
{
    ThunderbirdBooks::Book book(path, ThunderbirdBooks::Layout::Current);
    book.addVCardCard(QStringLiteral("c1"),
                      ThunderbirdBooks::vcard(QStringLiteral("c1"), QStringLiteral("Ann"),
                                              QStringLiteral("Lee"), {"BDAY:19800512"}));
}

// The same for the Older layout, where a card is a set of named properties. The birthday is split
// into month and day, here 4 July without a year.
void writeOlderBook(const QString& path)
{
    ThunderbirdBooks::Book book(path, ThunderbirdBooks::Layout::Older);
    book.addCard(QStringLiteral("c2"), {{QStringLiteral("FirstName"), QStringLiteral("Bo")},
                                        {QStringLiteral("BirthMonth"), QStringLiteral("7")},
                                        {QStringLiteral("BirthDay"), QStringLiteral("4")}});
}

} // namespace

class TestContactDiscovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest pairs a test with its rows by name: expandsPaths_data fills the table, then
    // expandsPaths runs once per row. Renaming one of the two without the other breaks the
    // pairing.
    void expandsPaths_data();
    void expandsPaths();
    void readsPrefs();
    void kindOfLocation_data();
    void kindOfLocation();

    void problemsOfALocation();
    void khardBooks();
    void brokenConfigurationsAreNamedAndSkipped_data();
    void brokenConfigurationsAreNamedAndSkipped();
    void vdirsyncerCollections();
    void kdeFolder();
    void thunderbirdProfiles();
    void placeFoundTwiceIsListedOnce();
    void modulesAddTheirSources();
    void emptyHomeFindsNothing();
};

void TestContactDiscovery::expandsPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // relative to the home "/h"
    QTest::newRow("tilde") << "~" << "/h";
    // The trailing slash goes, so the result can be compared with paths that were built without
    // one.
    QTest::newRow("tilde slash") << "~/.contacts/" << "/h/.contacts";
    QTest::newRow("variable") << "$BOOKS/family" << "/data/books/family";
    // The braces end the name, so the x is joined to the value: "/data/books" and "x/y" give
    // "/data/booksx/y". Without them the name would read on into the x.
    QTest::newRow("braced variable") << "${BOOKS}x/y" << "/data/booksx/y";
    // An unset variable is left as written instead of becoming empty, which would turn this into
    // the quite different path /a/b.
    QTest::newRow("unset stays") << "/a/$NOPE/b" << "/a/$NOPE/b";
    QTest::newRow("lone dollar") << "/a/$" << "/a/$";
    QTest::newRow("unclosed brace") << "/a/${BOOKS" << "/a/${BOOKS";
    // The path is put under the home and then cleaned: the double slash collapses and "x/.."
    // cancels out, leaving contacts/y.
    QTest::newRow("relative from home") << "contacts//x/../y" << "/h/contacts/y";
    // A tilde counts as the home when it stands alone or before a slash. "~bob" is an ordinary
    // folder name here, so the path is taken as relative to /h.
    QTest::newRow("other user's tilde stays") << "~bob/x" << "/h/~bob/x";
}

void TestContactDiscovery::expandsPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // BOOKS is the one variable defined, which is what makes $NOPE unset in its row.
    const QHash<QString, QString> env{{QStringLiteral("BOOKS"), QStringLiteral("/data/books")}};
    QCOMPARE(ConfigText::expandPath(path, QStringLiteral("/h"), env), expected);
}

void TestContactDiscovery::readsPrefs()
{
    QString error;
    const auto prefs = ConfigText::parsePrefs(
        "// Mozilla User Preferences\n/* a block\n comment */\n"
        "user_pref(\"ldap_2.servers.a.description\", \"Fam\\\"ily \\u00e9\");\n"
        "user_pref(\"ldap_2.servers.a.dirType\", 101);\n"
        "user_pref(\"mail.x\", false); user_pref('q', -3);\n",
        &error);
    QVERIFY2(prefs, qPrintable(error));
    QCOMPARE(prefs->value(QStringLiteral("ldap_2.servers.a.description")).toString(),
             QStringLiteral("Fam\"ily \u00e9"));
    QCOMPARE(prefs->value(QStringLiteral("ldap_2.servers.a.dirType")).toLongLong(), 101);
    QCOMPARE(prefs->value(QStringLiteral("mail.x")), QVariant(false));
    QCOMPARE(prefs->value(QStringLiteral("q")).toLongLong(), -3);

    // The second call lacks its comma. The good first line does not rescue the result: parsing
    // fails as a whole, and the message counts lines from 1.
    QVERIFY(!ConfigText::parsePrefs("user_pref(\"a\", \"b\");\nuser_pref(\"c\" 1);\n", &error));
    QCOMPARE(error, QStringLiteral("line 2: a user_pref line that does not parse"));
    QVERIFY(!ConfigText::parsePrefs("user_pref(\"a\", \"unterminated);\n", &error));
}

void TestContactDiscovery::kindOfLocation_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<LocationKind>("kind");
    // None of these places is looked up successfully on disk, so the kind comes from the text:
    // first the prefix, then the .vcf ending, and a folder for the rest.
    QTest::newRow("thunderbird") << "thunderbird:/p/abook.sqlite" << LocationKind::Thunderbird;
    QTest::newRow("gnome") << "eds:system-address-book" << LocationKind::Gnome;
    QTest::newRow("missing card file") << "/nowhere/x.vcf" << LocationKind::VCardFile;
    QTest::newRow("missing folder") << "/nowhere/contacts" << LocationKind::VCardFolder;
}

void TestContactDiscovery::kindOfLocation()
{
    QFETCH(QString, location);
    QFETCH(LocationKind, kind);
    QCOMPARE(Locations::kindOf(location), kind);
    Home home;
    home.write(QStringLiteral("book.txt"), "x");
    // What exists on disk outweighs the ending: a file called book.txt is a card file, and a
    // folder called d.vcf is a folder. These checks do not depend on the row and simply repeat
    // with it.
    QCOMPARE(Locations::kindOf(home.path(QStringLiteral("book.txt"))), LocationKind::VCardFile);
    QCOMPARE(Locations::kindOf(home.folder(QStringLiteral("d.vcf"))), LocationKind::VCardFolder);
    // pathOf takes off the prefix and expands the tilde. It is given no context, so the expected
    // value uses the home of the running process and not the fixture.
    QCOMPARE(Locations::pathOf(QStringLiteral("thunderbird:~/x/abook.sqlite")),
             QDir::homePath() + QStringLiteral("/x/abook.sqlite"));
}

void TestContactDiscovery::problemsOfALocation()
{
    // The list holds near misses on purpose: /a/bookish begins with the same letters as /a/book,
    // and abook.sqlite-wal begins with the name of the database.
    const QStringList problems{QStringLiteral("'/a/book/x.vcf': bad"), QStringLiteral("'/a/bookish/y.vcf': other"),
                               QStringLiteral("'/a/book': gone"), QStringLiteral("'thunderbird:/p/abook.sqlite': damaged"),
                               QStringLiteral("'/p/abook.sqlite-wal': odd")};
    // A location owns the problems of its own path and of what lies below it, so x.vcf and the
    // folder itself match while /a/bookish does not. The order of the list is kept.
    QCOMPARE(Locations::problemsOf(QStringLiteral("/a/book"), problems),
             (QStringList{problems.at(0), problems.at(2)}));
    // A Thunderbird location is matched together with its prefix, and up to the end of the name,
    // so the -wal entry stays out.
    QCOMPARE(Locations::problemsOf(QStringLiteral("thunderbird:/p/abook.sqlite"), problems),
             QStringList{problems.at(3)});
}

void TestContactDiscovery::khardBooks()
{
    Home home;
    const QString family = home.vdir(QStringLiteral(".contacts/family"));
    const QString work = home.vdir(QStringLiteral("sync/work"));
    const QString friends = home.folder(QStringLiteral("friends")); // no card yet: still a book
    // Each book writes its path in another way: a tilde with a trailing slash, a variable in
    // double quotes followed by a comment, and a braced variable in single quotes. The sections
    // after the books hold settings that name no book and must be read without complaint.
    home.write(QStringLiteral("cfg/khard/khard.conf"),
               "# khard configuration\n"
               "[addressbooks]\n"
               "  [[family]]\n"
               "  path = ~/.contacts/family/\n"
               "  [[work]]\n"
               "  path = \"$SYNC/work\"   # synced\n"
               "  [[friends]]\n"
               "  path = '${HOME}/friends'\n"
               "  [[gone]]\n"
               "  path = ~/not/there\n"
               "[general]\n"
               "debug = no\n"
               "editor = vim, -i, NONE\n"
               "[contact table]\n"
               "display = first_name\n");
    // The configuration is found through XDG_CONFIG_HOME, as it lies in cfg and not in .config.
    // SYNC exists in this hash alone, so the book "work" proves that paths are expanded with the
    // context's environment.
    const DiscoveryContext c = home.context({{QStringLiteral("XDG_CONFIG_HOME"), home.path(QStringLiteral("cfg"))},
                                             {QStringLiteral("SYNC"), home.path(QStringLiteral("sync"))}});
    const DiscoveryResult r = ContactDiscovery::discover(c);
    // The book "gone" points to a folder that does not exist. It is left out without being
    // reported, as the empty problem list and the three names show.
    QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join(u'\n')));
    QCOMPARE(names(r), QStringLiteral("khard: family | khard: work | khard: friends"));
    QCOMPARE(r.locations(), QStringList({family, work, friends}));
    for (const DiscoveredSource& s : r.sources)
        QCOMPARE(s.kind, LocationKind::VCardFolder);
}

void TestContactDiscovery::brokenConfigurationsAreNamedAndSkipped_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    // The text expected after the quoted path of the file. Line numbers in it count from 1.
    QTest::addColumn<QString>("why");
    QTest::newRow("khard, a line that is no setting")
        << "cfg/khard/khard.conf"
        << QByteArray("[addressbooks]\n[[a]]\npath = ~/a\nthis is not a setting\n")
        << "line 4: neither a section nor a setting";
    QTest::newRow("khard, an unclosed quote")
        << "cfg/khard/khard.conf" << QByteArray("[addressbooks]\n[[a]]\npath = \"~/a\n")
        << "line 3: a quoted value that does not end";
    // Double brackets open a second-level section, but no first-level one came before it.
    QTest::newRow("khard, a subsection without its parent")
        << "cfg/khard/khard.conf" << QByteArray("[[a]]\npath = ~/a\n")
        << "line 1: a section nested deeper than its parent";
    QTest::newRow("vdirsyncer, a value that is no JSON")
        << "cfg/vdirsyncer/config"
        << QByteArray("[storage c]\ntype = \"filesystem\"\npath = ~/a\nfileext = \".vcf\"\n")
        << "line 1: the value of 'path' is not a JSON value";
    QTest::newRow("profiles.ini, a stray line")
        << ".thunderbird/profiles.ini" << QByteArray("[Profile0]\nPath=p\ngarbage\n")
        << "line 3: neither a section nor a setting";
}

void TestContactDiscovery::brokenConfigurationsAreNamedAndSkipped()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, why);
    Home home;
    // The places the broken files point to do exist: ~/a is a book, a/c would be a collection
    // below it, and .thunderbird/p holds a database. A reader that kept the part before the error
    // would find a source, and the last check would fail.
    home.vdir(QStringLiteral("a/c"));
    home.vdir(QStringLiteral("a"));
    writeCurrentBook(home.folder(QStringLiteral(".thunderbird/p")) + QStringLiteral("/abook.sqlite"));
    const QString path = home.write(file, text);
    const DiscoveryResult r = ContactDiscovery::discover(
        home.context({{QStringLiteral("XDG_CONFIG_HOME"), home.path(QStringLiteral("cfg"))}}));
    // Exactly one problem is expected, made of the quoted path and the reason: one broken file
    // must not cause follow-up messages.
    QCOMPARE(r.problems, QStringList(QStringLiteral("'%1': %2").arg(path, why)));
    QVERIFY2(r.sources.isEmpty(), qPrintable(names(r)));
}

void TestContactDiscovery::vdirsyncerCollections()
{
    Home home;
    const QString root = home.path(QStringLiteral(".local/share/vdirsyncer/contacts"));
    home.vdir(QStringLiteral(".local/share/vdirsyncer/contacts/default"));
    // The collection's name is read from this file, without the line break at its end. The folder
    // "work" has no such file and goes by its folder name.
    home.write(QStringLiteral(".local/share/vdirsyncer/contacts/default/displayname"), "Family & Friends\n");
    home.vdir(QStringLiteral(".local/share/vdirsyncer/contacts/work"));
    // Holds a card like its neighbours but must not be listed, because its name starts with a dot.
    home.vdir(QStringLiteral(".local/share/vdirsyncer/contacts/.hidden"));
    // A card lies here as well, so it is the storage's ".ics" setting that keeps the calendars out
    // and not a lack of cards.
    home.vdir(QStringLiteral("calendars/home"));
    // The card lies directly in the storage's folder, with no collection below it, so the folder
    // itself is the book.
    home.vdir(QStringLiteral("flat"));
    home.write(QStringLiteral("single.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:X\r\nEND:VCARD\r\n");
    // No XDG_CONFIG_HOME is given, so this is read from the default .config. The text covers a
    // JSON list running over two lines, settings written with a colon instead of an equals sign,
    // and a remote storage that has no local path and yields nothing.
    home.write(QStringLiteral(".config/vdirsyncer/config"),
               "[general]\n"
               "status_path = \"~/.vdirsyncer/status/\"\n"
               "\n"
               "[pair contacts]\n"
               "a = \"contacts_local\"\n"
               "b = \"contacts_remote\"\n"
               "collections = [\"from a\",\n"
               "    \"from b\"]\n"
               "metadata = [\"displayname\"]\n"
               "\n"
               "[storage contacts_local]\n"
               "type = \"filesystem\"\n"
               "path = \"$XDG_DATA_HOME/vdirsyncer/contacts/\"\n"
               "fileext = \".vcf\"\n"
               "\n"
               "[storage calendar_local]\n"
               "type = \"filesystem\"\n"
               "path = \"~/calendars/\"\n"
               "fileext = \".ics\"\n"
               "\n"
               "[storage flat_local]\n"
               "type: \"filesystem\"\n"
               "path: \"~/flat\"\n"
               "fileext: \".vcf\"\n"
               "\n"
               "[storage single]\n"
               "type = \"singlefile\"\n"
               "path = \"~/single.vcf\"\n"
               "\n"
               "[storage contacts_remote]\n"
               "type = \"carddav\"\n"
               "url = \"https://dav.example.invalid/\"\n"
               "password.fetch = [\"command\", \"pass\", \"dav\"]\n");
    const DiscoveryResult r = ContactDiscovery::discover(
        home.context({{QStringLiteral("XDG_DATA_HOME"), home.path(QStringLiteral(".local/share"))}}));
    QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join(u'\n')));
    // Storages come in the order of the file, collections of one storage by folder. Those without
    // collections are called after their section or folder: "flat" and "single".
    QCOMPARE(names(r), QStringLiteral("vdirsyncer: Family & Friends | vdirsyncer: work | "
                                      "vdirsyncer: flat | vdirsyncer: single"));
    QCOMPARE(r.sources.at(0).location, root + QStringLiteral("/default"));
    QCOMPARE(r.sources.at(2).location, home.path(QStringLiteral("flat")));
    QCOMPARE(r.sources.at(2).kind, LocationKind::VCardFolder);
    QCOMPARE(r.sources.at(3).kind, LocationKind::VCardFile);
}

void TestContactDiscovery::kdeFolder()
{
    Home home;
    // The folder is searched for as "contacts" under XDG_DATA_HOME, which is set to data below.
    const QString folder = home.vdir(QStringLiteral("data/contacts"));
    home.vdir(QStringLiteral(".local/share/contacts")); // not the data home given
    const DiscoveryResult r = ContactDiscovery::discover(
        home.context({{QStringLiteral("XDG_DATA_HOME"), home.path(QStringLiteral("data"))}}));
    QCOMPARE(names(r), QStringLiteral("KDE: Personal Contacts"));
    QCOMPARE(r.sources.first().location, folder);
}

void TestContactDiscovery::thunderbirdProfiles()
{
    Home home;
    // The ordinary installation: a relative profile with two books, and an absolute one.
    const QString main = home.folder(QStringLiteral(".thunderbird/x1.default-release"));
    writeCurrentBook(main + QStringLiteral("/abook.sqlite"));
    writeOlderBook(main + QStringLiteral("/abook-1.sqlite"));
    // A readable database that prefs.js names too, yet it must not appear: its file name is not
    // that of an address book.
    writeCurrentBook(main + QStringLiteral("/history.sqlite"));
    // Only abook-1.sqlite gets a description. The profile's abook.sqlite has none and is expected
    // under the standard name, Personal Address Book.
    home.write(QStringLiteral(".thunderbird/x1.default-release/prefs.js"),
               "// Mozilla User Preferences\n"
               "user_pref(\"ldap_2.servers.Family.description\", \"Family\");\n"
               "user_pref(\"ldap_2.servers.Family.filename\", \"abook-1.sqlite\");\n"
               "user_pref(\"ldap_2.servers.history.filename\", \"history.sqlite\");\n");
    // Lies outside .thunderbird, so it can be reached only through the absolute path in
    // profiles.ini.
    const QString elsewhere = home.folder(QStringLiteral("elsewhere/work-profile"));
    writeCurrentBook(elsewhere + QStringLiteral("/abook.sqlite"));
    home.write(QStringLiteral("elsewhere/work-profile/prefs.js"),
               "user_pref(\"ldap_2.servers.pab.description\", \"Work contacts\");\n"
               "user_pref(\"ldap_2.servers.pab.filename\", \"abook.sqlite\");\n");
    // Profile1 stands before Profile0, and the expected order follows the file, not the numbers.
    // The Install section has a Default but is no profile, and Profile2 names a missing folder;
    // both are passed over without a problem.
    home.write(QStringLiteral(".thunderbird/profiles.ini"),
               QStringLiteral("[Install4F96D1932A9F858E]\nDefault=x1.default-release\nLocked=1\n\n"
                              "[Profile1]\nName=work\nIsRelative=0\nPath=%1\n\n"
                              "[Profile0]\nName=default-release\nIsRelative=1\n"
                              "Path=x1.default-release\nDefault=1\n\n"
                              "[Profile2]\nName=deleted\nIsRelative=1\nPath=gone.default\n\n"
                              "[General]\nStartWithLastProfile=1\nVersion=2\n")
                   .arg(elsewhere)
                   .toUtf8());
    // The snap: books numbered past 9 come after 2; a prefs.js that does not parse.
    const QString snap = home.folder(QStringLiteral("snap/thunderbird/common/.thunderbird/s.default"));
    // Written in the wrong order on purpose. As text "abook-10" sorts before "abook-2", so the
    // expected 2 before 10 needs a comparison by number.
    writeCurrentBook(snap + QStringLiteral("/abook-10.sqlite"));
    writeCurrentBook(snap + QStringLiteral("/abook-2.sqlite"));
    // The call is never closed. The file is reported, but the books of the profile are still
    // listed, under their file names because no descriptions could be read.
    const QString brokenPrefs = home.write(
        QStringLiteral("snap/thunderbird/common/.thunderbird/s.default/prefs.js"), "user_pref(\"a\"\n");
    // The line ends are CRLF here; a carriage return left on the path would make the profile
    // folder impossible to find.
    home.write(QStringLiteral("snap/thunderbird/common/.thunderbird/profiles.ini"),
               "[Profile0]\r\nName=default\r\nIsRelative=1\r\nPath=s.default\r\n");
    // The Flatpak.
    const QString flatpak =
        home.folder(QStringLiteral(".var/app/org.mozilla.Thunderbird/.thunderbird/f.default"));
    writeOlderBook(flatpak + QStringLiteral("/abook.sqlite"));
    home.write(QStringLiteral(".var/app/org.mozilla.Thunderbird/.thunderbird/profiles.ini"),
               "[Profile0]\nName=default\nIsRelative=1\nPath=f.default\n");

    const DiscoveryResult r = ContactDiscovery::discover(home.context());
    QCOMPARE(r.problems,
             QStringList(QStringLiteral("'%1': line 1: a user_pref line that does not parse").arg(brokenPrefs)));
    // The ordinary installation comes first and has no addition in its label; then follow the snap
    // and the Flatpak, which are named after the profile.
    QCOMPARE(names(r), QStringLiteral("Thunderbird (work): Work contacts | "
                                      "Thunderbird (default-release): Personal Address Book | "
                                      "Thunderbird (default-release): Family | "
                                      "Thunderbird (default, snap): abook-2 | "
                                      "Thunderbird (default, snap): abook-10 | "
                                      "Thunderbird (default, Flatpak): Personal Address Book"));
    QCOMPARE(r.locations(),
             QStringList({QStringLiteral("thunderbird:") + elsewhere + QStringLiteral("/abook.sqlite"),
                          QStringLiteral("thunderbird:") + main + QStringLiteral("/abook.sqlite"),
                          QStringLiteral("thunderbird:") + main + QStringLiteral("/abook-1.sqlite"),
                          QStringLiteral("thunderbird:") + snap + QStringLiteral("/abook-2.sqlite"),
                          QStringLiteral("thunderbird:") + snap + QStringLiteral("/abook-10.sqlite"),
                          QStringLiteral("thunderbird:") + flatpak + QStringLiteral("/abook.sqlite")}));
    for (const DiscoveredSource& s : r.sources)
        QCOMPARE(s.kind, LocationKind::Thunderbird);
}

void TestContactDiscovery::placeFoundTwiceIsListedOnce()
{
    Home home;
    home.vdir(QStringLiteral("dav/family"));
    // Gives one folder two spellings, dav/family and link/family. khard is configured with the
    // second, while vdirsyncer finds the first as a collection of ~/dav.
    QFile::link(home.path(QStringLiteral("dav")), home.path(QStringLiteral("link")));
    home.write(QStringLiteral(".config/khard/khard.conf"),
               "[addressbooks]\n[[family]]\npath = ~/link/family\n");
    home.write(QStringLiteral(".config/vdirsyncer/config"),
               "[storage a]\ntype = \"filesystem\"\npath = \"~/dav\"\nfileext = \".vcf\"\n");
    const DiscoveryResult r = ContactDiscovery::discover(home.context());
    // The places are recognised as the same although the paths differ as text. The khard entry
    // stays, with the path as khard's file spells it and not the resolved one.
    QCOMPARE(names(r), QStringLiteral("khard: family"));
    QCOMPARE(r.sources.first().location, home.path(QStringLiteral("link/family")));
}

void TestContactDiscovery::modulesAddTheirSources()
{
    Home home;
    home.vdir(QStringLiteral(".local/share/contacts"));
    DiscoveryContext c = home.context();
    QString askedHome;
    // Stands for a module's finder. It records the home it was asked about, by reference, so
    // askedHome has to outlive the discover call.
    c.moreFinders.append([&askedHome](const DiscoveryContext& asked) {
        askedHome = asked.home;
        return QList<DiscoveredSource>{{QStringLiteral("eds:system-address-book"), LocationKind::Gnome,
                                        QStringLiteral("Personal"), QStringLiteral("GNOME"), {}}};
    });
    const DiscoveryResult r = ContactDiscovery::discover(c);
    // What modules add comes after the sources found by discovery itself.
    QCOMPARE(names(r), QStringLiteral("KDE: Personal Contacts | GNOME: Personal"));
    QCOMPARE(r.sources.last().kind, LocationKind::Gnome);
    QCOMPARE(askedHome, home.path());
}

void TestContactDiscovery::emptyHomeFindsNothing()
{
    Home home;
    // The folder is there but has no profiles.ini. That counts as nothing found and not as a
    // broken installation.
    home.folder(QStringLiteral(".thunderbird"));
    const DiscoveryResult r = ContactDiscovery::discover(home.context());
    QVERIFY(r.sources.isEmpty());
    QVERIFY(r.problems.isEmpty());
}

// Runs without a GUI application, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestContactDiscovery)
#include "tst_contactdiscovery.moc"
