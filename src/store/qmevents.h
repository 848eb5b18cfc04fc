#pragma once

// The one list of all events: the birthdays of the current list file and the events of the
// address book. The list is replaced as a whole on every change, so a list handed out by
// events() is a snapshot that never changes under its holder. Every non-silent change posts
// "BirthdayChangedNotification"; the store marks itself dirty by observing that notification
// (from any sender), unless it announces a freshly loaded file. It also reads and writes the
// list file, and keeps the address-book share in step with its AddressBookEventSource and with
// the setting "IgnoreAddressBook" (observed on the standard settings store of its creation).

#include "model/eventdaytable.h"
#include "model/qmevent.h"
#include "platform/error.h"
#include "platform/notificationcenter.h"
#include "store/addressbookeventsource.h"
#include "store/listfilestamp.h"

#include <QObject>

class Dialogs;
class SettingsStore;
#include <QSet>
#include <functional>
#include <memory>
#include <optional>


class QMEvents : public QObject
{
    Q_OBJECT

public:
    // What the store works with. The settings and the hub must outlive the store.
    struct Parts
    {
        SettingsStore& settings;
        NotificationCenter& notifications;
        // Without one, a store of list-file birthdays only.
        std::shared_ptr<AddressBookEventSource> addressBook =
            std::make_shared<EmptyAddressBookEventSource>();
        // Who answers the store's questions (where to save a list without a file, the
        // unsaved list); without them a question is declined and logged.
        Dialogs* dialogs = nullptr;
        // False for a store that never saves (the headless commands): nobody asks whether
        // the list file changed since, so its bytes are not hashed (ListFileStamp::Contents).
        bool hashesListFile = true;
    };
    // Includes the address book unless "IgnoreAddressBook" is set.
    explicit QMEvents(const Parts& parts);
    QMEvents(bool includingSystemAddressBook, const Parts& parts);
    ~QMEvents() override;

    SettingsStore& settings() const { return m_settings; }
    // What the events the store holds read of the settings, kept in step with them.
    const EventSettings& eventSettings() const { return m_eventSettings; }
    NotificationCenter& notifications() const { return m_notifications; }

    // The application's store, which the composition root makes on first use.
    static QMEvents& sharedEvents();

    QMEventList events() const { return m_events; }
    // Makes the list current as it is: no notification, dirty flag untouched.
    void setEvents(const QMEventList& events);
    qsizetype count() const { return m_events.size(); }
    bool dirty() const { return m_dirty; }
    void setDirty(bool dirty);

    void addBirthday(const QMEventPtr& event, bool silent = false);
    void addBirthdays(const QMEventList& events, bool silent = false);
    // Removes by identity every occurrence of the event.
    void removeBirthday(const QMEventPtr& event, bool silent = false);
    void removeBirthdays(const QMEventList& events, bool silent = false);
    // Drops the list-file birthdays, posts once, and leaves the store clean.
    void clearAll(QObject* sender = nullptr);

    // Active events at most `days` days after the reference day (missed flags cleared).
    QMEventList eventsWithinDays(qint64 days) const;
    QMEventList eventsWithinDays(qint64 days, const DateComponents& before) const;
    // Locked events, active or not (missed flags cleared).
    QMEventList lockedEvents() const;
    QMEventList eventsInStoreLocation(quint32 location) const;
    // Active events whose latest occurrence before `reference` lies strictly after `since`
    // (missed flags set).
    QMEventList eventsBetweenTodayAnd(const DateComponents& since) const;
    QMEventList eventsBetween(const DateComponents& reference, const DateComponents& since) const;

    // The announcement's three queries in one pass over the list: what eventsBetween(reference,
    // since), eventsWithinDays(days, before) and lockedEvents() return, leaving the marks they
    // leave when run in that order. Without `since` there is no missed part.
    struct AnnouncementParts
    {
        QMEventList missed;
        QMEventList coming;
        QMEventList locked;
    };
    AnnouncementParts announcementParts(const DateComponents& reference,
                                        const std::optional<DateComponents>& since, qint64 days,
                                        const DateComponents& before) const;

    // The list file. Failures are logged and reported through the result (and error slot).
    bool openFilename(const QString& path, bool usingDeprecatedUnarchiver,
                      QMError* error = nullptr);
    // A failed save leaves the file as it was; the error says why (a full disk, no permission).
    bool saveFilename(const QString& path, QMError* error = nullptr);
    // What the last read of a list file, or write to it, left there (see ListFileStamp).
    const std::optional<ListFileStamp>& listFileStamp() const { return m_listFileStamp; }
    // Whether the list file at the path holds other bytes than this store read from it or
    // wrote to it: another machine's version, which a save must not overwrite. False for a
    // file this store did not read, and while the file is missing.
    bool changedSinceRead(const QString& path) const;
    // Decides what becomes of a save that found the file changed since it was read (the
    // application asks the user); true when the save may count as done. Without one the save
    // fails with EventsError::ChangedOnDisk and writes nothing.
    using ConflictHandler = std::function<bool(const QString& path)>;
    void setConflictHandler(ConflictHandler handler) { m_conflictHandler = std::move(handler); }
    // Writes the list-file birthdays beside the file as "NAME (conflict YYYY-MM-DD HH.MM)",
    // taking no name that exists; the path written, or empty (with the error) on failure.
    QString saveConflictCopy(const QString& path, QMError* error = nullptr);
    // Where the last resort copy of a list at that path goes: "NAME unsaved.birthdays" beside it.
    static QString lastResortPath(const QString& listPath);
    // When the list cannot be saved as the program ends: the list's birthdays written to
    // lastResortPath (else beside the default list); the path written, or empty.
    QString saveLastResortCopy(const QString& listPath);

    // 1 saved or nothing to save, 0 failed (or silent without a current file), -1 cancelled.
    int saveToDefaultLocation(QObject* sender, bool silent);
    // Save, Don't Save or Cancel: true when the caller may go on.
    bool alertUnsavedListAndSave();

    // The address book.
    void addBirthdaysFromAddressBookSilent();
    void removeAddressBookBirthdaysSilent();
    void reloadAddressBookEvents();
    void addressBookChanged(const Notification& notification = {});
    void addressBookChangedLocal(const Notification& notification = {});
    void addressBookChangedExternal(const Notification& notification = {});

    void birthdayChanged(const Notification& notification);

Q_SIGNALS:
    // The list now has changes that are not in its file, or no longer has.
    void dirtyChanged(bool dirty);
    // After another program changed only values of people the store holds (no event came or
    // went): their events, the same objects as before, so that a view can update those rows
    // in place; "BirthdayChangedNotification" follows as after every reload.
    void addressBookEventsChanged(const QMEventList& events);

private:
    void postChange();
    // Takes an outside change in without making the address-book events again, when the
    // source can tell whose values changed and their events stay the same ones; false, with
    // nothing changed, otherwise.
    bool takeChangedPeopleIn();
    void observeSettingChanged(const QString& key);
    bool protectUnreadableFile(const QString& path);
    std::optional<QByteArray> encodedListFile() const;
    static QString fileKey(const QString& path);

    // Who asks the user: the dialogs given, else ones that decline with a log line.
    Dialogs& dialogs() const;

    // Lends the store's event settings to events it takes in.
    void adopt(const QMEventList& events) const;

    SettingsStore& m_settings;
    bool m_hashesListFile = true;
    NotificationCenter& m_notifications;
    EventSettings m_eventSettings;
    Dialogs* m_dialogs = nullptr;
    QMEventList m_events;
    // The month, day and locked flag of each event, for the announcement's pass.
    mutable EventDayTable m_days;
    bool m_dirty = false;
    std::shared_ptr<AddressBookEventSource> m_addressBook;
    // List files that this store failed to read; kept aside before anything overwrites them.
    QSet<QString> m_unreadableFiles;
    std::optional<ListFileStamp> m_listFileStamp;
    ConflictHandler m_conflictHandler;
};
