// The composition root: what it makes, when, and how the parts follow the settings.

#include "../addressbook/vdirfixture.h"
#include "addressbook/cardindex.h"
#include "addressbook/vcardaddressbook.h"
#include "app/application.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "testenvironment.h"

#include <QSignalSpy>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList uids(const AddressBook& book)
{
    QStringList list;
    for (const ABPersonPtr& person : book.people())
        list.append(person->uniqueId());
    return list;
}

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

    static std::unique_ptr<Application> make(const VdirFixture& dir)
    {
        Application::Parts parts;
        parts.settings = std::make_unique<SettingsStore>(dir.path("Quillmere.conf"));
        auto application = std::make_unique<Application>(std::move(parts));
        Defaults::registerDefaults(application->settings());
        return application;
    }

private Q_SLOTS:
    // The book is made from "AddressBookLocations" when first asked for, and reads the new
    // locations when the setting changes.
    void theAddressBookFollowsTheSetting()
    {
        VdirFixture dir;
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path("data")));
        const auto application = make(dir);
        qputenv("XDG_DATA_HOME", dataHome);
        SettingsStore& settings = application->settings();
        QCOMPARE(settings.stringArrayForKey(Keys::AddressBookLocations),
                 QStringList{dir.path("data/contacts")});
        dir.write("data/contacts/ann.vcf", VdirFixture::card("ann", "Lee;Ann;;;"));
        dir.write("other/bob.vcf", VdirFixture::card("bob", "Marley;Bob;;;"));
        QVERIFY(!application->addressBookIfMade());
        AddressBook& book = application->addressBook();
        QCOMPARE(uids(book), QStringList{"ann"});
        QSignalSpy changed(&book, &AddressBook::changedExternally);
        settings.setObject(QStringList{dir.path("other"), dir.path("data/contacts")},
                           Keys::AddressBookLocations);
        QCOMPARE(uids(book), (QStringList{"bob", "ann"}));
        QCOMPARE(changed.count(), 1);
        // A kind this build cannot read is said, not left out.
        settings.setObject(QStringList{dir.path("other"), QStringLiteral("nosuchkind:/x")},
                           Keys::AddressBookLocations);
        QCOMPARE(uids(book), QStringList{"bob"});
        QCOMPARE(book.readProblems().size(), 1);
        QVERIFY(book.readProblems().at(0).startsWith(QStringLiteral("'nosuchkind:/x': ")));
    }

    // The desktop's book keeps the card index at the path it was given, and writes nothing
    // else: the card folder holds what it held. Without a path (tests, the root's default)
    // there is no index anywhere.
    void theDesktopKeepsTheCardIndexWhereItIsTold_data()
    {
        QTest::addColumn<bool>("withIndex");
        QTest::newRow("with an index path") << true;
        QTest::newRow("without") << false;
    }
    void theDesktopKeepsTheCardIndexWhereItIsTold()
    {
        QFETCH(bool, withIndex);
        CardIndex::setSettleInterval(0);
        VdirFixture dir;
        dir.write("contacts/ann.vcf", VdirFixture::card("ann", "Lee;Ann;;;", {"BDAY:1980-05-12"}));
        dir.write("contacts/bob.vcf", VdirFixture::card("", "Marley;Bob;;;"));
        auto files = [&]() {
            QStringList all;
            QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                all << QDir(dir.path()).relativeFilePath(it.next());
            all.removeAll(QStringLiteral("Quillmere.conf")); // the settings' own
            all.sort();
            return all;
        };
        const QString index = dir.path("cache/Quillmere/addressbook.index");
        Application::Parts parts;
        parts.settings = std::make_unique<SettingsStore>(dir.path("Quillmere.conf"));
        if (withIndex)
            parts.cardIndexPath = index;
        Application application(std::move(parts));
        Defaults::registerDefaults(application.settings());
        application.settings().setObject(QStringList{dir.path("contacts")},
                                         Keys::AddressBookLocations);
        const QStringList before = files();
        QCOMPARE(uids(application.addressBook()),
                 (QStringList{"ann", VCardAddressBook::derivedUniqueId(
                                         dir.path("contacts/bob.vcf"), 0)}));
        // Never before the window is painted: not while the book is made.
        QVERIFY(!QFile::exists(index));
        QTest::qWait(50);
        QStringList expected = before;
        if (withIndex) {
            expected = (expected << QStringLiteral("cache/Quillmere/addressbook.index"));
            expected.sort();
            QCOMPARE(CardIndex::Reader::fromFile(index).size(), 2);
            QCOMPARE(QFileInfo(dir.path("cache/Quillmere")).permissions() &
                         (QFile::ReadOther | QFile::ReadGroup),
                     QFile::Permissions());
        }
        QCOMPARE(files(), expected);
        QVERIFY(!QFile::exists(CardIndex::standardPath()));
        CardIndex::setSettleInterval(2'000'000'000);
    }

    // A store that leaves the address book out never makes it.
    void noBookWhileNobodyAsks()
    {
        VdirFixture dir;
        const auto application = make(dir);
        application->settings().setBool(true, Keys::IgnoreAddressBook);
        application->events();
        application->announcer();
        QVERIFY(!application->addressBookIfMade());
        application->settings().setBool(false, Keys::IgnoreAddressBook);
        QVERIFY(application->addressBookIfMade());
    }

    // Paths are vCard folders and files; "thunderbird:" one of Thunderbird's books each.
    void theStandardKinds()
    {
        QTemporaryDir dir;
        const AddressBookSources sources = Application::standardAddressBookSources(
            std::make_shared<SourceFlagStore>(dir.filePath(QStringLiteral("flags"))));
        const AddressBookSources::Source* paths = sources.find(QString());
        QVERIFY(paths);
        QVERIFY(paths->open);
        QVERIFY(paths->readDates);
        QVERIFY(!paths->bookPerLocation);
        const AddressBookSources::Source* thunderbird = sources.find(QStringLiteral("thunderbird"));
        QVERIFY(thunderbird);
        QVERIFY(thunderbird->open && thunderbird->readDates && thunderbird->bookPerLocation);
    }

    // A first run takes every address book found, after the folder the setting always had; a
    // module's finder adds its own; a setting the user made stays as it is.
    void aFirstRunReadsTheAddressBooksFound()
    {
        VdirFixture dir;
        const auto application = make(dir);
        dir.write("home/.contacts/family/ann.vcf",
                  VdirFixture::card("ann", "Lee;Ann;;;", {"BDAY:1980-05-12"}));
        dir.write("home/.config/khard/khard.conf", "[addressbooks]\n[[family]]\npath = ~/.contacts/family\n");
        DiscoveryContext context;
        context.home = dir.path("home");
        AddressBookSources sources = Application::standardAddressBookSources(
            std::make_shared<SourceFlagStore>(dir.path("flags")));
        AddressBookSources::Source gnome;
        gnome.scheme = QStringLiteral("eds");
        gnome.open = [](const QStringList&) -> std::unique_ptr<AddressBook> { return nullptr; };
        gnome.discover = [](const DiscoveryContext&) {
            return QList<DiscoveredSource>{{QStringLiteral("eds:system-address-book"), LocationKind::Gnome,
                                            QStringLiteral("Personal"), QStringLiteral("GNOME"), {}}};
        };
        sources.add(gnome);
        SettingsStore& settings = application->settings();
        const QStringList before = settings.stringArrayForKey(Keys::AddressBookLocations);
        Application::useDiscoveredAddressBooks(settings, sources, context);
        const QStringList expected =
            before + QStringList{dir.path("home/.contacts/family"), QStringLiteral("eds:system-address-book")};
        QCOMPARE(settings.stringArrayForKey(Keys::AddressBookLocations), expected);
        QVERIFY(!settings.hasStoredValue(Keys::AddressBookLocations));
        // Once more (the print after the window): the same list, nothing twice.
        Application::useDiscoveredAddressBooks(settings, sources, context);
        QCOMPARE(settings.stringArrayForKey(Keys::AddressBookLocations), expected);
        // The user's own choice is never replaced.
        settings.setObject(QStringList{dir.path("other")}, Keys::AddressBookLocations);
        Application::useDiscoveredAddressBooks(settings, sources, context);
        QCOMPARE(settings.stringArrayForKey(Keys::AddressBookLocations), QStringList{dir.path("other")});
    }
};

QTEST_GUILESS_MAIN(TestApplication)
#include "tst_application.moc"
