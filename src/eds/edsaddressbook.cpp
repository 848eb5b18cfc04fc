/*
 * Presents the GNOME address books named by the locations as one AddressBook. arrange() opens,
 * keeps and closes books, and take() turns each card into a Contact with its ABPerson, keyed by
 * book and contact identifier. Later changes come in through receive(), gather in m_received and
 * are applied together by applyReceived() when m_quiet runs out. The people list of each book has
 * to agree with m_contacts, since rebuildPeople() fills m_people from both. Properties still
 * pending are laid over what a card says, so an update from outside does not undo them.
 */
#include "eds/edsaddressbook.h"

#include "addressbook/abmultivalue.h"
#include "addressbook/addressbook.h"
#include "addressbook/fileaccess.h"
#include "addressbook/locationkind.h"
#include "addressbook/sourceflagstore.h"
#include "addressbook/vcardpersons.h"
#include "formats/vcard/vcardcontact.h"
#include "platform/logging.h"

#include <QStandardPaths>

namespace {

constexpr qint64 MaximumPictureSize = 16 * 1024 * 1024;

void logWarning(const QString& text)
{
    qCWarning(lcPlatform).noquote() << QStringLiteral("EdsAddressBook: ") + text;
}

QString bookLocation(const QString& uid)
{
    return Locations::GnomeScheme + uid;
}

} // namespace

EdsAddressBook::EdsAddressBook(std::shared_ptr<EdsService> service, const QString& unavailable,
                               const QStringList& locations, SourceFlagStore& flags,
                               QObject* parent)
    : AddressBook(parent), m_service(std::move(service)), m_unavailable(unavailable), m_locations(locations),
      m_flags(flags)
{
    // Runs once per batch: the first change starts the 150 ms, and whatever arrives until they are
    // over is applied with it.
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(150);
    connect(&m_quiet, &QTimer::timeout, this, &EdsAddressBook::applyReceived);
    if (m_service) {
        // The service is shared and may outlive this object, so the callback must not hold a bare
        // pointer to it.
        QPointer<EdsAddressBook> self(this);
        m_service->watchBooks([self] {
            if (!self)
                return;
            // Only marked here; applyReceived() does the arranging, together with the contact
            // changes gathered by then.
            self->m_booksChanged = true;
            if (!self->m_quiet.isActive())
                self->m_quiet.start();
        });
    }
    arrange();
}

EdsAddressBook::~EdsAddressBook() = default;

QString EdsAddressBook::uniqueIdFor(const QString& bookUid, const QString& contactUid)
{
    // A contact's identifier counts only within its book, so the book goes in front: book "b1" and
    // contact "c7" give "b1/c7".
    return bookUid + u'/' + contactUid;
}

void EdsAddressBook::setLocations(const QStringList& locations)
{
    if (locations == m_locations)
        return;
    // Saved first, because arrange() drops the contacts of books no longer named together with
    // their pending changes.
    if (hasUnsavedChanges())
        save();
    m_locations = locations;
    if (arrange())
        Q_EMIT changedExternally();
}

void EdsAddressBook::setProblem(QMap<QString, QString>& problems, const QString& key,
                                const QString& problem)
{
    // A missing key reads as an empty text, so clearing a problem that was never set ends here
    // without a signal.
    if (problems.value(key) == problem)
        return;
    if (problem.isEmpty())
        problems.remove(key);
    else
        problems.insert(key, problem);
    Q_EMIT problemsChanged();
}

// Finds the wanted books, closes the others, then keeps or opens each wanted one in the order of
// the locations. Returns true when a book was closed or newly opened; the caller emits
// changedExternally().
bool EdsAddressBook::arrange()
{
    QMap<QString, QString> problems;
    QList<EdsBookInfo> wanted;
    // A book can be named by its own location and also by the one that stands for all books; it is
    // wanted once, at its first place.
    auto want = [&](const EdsBookInfo& info) {
        if (std::none_of(wanted.begin(), wanted.end(),
                         [&](const EdsBookInfo& w) { return w.uid == info.uid; }))
            wanted.append(info);
    };
    std::optional<QList<EdsBookInfo>> enabled;
    QString registryProblem = m_unavailable;
    if (m_service && !m_locations.isEmpty())
        enabled = m_service->books(&registryProblem);
    for (const QString& location : m_locations) {
        const QString uid = location.mid(Locations::GnomeScheme.size()).trimmed();
        if (!enabled) {
            // Without a list from the registry no book is wanted, so the open ones are closed
            // below and each location carries the reason.
            problems.insert(location, registryProblem);
        } else if (uid.isEmpty()) {
            // A location with nothing after the scheme stands for every enabled book.
            for (const EdsBookInfo& info : *enabled)
                want(info);
        } else {
            const auto found = std::find_if(enabled->begin(), enabled->end(),
                                            [&](const EdsBookInfo& i) { return i.uid == uid; });
            if (found != enabled->end())
                want(*found);
            else
                problems.insert(location, tr("GNOME has no enabled address book of this "
                                             "identifier"));
        }
    }
    bool changed = false;
    // Books no longer named are closed; their people go.
    for (auto it = m_books.begin(); it != m_books.end();) {
        const bool named = std::any_of(wanted.begin(), wanted.end(),
                                       [&](const EdsBookInfo& w) { return w.uid == it->info.uid; });
        if (named) {
            ++it;
            continue;
        }
        for (const QString& id : it->people)
            m_contacts.remove(id);
        it = m_books.erase(it);
        changed = true;
    }
    std::vector<Book> ordered;
    for (const EdsBookInfo& info : wanted) {
        auto open = std::find_if(m_books.begin(), m_books.end(),
                                 [&](const Book& b) { return b.info.uid == info.uid; });
        if (open != m_books.end()) {
            // A book that is already open keeps its people and its watch; just its description,
            // such as the display name, is renewed.
            open->info = info;
            ordered.push_back(std::move(*open));
            m_books.erase(open);
            continue;
        }
        QString error;
        // m_service cannot be null here: a book is wanted only when the service has listed it.
        std::unique_ptr<EdsBook> book = m_service->open(info.uid, &error);
        if (!book) {
            logWarning(QStringLiteral("cannot open '%1' (%2): %3").arg(info.uid, info.displayName, error));
            problems.insert(bookLocation(info.uid), error);
            continue;
        }
        Book b{info, bookLocation(info.uid), std::move(book), false, {}};
        b.readOnly = b.book->isReadOnly();
        // Watched before it is listed, so that nothing that changes in between is missed.
        const QString uid = info.uid;
        QPointer<EdsAddressBook> self(this);
        // The callback carries the identifier and not the Book, which is moved into another vector
        // below and may be closed before a change arrives.
        if (!b.book->watch([self, uid](EdsBook::Changes c) {
                if (self)
                    self->receive(uid, std::move(c));
            }, &error))
            logWarning(QStringLiteral("cannot follow the changes of '%1': %2").arg(info.uid, error));
        std::vector<EdsCard> cards;
        if (!b.book->listCards(&cards, &error)) {
            problems.insert(b.location, error);
            // The book is not kept as open, so the next arrange() tries it again.
            continue;
        }
        ordered.push_back(std::move(b));
        Book& added = ordered.back();
        // Each card stands alone: read on a few threads, the people then made in order.
        std::vector<EdsContact> reads(cards.size());
        // Each call writes its own slot of a vector that already has its full size, so no lock is
        // needed. take() changes the shared m_contacts and therefore stays outside.
        FileAccess::inParallel(qsizetype(cards.size()),
                               [&](qsizetype i) { reads[size_t(i)] = EdsCards::read(cards[size_t(i)].vcard); });
        for (size_t i = 0; i < cards.size(); ++i)
            take(added, cards[i].uid, std::move(reads[i]));
        changed = true;
    }
    // Has to precede rebuildPeople(), which walks m_books.
    m_books = std::move(ordered);
    if (problems != m_readProblems) {
        m_readProblems = problems;
        Q_EMIT problemsChanged();
    }
    if (changed)
        rebuildPeople();
    return changed;
}

// Builds a person's values in layers, the later ones winning: what the card says, then the
// separately kept flags for a contact that is never written, then the properties still pending.
ABValues EdsAddressBook::valuesFor(const Book& book, const Contact& contact,
                                   const EdsContact& read) const
{
    ABValues values = read.values;
    values.insert(kABUIDProperty, uniqueIdFor(book.info.uid, contact.uid));
    if (book.readOnly || !read.writable) {
        // For such a contact the flag store alone decides on the custom properties: one it does
        // not hold is removed even if the card has it.
        const QHash<QString, QVariant> kept = m_flags.flagsOf(bookLocation(contact.book), contact.uid);
        for (const VCardPersons::CustomProperty& p : VCardPersons::customProperties()) {
            const auto it = kept.constFind(p.name);
            if (it != kept.constEnd())
                values.insert(p.name, *it);
            else
                values.remove(p.name);
        }
    }
    // A contact being made has no person yet and so nothing pending.
    if (contact.person) {
        for (const QString& property : contact.pending) {
            const QVariant value = contact.person->valueForProperty(property);
            // An invalid value means that the property was taken away, and that removal has to
            // outlast a new reading of the card too.
            if (value.isValid())
                values.insert(property, value);
            else
                values.remove(property);
        }
        // The two properties carry the same dates, so a pending change of one has to reach the
        // other; otherwise the card's old dates would stay beside the new ones.
        if (contact.pending.contains(kABOtherDateComponentsProperty))
            values.insert(kABOtherDatesProperty, values.value(kABOtherDateComponentsProperty));
    }
    values.squeeze();
    return values;
}

// Adds the contact or updates the one already known, and returns whether its values changed. A
// card with a problem or without any identifier is logged and left out. The identifier given with
// the card goes before the one written in it.
bool EdsAddressBook::take(Book& book, const QString& cardUid, EdsContact read)
{
    const QString uid = cardUid.isEmpty() ? read.uid : cardUid;
    if (!read.problem.isEmpty() || uid.isEmpty()) {
        logWarning(QStringLiteral("a contact of '%1': %2")
                       .arg(book.info.uid, read.problem.isEmpty() ? QStringLiteral("it has no UID")
                                                                  : read.problem));
        return false;
    }
    const QString id = uniqueIdFor(book.info.uid, uid);
    auto it = m_contacts.find(id);
    if (it == m_contacts.end()) {
        Contact contact{nullptr, book.info.uid, uid, {}, {}};
        // Worked out before read is moved into the contact, since valuesFor() still needs it.
        const ABValues values = valuesFor(book, contact, read);
        contact.read = std::move(read);
        contact.person = std::make_shared<ABPerson>(id, values, this);
        m_contacts.insert(id, std::move(contact));
        book.people.append(id);
        return true;
    }
    const ABValues values = valuesFor(book, *it, read);
    // Stored even when the values turn out equal, because the picture and the writable mark are
    // read from here and not from the person.
    it->read = std::move(read);
    if (values == it->person->values())
        return false;
    // The person is changed in place, so pointers handed out earlier show the new values and
    // m_people needs no rebuilding.
    valuesOf(*it->person) = values;
    return true;
}

void EdsAddressBook::rebuildPeople()
{
    m_people.clear();
    for (const Book& book : m_books)
        for (const QString& id : book.people)
            m_people.append(m_contacts.value(id).person);
    noteChange();
}

// Keeps one entry per contact, the last one winning: a contact changed and then removed before the
// timer ends is left as nullopt, which stands for removal.
void EdsAddressBook::receive(const QString& bookUid, EdsBook::Changes changes)
{
    auto& received = m_received[bookUid];
    for (EdsCard& card : changes.changed) {
        // The card is parsed just when it came without an identifier; if it holds none either, the
        // change is dropped.
        const QString uid = card.uid.isEmpty() ? EdsCards::read(card.vcard).uid : card.uid;
        if (!uid.isEmpty())
            received.insert(uid, std::move(card.vcard));
    }
    for (const QString& uid : changes.removed)
        received.insert(uid, std::nullopt);
    // Not restarted by each change: a steady stream of them still shows within the period.
    if (!m_quiet.isActive())
        m_quiet.start();
}

void EdsAddressBook::applyReceived()
{
    bool changed = false;
    // Books come first, so that the changes below find a book opened just now, and those of a book
    // closed just now are skipped.
    if (std::exchange(m_booksChanged, false))
        changed = arrange();
    // Taken out whole, so that whatever is received from here on starts a new batch.
    const auto received = std::exchange(m_received, {});
    bool structure = false;
    for (auto b = received.begin(); b != received.end(); ++b) {
        Book* book = bookOf(b.key());
        if (!book)
            continue;
        for (auto c = b->begin(); c != b->end(); ++c) {
            const QString id = uniqueIdFor(book->info.uid, c.key());
            if (c->has_value()) {
                // Asked before take(), which adds an unknown contact and would make the answer
                // always true.
                const bool known = m_contacts.contains(id);
                if (take(*book, c.key(), EdsCards::read(**c))) {
                    changed = true;
                    structure = structure || !known;
                }
            } else if (m_contacts.remove(id)) {
                book->people.removeOne(id);
                changed = structure = true;
            }
        }
    }
    // m_people has to be rebuilt only when someone came or went. rebuildPeople() ends in
    // noteChange() itself, hence the else.
    if (structure)
        rebuildPeople();
    else if (changed)
        noteChange();
    if (changed)
        Q_EMIT changedExternally();
}

EdsAddressBook::Book* EdsAddressBook::bookOf(const QString& uid)
{
    for (Book& book : m_books)
        if (book.info.uid == uid)
            return &book;
    return nullptr;
}

const EdsAddressBook::Book* EdsAddressBook::bookOf(const QString& uid) const
{
    // The other overload changes nothing, and the result is const again for the caller.
    return const_cast<EdsAddressBook*>(this)->bookOf(uid);
}

QList<EdsBookInfo> EdsAddressBook::openBooks() const
{
    QList<EdsBookInfo> books;
    for (const Book& book : m_books)
        books.append(book.info);
    return books;
}

QList<std::pair<QString, int>> EdsAddressBook::peopleByLocation() const
{
    QList<std::pair<QString, int>> counts;
    for (const QString& location : m_locations) {
        const QString uid = location.mid(Locations::GnomeScheme.size()).trimmed();
        // A book named by two locations counts for both: with books of 5 and 3 people, the
        // location for all gives 8 and that of the first book 5, so the counts may add up to more
        // than there are people.
        int count = 0;
        for (const Book& book : m_books)
            if (uid.isEmpty() || book.info.uid == uid)
                count += int(book.people.size());
        counts.append({location, count});
    }
    return counts;
}

ABPersonPtr EdsAddressBook::recordForUniqueId(const QString& uniqueId) const
{
    // An unknown identifier gives a null pointer.
    return m_contacts.value(uniqueId).person;
}

bool EdsAddressBook::isNeverWritten(const Contact& contact) const
{
    const Book* book = bookOf(contact.book);
    // A contact whose book is no longer open counts as never written too.
    return !book || book->readOnly || !contact.read.writable;
}

// The pointer leads into m_contacts, so it is for use at once and not to be kept across a change
// of the contacts.
const EdsAddressBook::Contact* EdsAddressBook::contactOf(const ABPerson& person) const
{
    const auto it = m_contacts.constFind(person.uniqueId());
    return it == m_contacts.constEnd() ? nullptr : &*it;
}

ABPropertyType EdsAddressBook::typeOfProperty(const QString& property) const
{
    return VCardPersons::typeOf(property);
}

int EdsAddressBook::addPropertiesAndTypes(const QHash<QString, ABPropertyType>&)
{
    return 0; // the flags are always defined; nothing else can be
}

QStringList EdsAddressBook::readProblems() const
{
    QStringList problems;
    for (auto it = m_readProblems.begin(); it != m_readProblems.end(); ++it)
        problems.append(QStringLiteral("'%1': %2").arg(it.key(), it.value()));
    return problems;
}

QStringList EdsAddressBook::writeProblems() const
{
    QStringList problems;
    for (auto it = m_writeProblems.begin(); it != m_writeProblems.end(); ++it)
        problems.append(QStringLiteral("'%1': %2").arg(it.key(), it.value()));
    // A refusal is listed only where no write problem stands under the same key, so each key gives
    // one line.
    for (auto it = m_refusals.begin(); it != m_refusals.end(); ++it)
        if (!m_writeProblems.contains(it.key()))
            problems.append(QStringLiteral("'%1': %2").arg(it.key(), it.value()));
    return problems;
}

// An empty text means that nothing here speaks against the change, which is also the answer for an
// unknown contact. A read-only book is named as the reason before a card that cannot be rewritten.
QString EdsAddressBook::dateChangeRefusal(const QString& uniqueId) const
{
    const auto it = m_contacts.constFind(uniqueId);
    if (it == m_contacts.constEnd() || !isNeverWritten(*it))
        return {};
    const Book* book = bookOf(it->book);
    const QString name = book ? book->info.displayName : it->book;
    if (book && book->readOnly)
        return tr("This date comes from GNOME's address book \"%1\", which is read-only. Change "
                  "it where that address book is kept (GNOME Contacts, or the online account "
                  "it comes from); Quillmere shows the change at once.")
            .arg(name);
    return tr("This date is in a contact of GNOME's address book \"%1\" whose card Quillmere "
              "cannot rewrite without loss. Change it in GNOME Contacts; Quillmere shows the "
              "change at once.")
        .arg(name);
}

std::optional<QStringList> EdsAddressBook::showCommand(const QString& uniqueId) const
{
    const ABPersonPtr person = recordForUniqueId(uniqueId);
    const QString contacts = QStandardPaths::findExecutable(QStringLiteral("gnome-contacts"));
    // No command for an unknown person, nor where GNOME Contacts is not found on the search path.
    if (!person || contacts.isEmpty())
        return std::nullopt;
    // GNOME Contacts finds a person by an address, else by name; each value is bound to its
    // option in one argument, so that none can be read as an option of its own.
    const ABMultiValue emails = person->valueForProperty(kABEmailProperty).value<ABMultiValue>();
    if (emails.count() > 0) {
        // Prefers the primary address; when its identifier is not found the index is negative and
        // the first address serves.
        const qsizetype primary = emails.indexForIdentifier(emails.primaryIdentifier());
        return QStringList{contacts, QStringLiteral("--email=") +
                                         emails.valueAtIndex(primary >= 0 ? primary : 0).toString()};
    }
    QStringList name;
    for (const QString& property : {kABFirstNameProperty, kABMiddleNameProperty, kABLastNameProperty})
        if (const QString part = person->valueForProperty(property).toString(); !part.isEmpty())
            name.append(part);
    return QStringList{contacts, QStringLiteral("--search=") + name.join(u' ')};
}

QByteArray EdsAddressBook::imageDataForPerson(const ABPerson& person) const
{
    const Contact* contact = contactOf(person);
    if (!contact)
        return {};
    // A picture line in the card goes before a picture file. Without either, or when the file
    // cannot be read within MaximumPictureSize, the result is empty.
    if (!contact->read.photoLine.isEmpty())
        return VCardContact::pictureDataFromLine(contact->read.photoLine, contact->read.version);
    if (contact->read.photoFile.isEmpty())
        return {};
    const FileAccess::ReadResult r = FileAccess::read(contact->read.photoFile, MaximumPictureSize);
    return r.ok() ? r.bytes : QByteArray();
}
