// What EdsAddressBook decides, over a double of EDS that a test can make do what a real one
// does only now and then: a read-only book (which a headless EDS on Debian 12 cannot be made
// to have: its local books are always writable), a contact that changes at every fetch, a
// module that is missing.

#include "addressbook/abmultivalue.h"
#include "addressbook/sourceflagstore.h"
#include "eds/edsaddressbook.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Active = QStringLiteral("harbordyne.Quillmere.active");

// The extra text goes in just before the END line and must bring its own line breaks. Both
// arguments are filled in by one arg() call, so a percent sign with a digit in the extra text
// would not be replaced.
QByteArray card(const QString& uid, const QString& extra = {})
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nFN:Ada Byron\r\nN:Byron;Ada;;;\r\n"
                          "BDAY:1815-12-10\r\n%2END:VCARD\r\n")
        .arg(uid, extra)
        .toUtf8();
}

// A book kept in a map. Tests set its fields directly to choose how it behaves, and read its
// counters to see which calls the address book made.
struct FakeBook : EdsBook
{
    bool readOnly = false;
    std::map<QString, QByteArray> cards;
    int modified = 0;
    int fetched = 0;
    // While set, each fetch first replaces the stored card, so the card another program holds is
    // never the one fetched before.
    bool changesAtEveryFetch = false;
    // The callback handed to watch(); a test calls it to play the part of EDS reporting a change.
    std::function<void(Changes)> onChange;

    bool isReadOnly() const override { return readOnly; }
    bool listCards(std::vector<EdsCard>* out, QString*) override
    {
        for (const auto& [uid, text] : cards)
            out->push_back({uid, text});
        return true;
    }
    std::optional<QByteArray> fetchCard(const QString& uid, QString*) override
    {
        ++fetched;
        // The fetch number goes into the note, so the texts differ from fetch to fetch: fetch 1,
        // fetch 2 and so on.
        if (changesAtEveryFetch)
            cards[uid] = card(uid, QStringLiteral("NOTE:fetch %1\r\n").arg(fetched));
        // An unknown uid gives no card and leaves the error text alone.
        const auto it = cards.find(uid);
        return it == cards.end() ? std::nullopt : std::optional<QByteArray>(it->second);
    }
    bool modifyCard(const QByteArray& vcard, QString*) override
    {
        ++modified;
        // Takes what follows the first UID: up to the end of that line, so a card with UID:c1 is
        // stored under c1. That text must not occur earlier in the card.
        const QString uid = QString::fromUtf8(vcard).section(QStringLiteral("UID:"), 1).section(u'\r', 0, 0);
        cards[uid] = vcard;
        return true;
    }
    bool watch(std::function<void(Changes)> callback, QString*) override
    {
        onChange = std::move(callback);
        return true;
    }
};

// Hands out its one book, which the test keeps looking at.
struct FakeService : EdsService
{
    // The test looks at the book through this pointer while ownership moves from the service to
    // the address book that opens it. The pointer is good only while that owner lives. It is
    // declared before owned, which is initialised from it.
    FakeBook* book = new FakeBook;
    std::unique_ptr<EdsBook> owned{book};

    std::optional<QList<EdsBookInfo>> books(QString*) override
    {
        return QList<EdsBookInfo>{{QStringLiteral("b1"), QStringLiteral("Family")}};
    }
    std::unique_ptr<EdsBook> open(const QString&, QString* error) override
    {
        // The book can be handed out once. A further open gives null with an error, so a test that
        // needs a second address book needs a second service.
        if (!owned)
            *error = QStringLiteral("opened twice");
        return std::move(owned);
    }
    void watchBooks(std::function<void()>) override {}
};

} // namespace

// Each test builds its own service and flag file, sets up the fake book and checks both the
// address book's answer and what reached the fake.
class TestEdsBookRules : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void readOnlyBookKeepsFlagsApart()
    {
        SourceFlagStore flags(m_dir.filePath(QStringLiteral("ro.flags")));
        auto service = std::make_shared<FakeService>();
        FakeBook* book = service->book;
        // Set before the address book is made, so that it finds the book read-only from the start.
        book->readOnly = true;
        book->cards[QStringLiteral("c1")] = card(QStringLiteral("c1"));
        EdsAddressBook ab(service, QString(), {QStringLiteral("eds:b1")}, flags);
        const ABPersonPtr person = ab.recordForUniqueId(QStringLiteral("b1/c1"));
        QVERIFY(person);

        // A date cannot be kept apart from the card, so the change is refused at once, while a
        // flag on the same person is accepted below.
        QVERIFY(!person->setValue(QVariant::fromValue(DateComponents{1815, 12, 11}),
                                  kABBirthdayComponentsProperty));
        QVERIFY(ab.dateChangeRefusal(person->uniqueId()).contains(QLatin1String("\"Family\"")));
        QVERIFY(person->setValue(qint64(0), Active));
        QVERIFY(ab.save());
        QCOMPARE(book->modified, 0);
        // The flag is stored under the book's location and the contact's uid, and the card itself
        // was never written.
        QCOMPARE(flags.flagsOf(QStringLiteral("eds:b1"), QStringLiteral("c1")).value(Active), QVariant(qint64(0)));

        // Read again, the person has the kept flag.
        SourceFlagStore again(flags.path());
        // The copied cards hold no flag, so the value read back can come only from the new store,
        // which read it from the file.
        auto second = std::make_shared<FakeService>();
        second->book->readOnly = true;
        second->book->cards = book->cards;
        EdsAddressBook reread(second, QString(), {QStringLiteral("eds:b1")}, again);
        QCOMPARE(reread.recordForUniqueId(QStringLiteral("b1/c1"))->valueForProperty(Active),
                 QVariant(qint64(0)));
    }

    void givesUpOnAContactThatNeverHoldsStill()
    {
        SourceFlagStore flags(m_dir.filePath(QStringLiteral("busy.flags")));
        auto service = std::make_shared<FakeService>();
        FakeBook* book = service->book;
        book->cards[QStringLiteral("c1")] = card(QStringLiteral("c1"));
        EdsAddressBook ab(service, QString(), {QStringLiteral("eds:b1")}, flags);
        // Switched on after opening, so the person is read normally and only the fetches made by
        // save() see a changing card.
        book->changesAtEveryFetch = true;
        const ABPersonPtr person = ab.recordForUniqueId(QStringLiteral("b1/c1"));
        QVERIFY(person->setValue(qint64(0), Active));
        QVERIFY(!ab.save());
        // Nothing was sent over another program's change; ours waits for the next save.
        QCOMPARE(book->modified, 0);
        QVERIFY(ab.hasUnsavedChanges());
        QCOMPARE(ab.writeProblems().size(), 1);
        // The contact now holds still. The change from above is still pending, so saving again is
        // enough, without setting the value once more.
        book->changesAtEveryFetch = false;
        QVERIFY(ab.save());
        QCOMPARE(book->modified, 1);
        QVERIFY(book->cards[QStringLiteral("c1")].contains("X-QUILLMERE-ACTIVE:0"));
        // A successful save also clears the problem that the failed one left.
        QCOMPARE(ab.writeProblems(), QStringList());
    }

    void tellsOurEchoFromAnotherProgram()
    {
        SourceFlagStore flags(m_dir.filePath(QStringLiteral("echo.flags")));
        auto service = std::make_shared<FakeService>();
        FakeBook* book = service->book;
        book->cards[QStringLiteral("c1")] = card(QStringLiteral("c1"));
        EdsAddressBook ab(service, QString(), {QStringLiteral("eds:b1")}, flags);
        ab.setQuietPeriod(10);
        QSignalSpy external(&ab, &AddressBook::changedExternally);
        QVERIFY(ab.recordForUniqueId(QStringLiteral("b1/c1"))->setValue(qint64(0), Active));
        QVERIFY(ab.save());
        // EDS sends our card back, its parameters in another order and REV added.
        book->onChange({{{QStringLiteral("c1"), card(QStringLiteral("c1"), QStringLiteral(
                                                         "REV:2027-01-01T00:00:00Z\r\nX-QUILLMERE-ACTIVE:0\r\n"))}},
                        {}});
        // Longer than the quiet period of 10, so a report would have come by now if the echo had
        // been taken for a change.
        QTest::qWait(50);
        QCOMPARE(external.count(), 0);
        // The second list holds the uids of removed contacts. None of our writes removes one, so
        // this has to be reported.
        book->onChange({{}, {QStringLiteral("c1")}});
        QTRY_COMPARE(external.count(), 1);
        QCOMPARE(ab.people().size(), 0);
    }

    void offersEveryBookFirstThenEachByName()
    {
        FakeService service;
        // Only lists the books and opens none, so the fake service still owns its book and deletes
        // it at the end.
        const QList<DiscoveredSource> found = EdsAddressBook::discoveredSources(&service);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0).location, QStringLiteral("eds:"));
        QCOMPARE(found.at(1).location, QStringLiteral("eds:b1"));
        QCOMPARE(found.at(1).displayName(), QStringLiteral("GNOME: Family"));
        QCOMPARE(found.at(1).kind, LocationKind::Gnome);
        // Even where GNOME cannot be asked, every book is the first run's default.
        QCOMPARE(EdsAddressBook::discoveredSources(nullptr).size(), 1);
    }

    void namesWhatIsMissing()
    {
        SourceFlagStore flags(m_dir.filePath(QStringLiteral("none.flags")));
        // Without a service, the given reason is reported once for each location, in the order of
        // the locations.
        EdsAddressBook ab(nullptr, QStringLiteral("the module is not installed"),
                          {QStringLiteral("eds:"), QStringLiteral("eds:b1")}, flags);
        QCOMPARE(ab.readProblems(), (QStringList{QStringLiteral("'eds:': the module is not installed"),
                                                 QStringLiteral("'eds:b1': the module is not installed")}));
    }

    void showsThePersonInGnomeContacts()
    {
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile program(bin + QStringLiteral("/gnome-contacts"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        // A lookup through PATH passes over files without the execute bit.
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin));

        SourceFlagStore flags(m_dir.filePath(QStringLiteral("show.flags")));
        auto service = std::make_shared<FakeService>();
        service->book->cards[QStringLiteral("c1")] = card(QStringLiteral("c1"));
        // The first contact has just a name, the second an address as well, which takes precedence
        // in the command.
        service->book->cards[QStringLiteral("c2")] =
            card(QStringLiteral("c2"), QStringLiteral("EMAIL:-x@example.org\r\n"));
        EdsAddressBook ab(service, QString(), {QStringLiteral("eds:b1")}, flags);
        const std::optional<QStringList> byName = ab.showCommand(QStringLiteral("b1/c1"));
        const std::optional<QStringList> byAddress = ab.showCommand(QStringLiteral("b1/c2"));
        // Put back before the comparisons: a failing QCOMPARE returns from the function and would
        // leave later tests with the changed PATH.
        qputenv("PATH", path);
        QCOMPARE(byName, (QStringList{program.fileName(), QStringLiteral("--search=Ada Byron")}));
        // The value stays in its option's argument, even one that looks like an option.
        QCOMPARE(byAddress, (QStringList{program.fileName(), QStringLiteral("--email=-x@example.org")}));
    }
};

QTEST_GUILESS_MAIN(TestEdsBookRules)
#include "tst_edsbookrules.moc"
