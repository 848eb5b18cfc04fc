#include "store/addressbooksnapshotsource.h"

#include "model/qmsnapshotevent.h"
#include "platform/addressbook/addressbook.h"
#include "platform/addressbook/vcarddatesreader.h"
#include "platform/settingsstore.h"
#include "settings/settingskeys.h"

QMEventList AddressBookSnapshotSource::addressBookEvents()
{
    if (!m_people) {
        AddressBook::usePlaceholderYearsSetting();
        VCardDatesReader::Result read = VCardDatesReader::read(
            SettingsStore::standard().stringArrayForKey(Keys::AddressBookLocations));
        m_problems = std::move(read.problems);
        m_people = std::make_shared<const std::vector<VCardPersonDates>>(std::move(read.people));
    }
    QMEventList events;
    qsizetype count = 0;
    for (const VCardPersonDates& p : *m_people)
        count += (p.birthday ? 1 : 0) + p.otherDates.size();
    events.reserve(count);
    // Each event shares the one reading rather than owning a copy of its person.
    for (const VCardPersonDates& p : *m_people)
        QMSnapshotEvent::appendEventsOf(std::shared_ptr<const VCardPersonDates>(m_people, &p),
                                        events);
    return events;
}
