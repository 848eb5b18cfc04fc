/*
 * Owns the program's long-lived parts, making some at construction and the others when their
 * accessor is first called. The accessors build on each other: announcer() calls events(), and on
 * the desktop the store's event source is handed a function that calls addressBook(). A headless
 * run goes another way: events() makes a snapshot source itself, without addressBook(). Both ways
 * apply the placeholder years and register the discovered locations before the list of locations
 * is read.
 */
#include "app/application.h"

#include "addressbook/contactdiscovery.h"
#include "addressbook/locationkind.h"
#include "addressbook/vcardaddressbook.h"
#include "eds/edsaddressbook.h"
#include "formats/vcard/vcarddate.h"
#include "importexport/exporters.h"
#include "platform/logging.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "store/addressbookpeoplesource.h"
#include "textblocks/textblockmanager.h"
#include "thunderbird/thunderbirdaddressbook.h"

#include <QFileInfo>
#include <algorithm>

Application::Application() : Application(Parts()) {}

// Members are initialised in the order the header declares them, whatever the order written here.
// m_sources needs m_flags, so m_flags has to stay declared before it. The lending functions
// capture this, which is one reason the object must not be copied or moved. In a headless run the
// sources get an empty index path, and the real one goes to the snapshot made in events().
Application::Application(Parts parts)
    : m_settings(parts.settings ? std::move(parts.settings)
                                : std::make_unique<SettingsStore>(SettingsStore::standardPath())),
      m_notifications(parts.notificationCenter ? std::move(parts.notificationCenter)
                                               : std::make_unique<NotificationCenter>()),
      m_dialogs(std::move(parts.dialogs)), m_launcher(std::move(parts.launcher)),
      m_flags(std::make_shared<SourceFlagStore>(SourceFlagStore::standardPath())),
      m_sources(standardAddressBookSources(
          m_flags, parts.headless ? QString() : parts.cardIndexPath)), m_addressBook(std::move(parts.addressBook)),
      m_addressBookEvents(std::move(parts.addressBookEvents)), m_headless(parts.headless),
      m_cardIndexPath(parts.cardIndexPath), m_textBlocks(TextBlockManager::initManager()),
      m_lentTextBlocks([this]() -> TextBlockManager& { return *m_textBlocks; }),
      m_lentEvents([this]() -> QMEvents& { return events(); }),
      m_lentAnnouncer([this]() -> AnnounceController& { return announcer(); })
{
    // The source gets a function and not the book itself, so constructing the application does not
    // yet make the book. A headless run leaves the pointer empty, which tells events() to make the
    // snapshot.
    if (!m_addressBookEvents && !m_headless)
        m_addressBookEvents = std::make_shared<AddressBookPeopleSource>(
            [this]() -> AddressBook& { return addressBook(); });
}

// What holds on to the address book goes before it.
Application::~Application()
{
    // The announcer was made from the store and the store from the event source, so they go in
    // that order. Left to the members' own destruction, the text blocks, which are declared later,
    // would go before the exporters that were given them. Where events() made a snapshot,
    // m_snapshot and m_addressBookEvents share it, so both have to be reset to free it.
    m_exporters.clear();
    m_announcer.reset();
    m_events.reset();
    m_snapshot.reset();
    m_addressBookEvents.reset();
    m_addressBook.reset();
}

AddressBookSources Application::standardAddressBookSources(std::shared_ptr<SourceFlagStore> flags,
                                                            const QString& cardIndexPath)
{
    AddressBookSources sources;
    sources.add(VCardAddressBook::source(flags, cardIndexPath));
    sources.add(ThunderbirdAddressBook::source(flags));
    sources.add(EdsAddressBook::source(flags));
    return sources;
}

void Application::usePlaceholderYearsSetting(const SettingsStore& settings)
{
    // Without a value from the setting nothing is called, and the date reader keeps the years it
    // has.
    if (const std::optional<QList<qint64>> years = Defaults::placeholderYears(settings))
        VCardDates::setPlaceholderYears(*years);
}

Dialogs& Application::dialogs()
{
    if (!m_dialogs) {
        Q_ASSERT_X(false, "Application::dialogs", "no dialogs were given");
        qCCritical(lcApp) << "Application: no dialogs were given; every question is declined";
        // The replacement is kept, so the message above is logged once and later calls return the
        // same object.
        m_dialogs = std::make_unique<HeadlessDialogs>();
    }
    return *m_dialogs;
}

DiscoveryResult Application::discoverAddressBooks(const AddressBookSources& sources,
                                                  const DiscoveryContext& context)
{
    // The caller's context is const, so the finders of the registered kinds are added to a copy.
    DiscoveryContext c = context;
    c.moreFinders.append(sources.finders());
    return ContactDiscovery::discover(c);
}

Updater& Application::updater()
{
    if (!m_updater)
        m_updater = std::make_unique<Updater>(*m_settings);
    return *m_updater;
}

DesktopLauncher& Application::launcher()
{
    if (!m_launcher) {
        Q_ASSERT_X(false, "Application::launcher", "no desktop launcher was given");
        qCCritical(lcApp) << "Application: no desktop launcher was given; nothing is started";
        m_launcher = std::make_unique<NoDesktopLauncher>();
    }
    return *m_launcher;
}

void Application::useDiscoveredAddressBooks(SettingsStore& settings, const AddressBookSources& sources,
                                            const DiscoveryContext& context)
{
    if (settings.hasStoredValue(Keys::AddressBookLocations))
        return;
    const DiscoveryResult found = discoverAddressBooks(sources, context);
    for (const QString& problem : found.problems)
        qCWarning(lcApp).noquote() << "Application: an address book's configuration was skipped:" << problem;
    // The registered default: the contacts folder the setting always had.
    QStringList locations = settings.stringArrayForKey(Keys::AddressBookLocations);
    for (const QString& location : found.locations()) {
        // Two locations are the same when both the kind and the canonical path agree, so a
        // symbolic link to a listed folder is not added again, while the same path under another
        // kind is. The search runs over the growing list, so doubles among the found locations are
        // dropped too.
        const bool known = std::any_of(locations.begin(), locations.end(), [&](const QString& l) {
            return QFileInfo(Locations::pathOf(l)).canonicalFilePath() ==
                       QFileInfo(Locations::pathOf(location)).canonicalFilePath() &&
                   Locations::kindOf(l) == Locations::kindOf(location);
        });
        if (!known)
            locations.append(location);
    }
    settings.registerDefaults({{Keys::AddressBookLocations, locations}});
}

AddressBook& Application::addressBook()
{
    if (!m_addressBook) {
        SettingsStore& settings = *m_settings;
        // The order matters: the years have to be set before a card is read, and the discovered
        // list registered before the setting is read for open(). A book given through Parts skips
        // all of this, the connection below included.
        usePlaceholderYearsSetting(settings);
        useDiscoveredAddressBooks(settings, m_sources);
        m_addressBook = m_sources.open(settings.stringArrayForKey(Keys::AddressBookLocations));
        // The book is the context object of the connection, so destroying the book ends it and the
        // captured pointer is not used afterwards.
        QObject::connect(&settings, &SettingsStore::valueChanged, m_addressBook.get(),
                         [book = m_addressBook.get(), &settings](const QString& key) {
                             if (key == Keys::AddressBookLocations)
                                 book->setLocations(
                                     settings.stringArrayForKey(Keys::AddressBookLocations));
                         });
    }
    return *m_addressBook;
}

Application::Parts Application::headlessParts(const QString& cardIndexPath)
{
    Parts parts;
    parts.headless = true;
    parts.cardIndexPath = cardIndexPath;
    return parts;
}

QMEvents& Application::events()
{
    if (m_events)
        return *m_events;
    SettingsStore& settings = *m_settings;
    if (m_headless) {
        if (!m_addressBookEvents) {
            usePlaceholderYearsSetting(settings);
            useDiscoveredAddressBooks(settings, m_sources);
            m_snapshot = std::make_shared<AddressBookSnapshotSource>(
                m_sources, settings.stringArrayForKey(Keys::AddressBookLocations), m_cardIndexPath);
            // The same object under two pointers: this one feeds the store, while m_snapshot keeps
            // the concrete type for addressBookSnapshot().
            m_addressBookEvents = m_snapshot;
        }
        // The list file first: its parse is freed before the address book is read.
        m_events = std::make_unique<QMEvents>(
            false, QMEvents::Parts{settings, *m_notifications, m_addressBookEvents, nullptr,
                                   false});
    } else {
        // The pointer is null when no dialogs were given. Calling dialogs() here instead would
        // raise its assertion as soon as the store is made.
        m_events = std::make_unique<QMEvents>(
            QMEvents::Parts{settings, *m_notifications, m_addressBookEvents, m_dialogs.get()});
    }
    return *m_events;
}

AnnounceController& Application::announcer()
{
    // events() runs first, so asking for the announcer also makes the store.
    if (!m_announcer)
        m_announcer = std::make_unique<AnnounceController>(events());
    return *m_announcer;
}

const std::vector<std::unique_ptr<Exporter>>& Application::exporters()
{
    // An empty list means not made yet; the order of the two calls below is the order callers see.
    if (m_exporters.empty()) {
        m_exporters.push_back(std::make_unique<TextExporter>());
        m_exporters.push_back(std::make_unique<CalendarExporter>(*m_settings, *m_textBlocks));
    }
    return m_exporters;
}
