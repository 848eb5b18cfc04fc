#pragma once

// The address-book events of one reading of the locations, for a store that only shows them
// (the print): for a kind of location that can read dates alone (vCard folders, see
// AddressBookSources::Source::readDates) the events hold what they show (QMSnapshotEvent),
// and no address book, with its people and file records, is made; another kind is read
// through a book of its own. The locations are read when events are first asked for; they
// are not watched, so changedExternally() never comes. readAhead() reads the kinds that read
// dates alone on a thread of their own meanwhile, so that the caller can read something else
// (the list file) at the same time.

#include "addressbook/addressbooksources.h"
#include "addressbook/vcarddatesreader.h"
#include "store/addressbookeventsource.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class AddressBook;

class AddressBookSnapshotSource final : public AddressBookEventSource
{
    Q_OBJECT

public:
    // With an index path, a kind that keeps an index of what it read uses and keeps it there
    // (the vCard folders: CardIndex).
    AddressBookSnapshotSource(AddressBookSources sources, const QStringList& locations,
                              const QString& indexPath = {});
    ~AddressBookSnapshotSource() override;

    // Starts reading the locations whose kind reads dates alone on another thread; the first
    // addressBookEvents() waits for it and reads the other kinds (whose books live on the
    // calling thread). Nothing changes in what is read or in its order.
    void readAhead();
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
    using Groups = std::vector<AddressBookSources::Group>;
    // One group of a kind that reads dates alone: its people, problems and index problem.
    static VCardDatesReader::Result readDates(const AddressBookSources::Group& group,
                                              const QString& indexPath);

    const AddressBookSources m_sources;
    QStringList m_locations;
    bool m_read = false;
    std::vector<Part> m_parts;
    QStringList m_problems;
    QString m_indexPath;
    // What readAhead() read, by group, once m_reader is joined; empty without a read ahead.
    Groups m_groups;
    std::vector<std::optional<VCardDatesReader::Result>> m_readAhead;
    std::thread m_reader;
};
