// The store's address-book share against real vCard folders: order, the "IgnoreAddressBook"
// switch, outside changes (by hand and by khard), and our own writes, which must not reload.

#include "khard.h"
#include "model/birthday.h"
#include "model/qmaddressbookevent.h"
#include "model/qmbirthday.h"
#include "addressbook/vcardaddressbook.h"
#include "platform/notificationcenter.h"
#include "settings/settingskeys.h"
#include "store/addressbookeventsource.h"
#include "store/addressbookpeoplesource.h"
#include "store/qmevents.h"
#include "testenvironment.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives three events, at indexes 0 to 2 in the tests: the birthday, the anniversary and "Boat
// trip". The itemN prefix ties a date to its label. The rewrite test replaces exact pieces of this
// text, so a change here must be repeated there, or replace() finds nothing and the card stays the
// same.
const QByteArray Alice = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:alice\r\nN:Liddell;Alice;;;\r\n"
                         "BDAY:1852-05-04\r\nitem1.X-ABDATE:1876-11-26\r\n"
                         "item1.X-ABLabel:_$!<Anniversary>!$_\r\nitem2.X-ABDATE:1865-07-04\r\n"
                         "item2.X-ABLabel:Boat trip\r\nEND:VCARD\r\n";
// The truncated vCard 4.0 date means 6 February without a year, which is why Bob's event is
// expected to report noYear().
const QByteArray Bob = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:bob\r\nN:Marley;Bob;;;\r\n"
                       "BDAY:--0206\r\nEND:VCARD\r\n";
const QByteArray Carol = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:carol\r\nN:Danvers;Carol;;;\r\n"
                         "BDAY:1968-03-15\r\nEND:VCARD\r\n";

QStringList names(const QMEventList& events)
{
    QStringList n;
    for (const auto& e : events)
        n << e->name();
    return n;
}

} // namespace

// Each test runs on its own folder with Alice's and Bob's cards, its own settings and its own
// book. The four events these cards give are the baseline for the counts and indexes in the tests.
class TestAddressBookSync : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedSettings> m_settings;
    std::unique_ptr<VCardAddressBook> m_book;

    QString vdir() const { return m_dir->filePath(QStringLiteral("contacts")); }
    // WriteOnly truncates, so writing an existing name replaces that card. The file is closed when
    // f goes out of scope, so the full text is on disk on return. A failing QVERIFY leaves this
    // helper but not the test that called it.
    void write(const QString& name, const QByteArray& card)
    {
        QFile f(QDir(vdir()).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(card);
    }
    VCardAddressBook& book() { return *m_book; }
    // The source the application gives its store: the events of this test's book.
    std::shared_ptr<AddressBookEventSource> people()
    {
        // The lambda looks up m_book when it is called and hands out a reference, not ownership.
        // The stores are locals of the tests, so they are gone before cleanup() destroys the book.
        return std::make_shared<AddressBookPeopleSource>(
            [this]() -> AddressBook& { return *m_book; });
    }

private Q_SLOTS:
    // The number prefixes give the cards the same order by file name as the tests expect of the
    // events: Alice, Bob, then Carol from "3-carol.vcf".
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(vdir());
        write(QStringLiteral("1-alice.vcf"), Alice);
        write(QStringLiteral("2-bob.vcf"), Bob);
        m_settings = std::make_unique<ScopedSettings>();
        m_settings->store().setObject(QStringList{vdir()}, Keys::AddressBookLocations);
        m_book = std::make_unique<VCardAddressBook>(QStringList{vdir()});
        // Must stay well below the 800 ms that ourOwnWritesDoNotReload() waits, or that test would
        // end before a wrong reload could show.
        m_book->setQuietPeriod(100);
    }

    void cleanup()
    {
        // Reverse order of init(): the book goes while its folder still exists, and the folder is
        // deleted last.
        m_book.reset();
        m_settings.reset();
        m_dir.reset();
    }

    void peopleInOrderAfterTheListFileBirthdays()
    {
        QMEvents store(true, QMEvents::Parts{m_settings->store(), testHub(), people()});
        QCOMPARE(names(store.events()),
                 (QStringList{"Alice Liddell", "Alice Liddell (Anniversary)", "Alice Liddell (Boat trip)",
                              "Bob Marley"}));
        QVERIFY(!store.dirty());

        const auto mine = Birthday::birthdayWithName(QStringLiteral("Mine"), DateComponents(1990, 1, 1), true, false);
        // Events are kept in the order they were added, so the address-book events are taken out
        // and put back behind "Mine". That makes one list birthday plus four contact events, with
        // Bob at index 4.
        store.removeAddressBookBirthdaysSilent();
        store.addBirthday(mine, true);
        store.addBirthdaysFromAddressBookSilent();
        QCOMPARE(names(store.events()).first(), QStringLiteral("Mine"));
        QCOMPARE(store.count(), 5);
        QVERIFY(store.events().at(4)->noYear());
    }

    void ignoringTheAddressBookDropsAndRestoresItsEvents()
    {
        QMEvents store(true, QMEvents::Parts{m_settings->store(), testHub(), people()});
        store.addBirthday(Birthday::birthdayWithName(QStringLiteral("Mine"), DateComponents(1990, 1, 1), true, false), true);
        // Created after "Mine" was added, so the count covers the settings change alone. Dropping
        // four events must give one post, not four.
        QSignalSpy posted(&testHub(), &NotificationCenter::birthdayChangedNotification);
        m_settings->store().setBool(true, Keys::IgnoreAddressBook);
        QCOMPARE(names(store.events()), QStringList{"Mine"});
        QCOMPARE(posted.count(), 1);
        QVERIFY(store.dirty());
        m_settings->store().setBool(false, Keys::IgnoreAddressBook);
        QCOMPARE(store.count(), 5);
        // Restored events go behind the list birthdays, although "Mine" was first added after
        // them.
        QCOMPARE(names(store.events()).first(), QStringLiteral("Mine"));

        // Ignored from the start: neither creating the store nor reading a file adds any.
        m_settings->store().setBool(true, Keys::IgnoreAddressBook);
        QMEvents ignoring(QMEvents::Parts{m_settings->store(), testHub(), people()});
        QCOMPARE(ignoring.count(), 0);
        const QString path = m_dir->filePath(QStringLiteral("list.birthdays"));
        // With the switch on again, the first store holds just "Mine", and that is what the file
        // passes to the second store.
        QVERIFY(store.saveFilename(path));
        QVERIFY(ignoring.openFilename(path, false));
        QCOMPARE(names(ignoring.events()), QStringList{"Mine"});
    }

    void outsideChangeReloadsAndKeepsTheListFileBirthdays()
    {
        QMEvents store(true, QMEvents::Parts{m_settings->store(), testHub(), people()});
        const auto a = Birthday::birthdayWithName(QStringLiteral("A"), DateComponents(1990, 1, 1), true, false);
        const auto b = Birthday::birthdayWithName(QStringLiteral("B"), DateComponents(1990, 1, 2), true, false);
        store.removeAddressBookBirthdaysSilent();
        store.addBirthdays({a, b}, true);
        store.addBirthdaysFromAddressBookSilent();
        // Index 2 is Alice's birthday, after a and b. Holding the pointer keeps the old object
        // alive, so its address cannot be reused and the later inequality is meaningful.
        const QMEventPtr aliceBefore = store.events().at(2);

        QSignalSpy posted(&testHub(), &NotificationCenter::birthdayChangedNotification);
        write(QStringLiteral("3-carol.vcf"), Carol);
        // wait() runs the event loop, which the book needs to notice the new card, and returns
        // true as soon as the post arrives.
        QVERIFY(posted.wait(5000));
        const QMEventList after = store.events();
        // Compares pointers: a reload must leave the list birthdays as the same objects, not equal
        // copies.
        QCOMPARE(after.at(0), QMEventPtr(a));
        QCOMPARE(after.at(1), QMEventPtr(b));
        QCOMPARE(names(after).mid(2), (QStringList{"Alice Liddell", "Alice Liddell (Anniversary)",
                                                   "Alice Liddell (Boat trip)", "Bob Marley",
                                                   "Carol Danvers"}));
        // Fresh objects that still compare equal to the old ones.
        QVERIFY(after.at(2) != aliceBefore);
        QVERIFY(after.at(2)->isEqual(*aliceBefore));
        QVERIFY(store.dirty());
    }

    // A card rewritten outside with the same dates (another day, another name, a flag) keeps
    // every event object; only that person's events are reported, and they read the new
    // values. A date that comes or goes makes the events again.
    void anOutsideRewriteChangesOnlyThatPersonsEvents_data()
    {
        // The column holds the whole new content of "1-alice.vcf"; inPlace tells whether the event
        // objects must survive the rewrite.
        QTest::addColumn<QByteArray>("alice");
        QTest::addColumn<bool>("inPlace");
        // replace() changes the array it is called on, so each row works on a copy of the
        // constant.
        QTest::newRow("another birthday") << QByteArray(Alice).replace("1852-05-04", "1852-05-05")
                                          << true;
        QTest::newRow("another name and a flag")
            << QByteArray(Alice).replace("Liddell;Alice", "Hargreaves;Alice")
                   .replace("END:VCARD", "X-QUILLMERE-ACTIVE:0\r\nEND:VCARD")
            << true;
        QTest::newRow("a date less") << QByteArray(Alice).replace("item2.X-ABDATE:1865-07-04\r\n", "")
                                     << false;
        // Two cards in one file: Alice is unchanged, but Carol brings an event more, so the list
        // cannot be kept in place.
        QTest::newRow("another person in the file") << QByteArray(Alice + Carol) << false;
    }

    void anOutsideRewriteChangesOnlyThatPersonsEvents()
    {
        QFETCH(QByteArray, alice);
        QFETCH(bool, inPlace);
        m_book->setQuietPeriod(0);
        QMEvents store(true, QMEvents::Parts{m_settings->store(), testHub(), people()});
        const QMEventList before = store.events();
        for (const QMEventPtr& e : before)
            e->name(); // what the events read is kept until it may have changed
        QSignalSpy changed(&store, &QMEvents::addressBookEventsChanged);
        QSignalSpy posted(&testHub(), &NotificationCenter::birthdayChangedNotification);
        write(QStringLiteral("1-alice.vcf"), alice);
        QVERIFY(posted.wait(5000));
        const QMEventList after = store.events();
        // Looks at what an event has stored without calling name(), which would fill it again. The
        // cast is valid because no list birthday was added, so "before" holds address-book events
        // alone.
        auto cached = [&](qsizetype i) {
            return static_cast<const QMAddressBookEvent&>(*before.at(i)).cachedName().has_value();
        };
        if (!inPlace) {
            // Events made again are announced by the general notification alone; the signal naming
            // single events is for changes in place.
            QCOMPARE(changed.count(), 0);
            QVERIFY(after.at(0) != before.at(0)); // made again
            // Bob's values hold unless the book cannot say who changed.
            QCOMPARE(cached(3), book().lastExternalChange().has_value());
            return;
        }
        QCOMPARE(changed.count(), 1);
        QCOMPARE(after, before); // the very same objects, in the same order
        // Only Alice's events read her again; Bob's keep what they read.
        QVERIFY(!cached(0) && !cached(1) && !cached(2));
        QVERIFY(cached(3));
        const QMEventList reported = changed.first().first().value<QMEventList>();
        QCOMPARE(reported, before.mid(0, 3)); // Alice's three, not Bob's
        // A new store on the same book reads the cards afresh, so equal values show that the kept
        // objects do not serve old data.
        QMEvents fresh(true, QMEvents::Parts{m_settings->store(), testHub(), people()});
        for (qsizetype i = 0; i < after.size(); ++i) {
            QCOMPARE(after.at(i)->name(), fresh.events().at(i)->name());
            QCOMPARE(after.at(i)->daysUntil(), fresh.events().at(i)->daysUntil());
            QCOMPARE(after.at(i)->active(), fresh.events().at(i)->active());
        }
        QVERIFY(store.dirty());
    }

    void ourOwnWritesDoNotReload()
    {
        QMEvents store(true, QMEvents::Parts{m_settings->store(), testHub(), people()});
        const QMEventList before = store.events();
        QSignalSpy posted(&testHub(), &NotificationCenter::birthdayChangedNotification);
        before.at(0)->setActive(false); // writes X-QUILLMERE-ACTIVE into alice's card
        // Index 1 is the anniversary, not the birthday, so its lock goes into the list of locked
        // dates and not into a flag for the whole card.
        before.at(1)->setLocked(true);
        QFile card(QDir(vdir()).filePath(QStringLiteral("1-alice.vcf")));
        QVERIFY(card.open(QIODevice::ReadOnly));
        const QByteArray text = card.readAll();
        QVERIFY2(text.contains("X-QUILLMERE-ACTIVE:0\r\n"), text.constData());
        QVERIFY(text.contains("X-QUILLMERE-LOCKED-DATES:"));
        // wait() returns false when the time runs out without a signal, which is the success case
        // here.
        QVERIFY(!posted.wait(800)); // well past the quiet period
        QCOMPARE(store.events(), before);
        QVERIFY(!store.events().at(0)->active());
        QVERIFY(store.events().at(1)->locked());
    }

    void aContactThatKhardCreatesShowsUp()
    {
        const Khard khard(m_dir->path(), vdir(), "4.0");
        if (!khard.isInstalled())
            QSKIP("khard is not installed");
        QMEvents store(true, QMEvents::Parts{m_settings->store(), testHub(), people()});
        QSignalSpy posted(&testHub(), &NotificationCenter::birthdayChangedNotification);
        // Starts at a value other than 0, so a run that leaves rc untouched does not pass as
        // success.
        int rc = -1;
        khard.run({QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("test")},
                  "First name : Grace\nLast name : Hopper\nBirthday : --12-09\n", &rc);
        QCOMPARE(rc, 0);
        QVERIFY(posted.wait(10000));
        const QMEventList events = store.events();
        // The test does not choose the name of the file khard writes, so Grace's place in the list
        // is unknown and she is looked up by name.
        const auto grace = std::find_if(events.cbegin(), events.cend(),
                                        [](const QMEventPtr& e) { return e->name() == QLatin1String("Grace Hopper"); });
        QVERIFY(grace != events.cend());
        QVERIFY((*grace)->noYear());
        QCOMPARE((*grace)->dateComponents()->month, 12);
        QCOMPARE((*grace)->dateComponents()->day, 9);
    }
};

// Supplies an application object with an event loop but no GUI, enough for the signals and waits
// above.
QTEST_GUILESS_MAIN(TestAddressBookSync)
#include "tst_addressbooksync.moc"
