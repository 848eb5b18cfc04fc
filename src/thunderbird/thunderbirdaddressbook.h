#pragma once

// One of Thunderbird's address books as an address book of the application, read-only: its
// people and their dates are read from the book (see ThunderbirdBookReader) and never written
// back; a change of a date or name is refused and dateChangeRefusal() tells the user to make
// it in Thunderbird. The application's own flags of these people (active, locked, the other
// dates' flags) go to the shared SourceFlagStore instead, keyed by the location and the card's
// uid, and reach its file at save().
//
// The book and its -wal (and rollback -journal) file are watched; after a quiet period of about
// 300 ms the book is read again, and changedExternally() follows only when a card differs. A
// book that Thunderbird holds locked is read again a moment later, keeping what was read
// before meanwhile, so that nothing is ever shown from half a write.

#include "addressbook/addressbook.h"
#include "addressbook/addressbooksources.h"
#include "thunderbird/thunderbirdbookreader.h"
#include "formats/vcard/vcardfile.h"

#include <QHash>
#include <QTimer>
#include <memory>

class FolderWatcher;
class SourceFlagStore;

class ThunderbirdAddressBook : public AddressBook
{
    Q_OBJECT

public:
    // location: "thunderbird:" followed by the book's path; name: how the user knows the book
    // ("Personal Address Book"), for the messages; empty takes the one Thunderbird gives it.
    ThunderbirdAddressBook(const QString& location, SourceFlagStore& flags,
                           const QString& name = {}, QObject* parent = nullptr);
    ~ThunderbirdAddressBook() override;

    // The kind "thunderbird:": a book per location, its dates read for the print with the
    // flags of the store.
    static AddressBookSources::Source source(std::shared_ptr<SourceFlagStore> flags);

    QString location() const { return m_location; }
    QString bookPath() const { return m_path; }
    void setQuietPeriod(int milliseconds);
    void setRetryInterval(int milliseconds) { m_retry.setInterval(milliseconds); }

    // A book has one location for its life: its kind registers a book per location.
    void setLocations(const QStringList& locations) override
    {
        Q_ASSERT(locations == QStringList{m_location});
        Q_UNUSED(locations);
    }

    QList<ABPersonPtr> people() const override { return m_people; }
    ABPersonPtr recordForUniqueId(const QString& uniqueId) const override;
    bool save() override;
    bool hasUnsavedChanges() const override;
    ABPropertyType typeOfProperty(const QString& property) const override;
    int addPropertiesAndTypes(const QHash<QString, ABPropertyType>& properties) override;
    QList<std::pair<QString, int>> peopleByLocation() const override
    {
        return {{m_location, int(m_people.size())}};
    }
    QStringList readProblems() const override;
    QStringList writeProblems() const override;
    QString dateChangeRefusal(const QString& uniqueId) const override;
    std::optional<QStringList> showCommand(const QString& uniqueId) const override;

    // Reads the book again; true (and changedExternally()) when its people differ.
    bool reload();

protected:
    bool acceptsValue(const ABPerson& person, const QVariant& value,
                      const QString& property) const override;
    bool acceptsRemoval(const ABPerson& person, const QString& property) const override;
    void personChanged(ABPerson& person, const QString& property) override;
    QByteArray imageDataForPerson(const ABPerson& person) const override;

private:
    struct Picture
    {
        QByteArray line; // an embedded PHOTO line of the card's vCard
        VCardVersion version = VCardVersion::V40;
        QString file; // else a file of the profile's Photos folder
    };

    // Makes the people of what was read; false when they are the ones there are.
    bool take(ThunderbirdReading reading);
    bool refuseChange(const ABPerson& person, const QString& property) const;
    // Whether the flag store can take the person's flag; reports it when it cannot.
    bool canKeepFlags(const ABPerson& person, const QString& property) const;
    void setProblem(const QString& problem);

    QString m_location;
    QString m_path;
    QString m_name;
    SourceFlagStore& m_flags;
    std::vector<ThunderbirdCard> m_cards; // as last read
    QList<ABPersonPtr> m_people;
    QHash<QString, ABPersonPtr> m_byUid;
    QHash<QString, Picture> m_pictures;
    QString m_problem;
    mutable QString m_writeProblem;
    int m_busyReads = 0;
    bool m_read = false; // once something was read, empty or not
    FolderWatcher* m_watcher = nullptr;
    QTimer m_retry;
};
