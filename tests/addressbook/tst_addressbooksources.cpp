// The kinds of address book by the scheme of their locations, and the one book over all of
// them: grouping, the order of the people, a kind nobody registered, new locations going to the
// right books, and saving and changes reaching the book a person came from.

#include "addressbook/addressbooksources.h"
#include "addressbook/combinedaddressbook.h"
#include "memoryaddressbook.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Counts its saves where they outlive the book.
class CountingBook final : public MemoryAddressBook
{
public:
    explicit CountingBook(int& saves) : m_saves(saves) {}
    bool save() override
    {
        ++m_saves;
        return MemoryAddressBook::save();
    }

private:
    int& m_saves;
};

// A kind whose book has one person per location, named by it; the books made and their saves
// are counted.
struct FakeKind
{
    explicit FakeKind(QString name) : scheme(std::move(name)) {}

    QString scheme;
    bool perLocation = false;
    int opened = 0;
    int saves = 0;
    QList<QPointer<MemoryAddressBook>> books;

    AddressBookSources::Source source()
    {
        return {scheme, [this](const QStringList& locations) -> std::unique_ptr<AddressBook> {
                    ++opened;
                    auto book = std::make_unique<CountingBook>(saves);
                    book->setLocations(locations);
                    for (const QString& location : locations)
                        book->addPerson(location, {{kABFirstNameProperty, location}});
                    book->setFileForPerson(locations.value(0), scheme + QStringLiteral(".file"));
                    books.append(book.get());
                    return book;
                },
                {}, perLocation, {}};
    }
};

QStringList uids(const AddressBook& book)
{
    QStringList list;
    for (const ABPersonPtr& person : book.people())
        list.append(person->uniqueId());
    return list;
}

} // namespace

class TestAddressBookSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void schemes_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("absolute path") << "/home/ada/contacts" << "";
        QTest::newRow("home") << "~/.local/share/contacts" << "";
        QTest::newRow("relative") << "contacts" << "";
        QTest::newRow("colon later in a path") << "/srv/a:b" << "";
        QTest::newRow("thunderbird") << "thunderbird:/home/ada/abook.sqlite" << "thunderbird";
        QTest::newRow("eds alone") << "eds:" << "eds";
        QTest::newRow("eds with a book") << "eds:system-address-book" << "eds";
        QTest::newRow("case is folded") << "EDS:x" << "eds";
    }
    void schemes()
    {
        QFETCH(QString, location);
        QFETCH(QString, scheme);
        QCOMPARE(AddressBookSources::schemeOf(location), scheme);
    }

    void groupsKeepTheOrderOfFirstAppearance()
    {
        const auto groups = AddressBookSources().groups(
            {"/a", "thunderbird:/t1", "~/b", "eds:", "thunderbird:/t2"});
        QCOMPARE(groups.size(), size_t(3));
        QCOMPARE(groups[0].scheme, QString());
        QCOMPARE(groups[0].locations, (QStringList{"/a", "~/b"}));
        QCOMPARE(groups[1].scheme, QStringLiteral("thunderbird"));
        QCOMPARE(groups[1].locations, (QStringList{"thunderbird:/t1", "thunderbird:/t2"}));
        QCOMPARE(groups[2].locations, QStringList{"eds:"});
    }

    // One book per kind, over that kind's locations; the people one kind after the other.
    void oneBookPerKind()
    {
        FakeKind paths{QString()}, bird{QStringLiteral("thunderbird")};
        AddressBookSources sources;
        sources.add(paths.source());
        sources.add(bird.source());
        const auto book = sources.open({"thunderbird:/t", "/a", "/b"});
        QCOMPARE(paths.opened, 1);
        QCOMPARE(bird.opened, 1);
        QCOMPARE(paths.books[0]->locations(), (QStringList{"/a", "/b"}));
        QCOMPARE(uids(*book), (QStringList{"thunderbird:/t", "/a", "/b"}));
        QCOMPARE(book->recordForUniqueId(QStringLiteral("/b"))->uniqueId(), QStringLiteral("/b"));
        QCOMPARE(book->fileForPerson(QStringLiteral("/a")), QStringLiteral(".file"));
        QCOMPARE(book->fileForPerson(QStringLiteral("thunderbird:/t")),
                 QStringLiteral("thunderbird.file"));
        QVERIFY(book->readProblems().isEmpty());
    }

    // A kind nobody registered is said, location by location, and the rest is read.
    void unregisteredKindIsAProblem()
    {
        FakeKind paths{QString()};
        AddressBookSources sources;
        sources.add(paths.source());
        const auto book = sources.open({"eds:", "/a"});
        QCOMPARE(uids(*book), QStringList{"/a"});
        QCOMPARE(book->readProblems().size(), 1);
        QVERIFY(book->readProblems().at(0).startsWith(QStringLiteral("'eds:': ")));
    }

    // New locations: a kept kind is told (its book stays the same object), a new kind gets a
    // book, a dropped one is closed with its changes written first.
    void newLocationsGoToTheirBooks()
    {
        FakeKind paths{QString()}, bird{QStringLiteral("thunderbird")};
        AddressBookSources sources;
        sources.add(paths.source());
        sources.add(bird.source());
        CombinedAddressBook book(sources, {"/a", "thunderbird:/t"});
        QSignalSpy changed(&book, &AddressBook::changedExternally);
        QSignalSpy problems(&book, &AddressBook::problemsChanged);
        QPointer<MemoryAddressBook> birdBook = bird.books[0];
        book.recordForUniqueId(QStringLiteral("thunderbird:/t"))
            ->setValue(QStringLiteral("Ada"), kABNicknameProperty);
        QVERIFY(book.hasUnsavedChanges());

        book.setLocations({"/a", "/c", "eds:"});
        QCOMPARE(paths.opened, 1);
        QCOMPARE(paths.books[0]->locations(), (QStringList{"/a", "/c"}));
        QVERIFY(!birdBook); // closed
        QCOMPARE(changed.count(), 1);
        QCOMPARE(problems.count(), 1);

        book.setLocations({"/a", "/c", "eds:", "thunderbird:/u"});
        QCOMPARE(bird.opened, 2);
        QCOMPARE(uids(book), (QStringList{"/a", "thunderbird:/u"}));
        QCOMPARE(changed.count(), 2);
    }

    void droppedBookSavesItsChanges()
    {
        FakeKind paths{QString()}, bird{QStringLiteral("thunderbird")};
        AddressBookSources sources;
        sources.add(paths.source());
        sources.add(bird.source());
        CombinedAddressBook book(sources, {"/a", "thunderbird:/t"});
        book.recordForUniqueId(QStringLiteral("thunderbird:/t"))
            ->setValue(QStringLiteral("Ada"), kABNicknameProperty);
        book.setLocations({"/a"});
        QVERIFY(!bird.books[0]);
        QCOMPARE(bird.saves, 1);
        QCOMPARE(paths.saves, 0);
        QVERIFY(!book.hasUnsavedChanges());
    }

    // A person's change reaches the book it came from; saving saves every book.
    void changesReachTheirOwnBook()
    {
        FakeKind paths{QString()}, bird{QStringLiteral("thunderbird")};
        AddressBookSources sources;
        sources.add(paths.source());
        sources.add(bird.source());
        CombinedAddressBook book(sources, {"/a", "thunderbird:/t"});
        QVERIFY(!book.hasUnsavedChanges());
        const ABPersonPtr person = book.recordForUniqueId(QStringLiteral("thunderbird:/t"));
        QCOMPARE(person->book(), bird.books[0].data());
        QVERIFY(person->setValue(QStringLiteral("Ada"), kABNicknameProperty));
        QVERIFY(bird.books[0]->hasUnsavedChanges());
        QVERIFY(!paths.books[0]->hasUnsavedChanges());
        QVERIFY(book.hasUnsavedChanges());
        QVERIFY(book.save());
        QCOMPARE(bird.books[0]->saveCount(), 1);
        QCOMPARE(paths.books[0]->saveCount(), 1);
        QVERIFY(!book.hasUnsavedChanges());
    }

    // Outside changes and problems of any book are the combined book's.
    void signalsOfTheBooksAreForwarded()
    {
        FakeKind paths{QString()}, bird{QStringLiteral("thunderbird")};
        AddressBookSources sources;
        sources.add(paths.source());
        sources.add(bird.source());
        CombinedAddressBook book(sources, {"/a", "thunderbird:/t"});
        QSignalSpy changed(&book, &AddressBook::changedExternally);
        QSignalSpy problems(&book, &AddressBook::problemsChanged);
        const quint64 generation = AddressBook::generation();
        bird.books[0]->announceExternalChange();
        QCOMPARE(changed.count(), 1);
        QVERIFY(AddressBook::generation() > generation);
        Q_EMIT paths.books[0]->problemsChanged();
        QCOMPARE(problems.count(), 1);
    }

    // A kind that reads each location alone gets a book per location, kept and dropped one
    // by one.
    void aBookPerLocation()
    {
        FakeKind bird(QStringLiteral("thunderbird"));
        bird.perLocation = true;
        AddressBookSources sources;
        sources.add(bird.source());
        CombinedAddressBook book(sources, {"thunderbird:/t1", "thunderbird:/t2"});
        QCOMPARE(bird.opened, 2);
        QCOMPARE(bird.books[0]->locations(), QStringList{"thunderbird:/t1"});
        QCOMPARE(uids(book), (QStringList{"thunderbird:/t1", "thunderbird:/t2"}));
        book.setLocations({"thunderbird:/t2", "thunderbird:/t3"});
        QVERIFY(!bird.books[0]);
        QVERIFY(bird.books[1]);
        QCOMPARE(bird.opened, 3);
        QCOMPARE(uids(book), (QStringList{"thunderbird:/t2", "thunderbird:/t3"}));
    }

    // A later registration of a scheme takes the place of the earlier one.
    void laterRegistrationReplaces()
    {
        FakeKind first{QStringLiteral("xy")}, second{QStringLiteral("xy")};
        AddressBookSources sources;
        sources.add(first.source());
        sources.add(second.source());
        sources.open({"xy:1"});
        QCOMPARE(first.opened, 0);
        QCOMPARE(second.opened, 1);
    }
};

QTEST_GUILESS_MAIN(TestAddressBookSources)
#include "tst_addressbooksources.moc"
