/*
 * Creates, copies and archives the records of the list file. Dates set from outside pass through
 * keepInGmt, so a record's calendar is in GMT whichever way the date came in. The two decoders
 * differ in approach: the keyed one fills a bare record field by field, while the sequential one
 * starts from a complete default record and overwrites what the dictionary holds.
 */
#include "model/birthday.h"

#include "model/qmaddressbookevent.h"
#include "platform/clock.h"
#include "platform/coding.h"
#include "platform/settingsstore.h"

#include <QDateTime>

namespace {

// A record's date keeps its calendar (Gregorian if it has none), set to GMT, and no zone of
// its own.
void keepInGmt(DateComponents& d)
{
    // The calendar has to exist before its zone can be set; one that is already there keeps its
    // kind and loses just its own zone.
    if (!d.calendar)
        d.calendar = Calendar::gregorian();
    d.calendar->timeZone = gmtTimeZone();
    d.timeZone.reset();
}

// The day is the one in GMT, which can differ from the user's: at 00:30 on 2 May, two hours ahead
// of GMT, this gives 1 May.
DateComponents todayInGmt()
{
    const QDate d = Clock::now().toUTC().date();
    return DateComponents(d.year(), d.month(), d.day(), Calendar::gregorian(gmtTimeZone()));
}

} // namespace

Birthday::Birthday(Private) : m_dateComponents(todayInGmt()), m_name(tr("Name")) {}

std::shared_ptr<Birthday> Birthday::create()
{
    return std::make_shared<Birthday>(Private());
}

std::shared_ptr<Birthday> Birthday::birthdayWithName(const QString& name,
                                                     const DateComponents& components, bool active,
                                                     bool locked)
{
    auto b = create();
    b->setName(name);
    b->setDateComponents(components);
    b->setActive(active);
    b->setLocked(locked);
    return b;
}

std::shared_ptr<Birthday> Birthday::emptyBirthday()
{
    return birthdayWithName(tr("Name"), todayInGmt(), true, false);
}

// The nickname is tested first, so a record without one never asks for the setting.
QString Birthday::name() const
{
    if (!m_nickname.isEmpty() && QMAddressBookEvent::NameSettingsScope::useNicknameFor(*this))
        return m_nickname;
    return m_name;
}

void Birthday::setDateComponents(const DateComponents& components)
{
    // The caller's components stay untouched; the change is noted once the new date is in place.
    DateComponents d = components;
    keepInGmt(d);
    m_dateComponents = std::move(d);
    noteChange();
}

void Birthday::toggleActive()
{
    setActive(!active());
}

// The copy is a record of its own and, equality being identity, not equal to its source.
std::shared_ptr<Birthday> Birthday::copy() const
{
    auto b = create();
    b->setName(name());
    b->setPhoneticName(m_phoneticName);
    b->setNickname(m_nickname);
    b->setDateComponents(m_dateComponents);
    b->setActive(m_active);
    b->setLocked(m_locked);
    return b;
}

void Birthday::encodeWithCoder(KeyedEncoder& encoder) const
{
    encoder.encodeObject(name(), QStringLiteral("name"));
    encoder.encodeBool(m_active, QStringLiteral("active"));
    encoder.encodeBool(m_locked, QStringLiteral("locked"));
    // The archived date is rebuilt from year, month and day alone and carries an explicit GMT
    // zone, which the record in memory does not have; decoding drops it again through keepInGmt.
    DateComponents date(m_dateComponents.year, m_dateComponents.month, m_dateComponents.day,
                        Calendar::gregorian(gmtTimeZone()));
    date.timeZone = gmtTimeZone();
    encoder.encodeObject(date, QStringLiteral("date"));
}

std::shared_ptr<Birthday> Birthday::initWithCoder(KeyedDecoder& decoder)
{
    // The same as starting from the initial values and applying each entry, except that the
    // initial date is made only when the archive has none.
    auto b = std::make_shared<Birthday>(Private(), Unset());
    // An absent name leaves the record without one, as the archive said.
    // Each value is moved in, not copied: a list file builds many records.
    b->m_name = decoder.decodeStringForKey(QStringLiteral("name")).value_or(QString());
    b->setActive(decoder.decodeBoolForKey(QStringLiteral("active")));
    b->setLocked(decoder.decodeBoolForKey(QStringLiteral("locked")));
    if (auto date = decoder.decodeDateComponentsForKey(QStringLiteral("date"))) {
        // This assignment bypasses setDateComponents, so the GMT rule has to be applied here.
        keepInGmt(*date);
        b->m_dateComponents = std::move(*date);
    } else {
        b->m_dateComponents = todayInGmt();
    }
    return b;
}

// A body that is no dictionary gives the default record. A name or date of another type is passed
// over, and any flag value that reads as non-zero counts as set.
std::shared_ptr<Birthday> Birthday::initWithCoder(SequentialDecoder& decoder)
{
    auto b = create();
    const auto body = decoder.decodeDictionary();
    if (!body)
        return b;
    const QVariantMap& d = *body;
    if (const QVariant v = d.value(QStringLiteral("name")); v.metaType().id() == QMetaType::QString)
        b->setName(v.toString());
    if (d.contains(QStringLiteral("active")))
        b->setActive(SettingsStore::toInteger(d.value(QStringLiteral("active"))) != 0);
    if (d.contains(QStringLiteral("locked")))
        b->setLocked(SettingsStore::toInteger(d.value(QStringLiteral("locked"))) != 0);
    if (const QVariant v = d.value(QStringLiteral("date"));
        v.metaType().id() == QMetaType::QDateTime) {
        // The entry is a moment in time, and its day is taken in UTC: 23:00 on 1 May, two hours
        // behind UTC, is stored as 2 May.
        const QDate day = v.toDateTime().toUTC().date();
        b->setDateComponents(
            DateComponents(day.year(), day.month(), day.day(), Calendar::gregorian(gmtTimeZone())));
    }
    // This must follow the date entry, which would otherwise bring the year back. It clears the
    // year of whatever date the record has by now, today's if there was no entry.
    if (d.contains(QStringLiteral("noYear")) &&
        SettingsStore::toInteger(d.value(QStringLiteral("noYear"))) != 0) {
        DateComponents date = b->m_dateComponents;
        date.year = DateComponents::Undefined;
        b->setDateComponents(date);
    }
    return b;
}

QString Birthday::description() const
{
    return QStringLiteral("{Name = \"%1\"; DateComponents = %2; Active = %3; Locked = %4;}")
        .arg(name(), m_dateComponents.toString())
        .arg(m_active ? 1 : 0)
        .arg(m_locked ? 1 : 0);
}
