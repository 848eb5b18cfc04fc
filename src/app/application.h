#pragma once

// The composition root: it builds the long-lived parts of a running application in start-up
// order and hands each part what it needs. A test gives the parts it replaces (Parts: doubles
// of the settings, the desktop, the address book); a part left out is the real one. The
// address book, the event store and the announcer are made on first use, in that order,
// because making them reads files and moves "LastLaunch" forward. Destroying the application
// tears everything down in reverse order.
//
// The four class-level accessors the design keeps forward to what this application built:
// QMEvents::sharedEvents and AnnounceController::announcer here, the list window's in
// DesktopWindows, the text-block registry's below.

#include "addressbook/addressbook.h"
#include "addressbook/addressbooksources.h"
#include "addressbook/sourceflagstore.h"
#include "announce/announcecontroller.h"
#include "desktop/desktoplauncher.h"
#include "importexport/exporter.h"
#include "platform/dialogs.h"
#include "platform/notificationcenter.h"
#include "platform/rootpart.h"
#include "platform/settingsstore.h"
#include "settings/updater.h"
#include "store/addressbookeventsource.h"
#include "store/addressbooksnapshotsource.h"
#include "store/qmevents.h"
#include "textblocks/textblockmanager.h"

#include <memory>
#include <vector>

class Application
{
public:
    struct Parts
    {
        std::unique_ptr<SettingsStore> settings;
        std::unique_ptr<NotificationCenter> notificationCenter;
        std::unique_ptr<Dialogs> dialogs;
        std::unique_ptr<DesktopLauncher> launcher;
        // Else the book over "AddressBookLocations", made on first use.
        std::unique_ptr<AddressBook> addressBook;
        // Else the events of the address book.
        std::shared_ptr<AddressBookEventSource> addressBookEvents;
        // The headless modes (the print, the calendar feed): no desktop and nobody to ask; the
        // address book is read once for its dates only (AddressBookSnapshotSource), through
        // the card index at cardIndexPath when that is not empty, and the store takes its
        // events in after the list file's. On the desktop the vCard book reads through the
        // index at cardIndexPath and keeps it current; empty (tests): no index.
        bool headless = false;
        QString cardIndexPath;
    };
    static Parts headlessParts(const QString& cardIndexPath);

    // The real parts, every one.
    Application();
    explicit Application(Parts parts);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Every kind of address book this program can read, by the scheme of its locations; the
    // flags of people in books that are never written go to `flags`.
    // The vCard books keep the card index at cardIndexPath (empty for none).
    static AddressBookSources standardAddressBookSources(std::shared_ptr<SourceFlagStore> flags,
                                                         const QString& cardIndexPath = {});
    const AddressBookSources& addressBookSources() const { return m_sources; }
    // The years that stand for "no year" in a card, from "NoYearPlaceholderYears"; set once,
    // before the first card is read (they count where a card is read again).
    static void usePlaceholderYearsSetting(const SettingsStore& settings);
    // Until the user has chosen the address books ("AddressBookLocations" never set), they are
    // every one found on this machine (ContactDiscovery, with the finders of the registered
    // kinds, such as GNOME's books when that module is there) after the setting's registered
    // default (the contacts folder it always had): registered as its default, found anew at each
    // start, so that every reader of the setting (the book, the print, the preferences) sees
    // the same list and a list the user edits keeps them. The finders' problems are logged.
    // Every address book of this machine: ContactDiscovery with the finders of the kinds.
    static DiscoveryResult discoverAddressBooks(const AddressBookSources& sources,
                                                const DiscoveryContext& context = DiscoveryContext::ofThisUser());
    static void useDiscoveredAddressBooks(SettingsStore& settings, const AddressBookSources& sources,
                                          const DiscoveryContext& context = DiscoveryContext::ofThisUser());

    // What the application asks of the desktop. Given by the desktop program (and tests);
    // without one, a missing part: an assertion in debug builds, and every request refused
    // with a log line otherwise.
    DesktopLauncher& launcher();
    // The modal questions. Given by the desktop program (and tests); without them, a missing
    // part: an assertion in debug builds, and otherwise every question declined with a log
    // line (HeadlessDialogs).
    Dialogs& dialogs();
    // The settings given, else the user's ($XDG_CONFIG_HOME/Quillmere/Quillmere.conf).
    SettingsStore& settings() { return *m_settings; }
    // The hub through which the parts tell each other about changes.
    NotificationCenter& notifications() { return *m_notifications; }

    // The address book: made on first use from "AddressBookLocations", whose changes it then
    // follows.
    AddressBook& addressBook();
    AddressBook* addressBookIfMade() const { return m_addressBook.get(); }
    // The event store: made on first use, after the settings (it reads "IgnoreAddressBook").
    QMEvents& events();
    // The headless modes' one reading of the address book, made with the store; else null.
    AddressBookSnapshotSource* addressBookSnapshot() const { return m_snapshot.get(); }
    // The forms the events can be exported in, in the order of the File menu: made on first
    // use.
    const std::vector<std::unique_ptr<Exporter>>& exporters();

    // The switch for automatic update checks the preferences show: made on first use.
    Updater& updater();

    // The registry of the text blocks the templates are made of.
    TextBlockManager& textBlocks() { return *m_textBlocks; }

    // The announcer: made on first use; its making moves "LastLaunch" forward.
    AnnounceController& announcer();
    AnnounceController* announcerIfMade() const { return m_announcer.get(); }

private:
    const std::unique_ptr<SettingsStore> m_settings;
    const std::unique_ptr<NotificationCenter> m_notifications;
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<DesktopLauncher> m_launcher;
    // Read when the application starts: the books need it from their first reading.
    const std::shared_ptr<SourceFlagStore> m_flags;
    const AddressBookSources m_sources;
    std::unique_ptr<AddressBook> m_addressBook;
    std::shared_ptr<AddressBookEventSource> m_addressBookEvents;
    const bool m_headless;
    const QString m_cardIndexPath;
    std::shared_ptr<AddressBookSnapshotSource> m_snapshot;
    std::unique_ptr<QMEvents> m_events;
    std::unique_ptr<AnnounceController> m_announcer;
    std::vector<std::unique_ptr<Exporter>> m_exporters;
    std::unique_ptr<Updater> m_updater;
    const std::unique_ptr<TextBlockManager> m_textBlocks;
    RootPart<TextBlockManager>::Lease m_lentTextBlocks;
    RootPart<QMEvents>::Lease m_lentEvents;
    RootPart<AnnounceController>::Lease m_lentAnnouncer;
};
