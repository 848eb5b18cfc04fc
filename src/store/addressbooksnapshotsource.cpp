/*
 * Reads the address book once and makes events from that one reading on every request. Locations
 * are grouped by source: a source with a dates reader yields only people's dates, others are
 * opened as a full book. readAhead() may start the dates reading on a thread; the first
 * addressBookEvents() calls read(), which joins it or does the work itself. Later changes on disk
 * are therefore not seen.
 */
#include "store/addressbooksnapshotsource.h"

#include "addressbook/addressbook.h"
#include "addressbook/addressbooksources.h"
#include "addressbook/vcarddatesreader.h"
#include "platform/logging.h"
#include "model/qmsnapshotevent.h"
#include "store/addressbookpeoplesource.h"

AddressBookSnapshotSource::AddressBookSnapshotSource(AddressBookSources sources,
                                                     const QStringList& locations,
                                                     const QString& indexPath)
    : m_sources(std::move(sources)), m_locations(locations), m_indexPath(indexPath)
{
}

AddressBookSnapshotSource::~AddressBookSnapshotSource()
{
    // Destroying a thread that is still joinable ends the program, and this one also uses members
    // that are about to go.
    if (m_reader.joinable())
        m_reader.join();
}

VCardDatesReader::Result AddressBookSnapshotSource::readDates(const AddressBookSources::Group& group,
                                                              const QString& indexPath)
{
    VCardDatesReader::Result read = group.source->readDates(group.locations, indexPath);
    // A cache that cannot be kept costs time, never a result: the system log says so.
    if (!indexPath.isEmpty() && !read.indexProblem.isEmpty())
        qCWarning(lcStore).noquote()
            << QStringLiteral("the index '%1' %2").arg(indexPath, read.indexProblem);
    return read;
}

void AddressBookSnapshotSource::readAhead()
{
    // Does nothing once a reading has started or finished.
    if (m_read || m_reader.joinable())
        return;
    m_groups = m_sources.groups(m_locations);
    // Sized before the thread starts, so it fills existing slots and the vector never reallocates
    // under it.
    m_readAhead.resize(m_groups.size());
    // The thread touches only its own results and what it was given, which nobody changes
    // until it is joined.
    m_reader = std::thread([groups = &m_groups, results = &m_readAhead, path = m_indexPath] {
        // Groups without a dates reader keep an empty slot; read() opens their books on the
        // calling thread.
        for (size_t i = 0; i < groups->size(); ++i)
            if ((*groups)[i].source && (*groups)[i].source->readDates)
                (*results)[i] = readDates((*groups)[i], path);
    });
}

void AddressBookSnapshotSource::read()
{
    m_read = true;
    // Joining comes before any use of the groups or results, which belong to the thread until
    // then.
    if (m_reader.joinable())
        m_reader.join();
    else
        m_groups = m_sources.groups(m_locations);
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const AddressBookSources::Group& group = m_groups[i];
        const AddressBookSources::Source* source = group.source;
        Part part;
        // A group without a source adds a problem for each location and no part, so the remaining
        // groups are still read.
        if (!source) {
            for (const QString& location : group.locations)
                m_problems.append(AddressBookSources::unavailableProblem(location));
            continue;
        }
        if (source->readDates) {
            // Falls back to reading now when there was no read-ahead. Either way problems are
            // gathered in group order.
            VCardDatesReader::Result read = i < m_readAhead.size() && m_readAhead[i]
                                                ? std::move(*m_readAhead[i])
                                                : readDates(group, m_indexPath);
            m_problems.append(read.problems);
            // A part holds either files or a book, which addressBookEvents() relies on. The files
            // are shared and const because events point into them and keep the whole reading
            // alive, even after this source is gone.
            part.files = std::make_shared<const Files>(std::move(read.files));
        } else {
            part.book = source->open(group.locations);
            m_problems.append(part.book->readProblems());
        }
        m_parts.push_back(std::move(part));
    }
}

QMEventList AddressBookSnapshotSource::addressBookEvents()
{
    if (!m_read)
        read();
    QMEventList events;
    // Counts first so the list is allocated once: a birthday and two other dates make 3. Events
    // from full books are not counted, and the list grows for them.
    qsizetype count = 0;
    for (const Part& part : m_parts)
        if (part.files)
            for (const auto& file : *part.files)
                for (const VCardPersonDates& p : file)
                    count += (p.birthday ? 1 : 0) + p.otherDates.size();
    events.reserve(count);
    for (const Part& part : m_parts) {
        if (part.book) {
            events.append(AddressBookPeopleSource::eventsOf(*part.book));
            continue;
        }
        // Each event shares the one reading rather than owning a copy of its person.
        for (const auto& file : *part.files)
            for (const VCardPersonDates& p : file)
                QMSnapshotEvent::appendEventsOf(
                    std::shared_ptr<const VCardPersonDates>(part.files, &p), events);
    }
    return events;
}
