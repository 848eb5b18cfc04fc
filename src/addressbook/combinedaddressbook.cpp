/*
 * Joins several address books into one: the locations are grouped by the source that can read
 * them, each group gets a book of its own, and queries are passed to these books or their answers
 * merged. arrange() sets up the parts for the constructor and again for setLocations(), keeping a
 * book whose group key is still there. Signals of the inner books are passed on through watch().
 * Lookups by unique id take the first part that knows the id, so the order of the parts decides
 * between duplicates.
 */
#include "addressbook/combinedaddressbook.h"

#include "platform/logging.h"

#include <utility>

CombinedAddressBook::CombinedAddressBook(const AddressBookSources& sources,
                                         const QStringList& locations, QObject* parent)
    : AddressBook(parent), m_sources(sources), m_locations(locations)
{
    // The result can be ignored here, as nobody can be connected to this object yet.
    arrange(locations);
}

CombinedAddressBook::~CombinedAddressBook() = default;

void CombinedAddressBook::watch(AddressBook& book)
{
    connect(&book, &AddressBook::changedExternally, this, [this, &book] {
        // Stored before the signal goes out, so that whoever reacts to it finds the new value in
        // place.
        m_lastExternalChange = book.lastExternalChange();
        Q_EMIT changedExternally();
    });
    connect(&book, &AddressBook::problemsChanged, this, &AddressBook::problemsChanged);
}

// Moves the book out and leaves its part in m_parts with a null pointer. arrange() later tells by
// that null which parts were kept, and the test for it here stops a book from being handed out
// twice.
std::unique_ptr<AddressBook> CombinedAddressBook::takeBook(const QString& key)
{
    for (Part& part : m_parts)
        if (part.book && part.key == key)
            return std::move(part.book);
    return nullptr;
}

// Returns true when a book was opened or dropped, not when kept books merely got other locations.
// With parts A and B and new groups A and C, A is kept, C opened and B dropped, so the result is
// true.
bool CombinedAddressBook::arrange(const QStringList& locations)
{
    std::vector<Part> parts;
    // The kept books and the locations they are to read, told once the parts are in place:
    // whoever reacts to what a book says meanwhile finds this book whole.
    std::vector<std::pair<AddressBook*, QStringList>> kept;
    QStringList unavailable;
    bool booksChanged = false;
    for (AddressBookSources::Group& group : m_sources.groups(locations)) {
        const AddressBookSources::Source* source = group.source;
        if (!source) {
            for (const QString& location : std::as_const(group.locations)) {
                unavailable.append(AddressBookSources::unavailableProblem(location));
                qCWarning(lcPlatform).noquote() << "CombinedAddressBook:" << unavailable.last();
            }
            continue;
        }
        std::unique_ptr<AddressBook> book = takeBook(group.key());
        if (book) {
            kept.emplace_back(book.get(), group.locations);
        } else {
            book = source->open(group.locations);
            watch(*book);
            booksChanged = true;
        }
        parts.push_back({group.key(), std::move(book)});
    }
    // From here on the dropped list holds the old parts, those whose book was kept being empty
    // shells.
    std::vector<Part> dropped = std::exchange(m_parts, std::move(parts));
    m_unavailable = std::move(unavailable);
    for (auto& [book, bookLocations] : kept)
        book->setLocations(bookLocations);
    // What no kind names any more: its changes are written before it goes.
    for (Part& part : dropped) {
        if (!part.book)
            continue;
        booksChanged = true;
        // Cut off before saving, so that nothing the book signals while it is written or destroyed
        // is passed on from here.
        disconnect(part.book.get(), nullptr, this, nullptr);
        if (part.book->hasUnsavedChanges())
            part.book->save();
        part.book.reset();
    }
    if (booksChanged)
        noteChange();
    return booksChanged;
}

void CombinedAddressBook::setLocations(const QStringList& locations)
{
    if (locations == m_locations)
        return;
    // Set before arrange(), since kept books may signal from within it and listeners may then ask
    // for peopleByLocation(), which goes by this list.
    m_locations = locations;
    const QStringList unavailableBefore = m_unavailable;
    // A book that stays says itself whether its people changed.
    if (arrange(locations)) {
        // This change comes from the new locations and not from a book, so what an earlier signal
        // left here must not be taken for its cause.
        m_lastExternalChange.reset();
        Q_EMIT changedExternally();
    }
    if (m_unavailable != unavailableBefore)
        Q_EMIT problemsChanged();
}

QList<AddressBook*> CombinedAddressBook::books() const
{
    QList<AddressBook*> books;
    for (const Part& part : m_parts)
        books.append(part.book.get());
    return books;
}

QList<ABPersonPtr> CombinedAddressBook::people() const
{
    // One book, the common case: its list as it is, shared rather than copied.
    if (m_parts.size() == 1)
        return m_parts.front().book->people();
    QList<ABPersonPtr> all;
    for (const Part& part : m_parts)
        all.append(part.book->people());
    return all;
}

ABPersonPtr CombinedAddressBook::recordForUniqueId(const QString& uniqueId) const
{
    for (const Part& part : m_parts)
        if (ABPersonPtr person = part.book->recordForUniqueId(uniqueId))
            return person;
    return nullptr;
}

// Returns true only if each book's save did, and also when there are no books.
bool CombinedAddressBook::save()
{
    bool saved = true;
    for (const Part& part : m_parts)
        saved = part.book->save() && saved;
    return saved;
}

bool CombinedAddressBook::hasUnsavedChanges() const
{
    for (const Part& part : m_parts)
        if (part.book->hasUnsavedChanges())
            return true;
    return false;
}

// The first book that knows the property decides; the built-in types serve only when none does, or
// when there are no books.
ABPropertyType CombinedAddressBook::typeOfProperty(const QString& property) const
{
    for (const Part& part : m_parts)
        if (const ABPropertyType type = part.book->typeOfProperty(property);
            type != kABErrorInProperty)
            return type;
    return builtInPropertyTypes().value(property, kABErrorInProperty);
}

int CombinedAddressBook::addPropertiesAndTypes(const QHash<QString, ABPropertyType>& properties)
{
    int added = 0;
    for (const Part& part : m_parts)
        added += part.book->addPropertiesAndTypes(properties);
    return added;
}

ABNameOrdering CombinedAddressBook::defaultNameOrdering() const
{
    return m_parts.empty() ? AddressBook::defaultNameOrdering()
                           : m_parts.front().book->defaultNameOrdering();
}

// Searches in the same order as recordForUniqueId(), so file, refusal and command come from the
// book that supplied the record. The pointer is borrowed and lasts only until arrange() drops that
// book.
AddressBook* CombinedAddressBook::bookOf(const QString& uniqueId) const
{
    for (const Part& part : m_parts)
        if (part.book->recordForUniqueId(uniqueId))
            return part.book.get();
    return nullptr;
}

QString CombinedAddressBook::fileForPerson(const QString& uniqueId) const
{
    const AddressBook* book = bookOf(uniqueId);
    return book ? book->fileForPerson(uniqueId) : QString();
}

QString CombinedAddressBook::dateChangeRefusal(const QString& uniqueId) const
{
    const AddressBook* book = bookOf(uniqueId);
    return book ? book->dateChangeRefusal(uniqueId) : QString();
}

std::optional<QStringList> CombinedAddressBook::showCommand(const QString& uniqueId) const
{
    const AddressBook* book = bookOf(uniqueId);
    return book ? book->showCommand(uniqueId) : std::nullopt;
}

QList<std::pair<QString, int>> CombinedAddressBook::peopleByLocation() const
{
    // Summed by location first, then listed in the order of m_locations: if two books report 2 and
    // 3 people for one location it shows 5, and a location no book reports shows 0.
    QHash<QString, int> counts;
    for (const Part& part : m_parts)
        for (const auto& [location, people] : part.book->peopleByLocation())
            counts[location] += people;
    QList<std::pair<QString, int>> result;
    for (const QString& location : m_locations)
        result.append({location, counts.value(location)});
    return result;
}

QStringList CombinedAddressBook::readProblems() const
{
    // Locations without a source come first, as no book exists that could report them.
    QStringList problems = m_unavailable;
    for (const Part& part : m_parts)
        problems.append(part.book->readProblems());
    return problems;
}

QStringList CombinedAddressBook::writeProblems() const
{
    QStringList problems;
    for (const Part& part : m_parts)
        problems.append(part.book->writeProblems());
    return problems;
}

// The people are the inner books' and call them; these are never asked.
bool CombinedAddressBook::acceptsValue(const ABPerson&, const QVariant&, const QString&) const
{
    return false;
}

bool CombinedAddressBook::acceptsRemoval(const ABPerson&, const QString&) const
{
    return false;
}

void CombinedAddressBook::personChanged(ABPerson&, const QString&) {}

QByteArray CombinedAddressBook::imageDataForPerson(const ABPerson&) const
{
    return {};
}
