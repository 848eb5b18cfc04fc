#include "store/addressbooksnapshotsource.h"

#include "model/qmsnapshotevent.h"
#include "addressbook/addressbook.h"
#include "addressbook/vcarddatesreader.h"
#include "platform/logging.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"

QMEventList AddressBookSnapshotSource::addressBookEvents()
{
    if (!m_files) {
        AddressBook::usePlaceholderYearsSetting();
        VCardDatesReader::Result read = VCardDatesReader::read(
            SettingsStore::standard().stringArrayForKey(Keys::AddressBookLocations), m_indexPath);
        m_problems = std::move(read.problems);
        // A cache that cannot be kept costs time, never a result: the system log says so.
        if (!m_indexPath.isEmpty() && !read.indexProblem.isEmpty())
            qCWarning(lcStore).noquote() << QStringLiteral("the index '%1' %2")
                                                .arg(m_indexPath, read.indexProblem);
        m_files = std::make_shared<const std::vector<std::vector<VCardPersonDates>>>(
            std::move(read.files));
    }
    QMEventList events;
    qsizetype count = 0;
    for (const auto& file : *m_files)
        for (const VCardPersonDates& p : file)
            count += (p.birthday ? 1 : 0) + p.otherDates.size();
    events.reserve(count);
    // Each event shares the one reading rather than owning a copy of its person.
    for (const auto& file : *m_files)
        for (const VCardPersonDates& p : file)
            QMSnapshotEvent::appendEventsOf(std::shared_ptr<const VCardPersonDates>(m_files, &p),
                                            events);
    return events;
}
