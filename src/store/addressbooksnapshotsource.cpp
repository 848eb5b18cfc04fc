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

AddressBookSnapshotSource::~AddressBookSnapshotSource() = default;

void AddressBookSnapshotSource::read()
{
    m_read = true;
    for (const AddressBookSources::Group& group : m_sources.groups(m_locations)) {
        const AddressBookSources::Source* source = group.source;
        Part part;
        if (!source) {
            for (const QString& location : group.locations)
                m_problems.append(AddressBookSources::unavailableProblem(location));
            continue;
        }
        if (source->readDates) {
            VCardDatesReader::Result read = source->readDates(group.locations, m_indexPath);
            m_problems.append(read.problems);
            // A cache that cannot be kept costs time, never a result: the system log says so.
            if (!m_indexPath.isEmpty() && !read.indexProblem.isEmpty())
                qCWarning(lcStore).noquote() << QStringLiteral("the index '%1' %2")
                                                    .arg(m_indexPath, read.indexProblem);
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
