#pragma once

// The address-book events of one reading of the locations, for a store that only shows them
// (the print): for a kind of location that can read dates alone (vCard folders, see
// AddressBookSources::Source::readDates) the events hold what they show (QMSnapshotEvent),
// and no address book, with its people and file records, is made; another kind is read
// through a book of its own. The locations are read when events are first asked for; they
// are not watched, so changedExternally() never comes.

#include "addressbook/addressbooksources.h"
#include "store/addressbookeventsource.h"

#include <QStringList>
#include <memory>
#include <vector>

class AddressBook;
struct VCardPersonDates;

class AddressBookSnapshotSource final : public AddressBookEventSource
{
    Q_OBJECT

public:
    // With an index path, a kind that keeps an index of what it read uses and keeps it there
    // (the vCard folders: CardIndex).
    AddressBookSnapshotSource(AddressBookSources sources, const QStringList& locations,
                              const QString& indexPath = {});
    ~AddressBookSnapshotSource() override;

    // Fresh events on every call, all of the one reading.
    QMEventList addressBookEvents() override;
    // The sources that could not be read, worded as AddressBook::readProblems() words them;
    // empty until the first addressBookEvents().
    QStringList readProblems() const { return m_problems; }

private:
    using Files = std::vector<std::vector<VCardPersonDates>>;
    // One kind's reading: its people file by file, or the book that read them.
    struct Part
    {
        std::shared_ptr<const Files> files;
        std::unique_ptr<AddressBook> book;
    };
    void read();

    const AddressBookSources m_sources;
    QStringList m_locations;
    bool m_read = false;
    std::vector<Part> m_parts;
    QStringList m_problems;
    QString m_indexPath;
};
