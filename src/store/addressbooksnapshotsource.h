#pragma once

// The address-book events of one reading of the vCard locations of the settings, for a store
// that only shows them (the print): the events hold what they show (QMSnapshotEvent), and the
// address book itself, with its people and file records, is never made. The book is read when
// events are first asked for; it is not watched, so changedExternally() never comes.

#include "store/addressbookeventsource.h"

#include <QStringList>
#include <memory>
#include <vector>

struct VCardPersonDates;

class AddressBookSnapshotSource final : public AddressBookEventSource
{
    Q_OBJECT

public:
    // With an index path, the reading uses and keeps that index of the card files (CardIndex).
    explicit AddressBookSnapshotSource(const QString& indexPath = {}) : m_indexPath(indexPath) {}

    // Fresh events on every call, all of the one reading.
    QMEventList addressBookEvents() override;
    // The sources that could not be read, worded as AddressBook::readProblems() words them;
    // empty until the first addressBookEvents().
    QStringList readProblems() const { return m_problems; }

private:
    // The people file by file, as the reading gives them.
    std::shared_ptr<const std::vector<std::vector<VCardPersonDates>>> m_files;
    QStringList m_problems;
    QString m_indexPath;
};
