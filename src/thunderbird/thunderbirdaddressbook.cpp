/*
 * Turns one Thunderbird book file into ABPerson objects and replaces the whole set when a later
 * reading differs. The constructor, the folder watcher and the retry timer all lead to take(), the
 * last two through reload(), which alone emits changedExternally(). In the other direction
 * acceptsValue() and acceptsRemoval() let only flag properties through, personChanged() hands them
 * to the flag store and save() saves that store. Reading problems and writing problems are kept
 * apart but announced by the same signal.
 */
#include "thunderbird/thunderbirdaddressbook.h"

#include "addressbook/contactdiscovery.h"
#include "addressbook/fileaccess.h"
#include "addressbook/folderwatcher.h"
#include "addressbook/locationkind.h"
#include "addressbook/sourceflagstore.h"
#include "addressbook/vcardpersons.h"
#include "formats/vcard/vcardcontact.h"
#include "platform/logging.h"
#include "thunderbird/thunderbirdcontact.h"
#include "thunderbird/thunderbirddatesreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// A book that stays locked longer than this many tries in a row is reported, and still tried.
constexpr int BusyReadsBeforeReport = 3;
// 16,777,216 bytes, the limit given when a photo file is read. Pictures embedded in a card do not
// pass through it.
constexpr qint64 MaximumPictureSize = 16 * 1024 * 1024;

void logWarning(const QString& text)
{
    qCWarning(lcPlatform).noquote() << QStringLiteral("ThunderbirdAddressBook: ") + text;
}

// The values of a person as the vCard book makes them from a card, with the flags this
// application keeps for it in its own file in place of any the card holds.
ABValues valuesFor(const VCardContact& contact, const QHash<QString, QVariant>& flags)
{
    ABValues values = VCardPersons::valuesFor(contact);
    // Only the listed custom properties are looked up, so any other entry in the store has no
    // effect here. A property without a stored flag keeps the card's value.
    for (const VCardPersons::CustomProperty& p : VCardPersons::customProperties()) {
        const auto it = flags.constFind(p.name);
        if (it != flags.constEnd())
            values.insert(p.name, *it);
    }
    return values;
}

} // namespace

// The store is kept by reference and must outlive the book. The name may be looked up from m_path,
// so m_path has to stay declared before m_name.
ThunderbirdAddressBook::ThunderbirdAddressBook(const QString& location, SourceFlagStore& flags,
                                               const QString& name, QObject* parent)
    : AddressBook(parent), m_location(location), m_path(Locations::pathOf(location)),
      m_name(name.isEmpty() ? ContactDiscovery::thunderbirdBookName(m_path) : name), m_flags(flags),
      m_watcher(new FolderWatcher(this))
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(1000);
    connect(&m_retry, &QTimer::timeout, this, &ThunderbirdAddressBook::reload);
    // The folder is watched, not the file alone, because SQLite creates and removes the -wal and
    // -journal files beside it. Changes to other files in the folder are filtered out below,
    // unless the watcher asks for a full rescan.
    const QString folder = QFileInfo(m_path).absolutePath();
    const QSet<QString> watched{m_path, m_path + QStringLiteral("-wal"),
                                m_path + QStringLiteral("-journal")};
    connect(m_watcher, &FolderWatcher::changed, this,
            [this, watched](const QSet<QString>& paths, bool rescanAll) {
                if (rescanAll || paths.intersects(watched))
                    reload();
            });
    m_watcher->setFolders({folder});
    // Watching is set up before this first read, so that a change made meanwhile can still be
    // noticed. Calling take() directly keeps the constructor from emitting changedExternally().
    take(ThunderbirdBookReader::read(m_path));
}

ThunderbirdAddressBook::~ThunderbirdAddressBook() = default;

// Both functions hold a share of the store, but an opened book has only a reference to it, so some
// owner of the store must remain for as long as the book does.
AddressBookSources::Source ThunderbirdAddressBook::source(std::shared_ptr<SourceFlagStore> flags)
{
    AddressBookSources::Source source;
    source.scheme = QStringLiteral("thunderbird");
    source.bookPerLocation = true;
    source.open = [flags](const QStringList& locations) -> std::unique_ptr<AddressBook> {
        Q_ASSERT(locations.size() == 1);
        return std::make_unique<ThunderbirdAddressBook>(locations.value(0), *flags);
    };
    // A book is one file that SQLite reads quickly as it is: no index of its own.
    source.readDates = [flags](const QStringList& locations, const QString&) {
        return ThunderbirdDatesReader::read(locations, flags.get());
    };
    return source;
}

void ThunderbirdAddressBook::setQuietPeriod(int milliseconds)
{
    m_watcher->setQuietPeriod(milliseconds);
}

bool ThunderbirdAddressBook::reload()
{
    // A busy reading counts as unchanged. If the book was locked at construction, the first
    // reading that succeeds counts as a change even when it holds no cards.
    const bool changed = take(ThunderbirdBookReader::read(m_path));
    if (changed)
        Q_EMIT changedExternally();
    return changed;
}

// Only a busy reading is turned away. One with another problem has that problem reported, and its
// cards are then compared and taken like those of a good reading.
bool ThunderbirdAddressBook::take(ThunderbirdReading reading)
{
    if (reading.busy) {
        // What was read before stands until the writer is done.
        if (++m_busyReads >= BusyReadsBeforeReport)
            setProblem(reading.problem);
        m_retry.start();
        return false;
    }
    m_busyReads = 0;
    if (!reading.ok())
        logWarning(QStringLiteral("'%1' %2").arg(m_path, reading.problem));
    // An empty problem is passed on too: this is what clears an earlier report once the book can
    // be read.
    setProblem(reading.problem);
    // Without m_read, a first reading of an empty book would equal the still empty m_cards and
    // pass for no change.
    if (m_read && reading.cards == m_cards)
        return false;
    m_read = true;
    m_cards = std::move(reading.cards);
    // One differing card is enough to rebuild everything. People handed out earlier are then no
    // longer the book's objects and must be looked up again by uid.
    m_people.clear();
    m_byUid.clear();
    m_pictures.clear();
    const QString photos = QFileInfo(m_path).absolutePath() + QStringLiteral("/Photos/");
    for (const ThunderbirdCard& card : m_cards) {
        // The uid is the key to the person, the flags and the picture, so a card without one is
        // left out, and of several cards with the same uid the first wins.
        if (card.uid.isEmpty() || m_byUid.contains(card.uid))
            continue;
        const ThunderbirdContact c = ThunderbirdContact::of(card);
        auto person = std::make_shared<ABPerson>(
            card.uid, valuesFor(c.contact, m_flags.flagsOf(m_location, card.uid)), this);
        m_people.append(person);
        m_byUid.insert(card.uid, person);
        // An embedded picture goes before a named file. Only the place of the picture is noted
        // here; the data is fetched in imageDataForPerson(). A name with a slash, such as
        // "a/b.png", gets no picture, since names are taken to lie directly in Photos.
        if (!c.photoLine.isEmpty())
            m_pictures.insert(card.uid, Picture{c.photoLine, c.version, {}});
        else if (!c.photoName.isEmpty() && !c.photoName.contains(u'/'))
            m_pictures.insert(card.uid, Picture{{}, c.version, photos + c.photoName});
    }
    noteChange();
    return true;
}

void ThunderbirdAddressBook::setProblem(const QString& problem)
{
    // Repeated readings with the same problem stay quiet; only a new or cleared problem is
    // announced.
    if (problem == m_problem)
        return;
    m_problem = problem;
    Q_EMIT problemsChanged();
}

ABPersonPtr ThunderbirdAddressBook::recordForUniqueId(const QString& uniqueId) const
{
    // An unknown uid gives a null pointer.
    return m_byUid.value(uniqueId);
}

bool ThunderbirdAddressBook::save()
{
    QString error;
    // The store is shared, so this is not limited to the flags of this book. Success also clears a
    // problem that canKeepFlags() had noted.
    const bool saved = m_flags.save(&error);
    const QString problem = saved ? QString() : error;
    if (problem != m_writeProblem) {
        m_writeProblem = problem;
        Q_EMIT problemsChanged();
    }
    return saved;
}

bool ThunderbirdAddressBook::hasUnsavedChanges() const
{
    return m_flags.hasUnsavedChanges();
}

ABPropertyType ThunderbirdAddressBook::typeOfProperty(const QString& property) const
{
    return VCardPersons::typeOf(property);
}

int ThunderbirdAddressBook::addPropertiesAndTypes(const QHash<QString, ABPropertyType>&)
{
    return 0; // the flags are always defined; nothing else can be
}

QStringList ThunderbirdAddressBook::readProblems() const
{
    if (m_problem.isEmpty())
        return {};
    return {QStringLiteral("'%1': %2").arg(m_location, m_problem)};
}

QStringList ThunderbirdAddressBook::writeProblems() const
{
    return m_writeProblem.isEmpty() ? QStringList() : QStringList(m_writeProblem);
}

QString ThunderbirdAddressBook::dateChangeRefusal(const QString&) const
{
    return tr("This date comes from Thunderbird's address book \"%1\", which Quillmere only "
              "reads. Change it in Thunderbird's address book; Quillmere shows the change "
              "as soon as Thunderbird has saved it.")
        .arg(m_name);
}

// The book's path decides which installation is started. When the Flatpak or Snap launcher is not
// found, the search goes on to a plain "thunderbird" on the PATH, and without that there is no
// command. The command opens the address book as a whole, not the person asked for.
std::optional<QStringList> ThunderbirdAddressBook::showCommand(const QString&) const
{
    // The installation whose profile holds the book shows it.
    const QString home = QDir::homePath();
    if (m_path.startsWith(home + QStringLiteral("/.var/app/org.mozilla.Thunderbird/"))) {
        if (const QString flatpak = QStandardPaths::findExecutable(QStringLiteral("flatpak"));
            !flatpak.isEmpty())
            return QStringList{flatpak, QStringLiteral("run"), QStringLiteral("org.mozilla.Thunderbird"),
                               QStringLiteral("-addressbook")};
    }
    if (m_path.startsWith(home + QStringLiteral("/snap/thunderbird/"))) {
        // Searching /snap/bin alone keeps another installation on the PATH from being started for
        // a Snap profile.
        const QString snap = QStandardPaths::findExecutable(
            QStringLiteral("thunderbird"), {QStringLiteral("/snap/bin")});
        if (!snap.isEmpty())
            return QStringList{snap, QStringLiteral("-addressbook")};
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("thunderbird"));
    if (program.isEmpty())
        return std::nullopt;
    return QStringList{program, QStringLiteral("-addressbook")};
}

// Returns false in every case, so that the accepts functions can log and refuse in one statement.
bool ThunderbirdAddressBook::refuseChange(const ABPerson& person, const QString& property) const
{
    logWarning(QStringLiteral("not changing %1 of '%2' in '%3': the book is only read")
                   .arg(property, person.uniqueId(), m_path));
    return false;
}

bool ThunderbirdAddressBook::acceptsValue(const ABPerson& person, const QVariant& value,
                                          const QString& property) const
{
    if (!SourceFlagStore::isFlagProperty(property))
        return refuseChange(person, property);
    // The store is asked first, so its problem is reported even when the value also has the wrong
    // type.
    return canKeepFlags(person, property) && valueHasType(value, VCardPersons::typeOf(property));
}

bool ThunderbirdAddressBook::acceptsRemoval(const ABPerson& person, const QString& property) const
{
    if (!SourceFlagStore::isFlagProperty(property))
        return refuseChange(person, property);
    return canKeepFlags(person, property);
}

// While the store has a problem, every flag change is refused and logged, but problemsChanged() is
// emitted only when the problem is not yet the one in m_writeProblem. That member is mutable
// because this runs inside const checks.
bool ThunderbirdAddressBook::canKeepFlags(const ABPerson& person, const QString& property) const
{
    if (m_flags.problem().isEmpty())
        return true;
    logWarning(QStringLiteral("not keeping %1 of '%2': %3")
                   .arg(property, person.uniqueId(), m_flags.problem()));
    if (m_writeProblem != m_flags.problem()) {
        m_writeProblem = m_flags.problem();
        // Only the report changes, not the book: tell its readers at once.
        Q_EMIT const_cast<ThunderbirdAddressBook*>(this)->problemsChanged();
    }
    return false;
}

void ThunderbirdAddressBook::personChanged(ABPerson& person, const QString& property)
{
    // Flags are stored in two forms only: an int 1 becomes a 64-bit 1, and anything not of integer
    // type becomes a string list. An invalid value, meaning the person has none for the property,
    // is passed on unconverted.
    QVariant value = person.valueForProperty(property);
    if (value.isValid() && VCardPersons::typeOf(property) == kABIntegerProperty)
        value = QVariant(value.toLongLong());
    else if (value.isValid())
        value = QVariant(value.toStringList());
    m_flags.setFlag(m_location, person.uniqueId(), property, value);
}

QByteArray ThunderbirdAddressBook::imageDataForPerson(const ABPerson& person) const
{
    const auto it = m_pictures.constFind(person.uniqueId());
    if (it == m_pictures.constEnd())
        return {};
    if (!it->line.isEmpty())
        return VCardContact::pictureDataFromLine(it->line, it->version);
    // The file is read at each request, so a replaced photo shows without a reload. A failed read
    // gives empty data, just as a person without a picture does.
    const FileAccess::ReadResult r = FileAccess::read(it->file, MaximumPictureSize);
    return r.ok() ? r.bytes : QByteArray();
}
