/*
 * Works out when an event falls around a reference day, how far away that is and what age it
 * brings, and compares events for sorting. Forms without a reference take today from
 * currentDateComponents() and hand it to the forms that have one. Dates are placed in a year in
 * two ways, by occurrenceInYear() and, for day distances, by occurrenceDay(); both must treat 29
 * February alike. An occurrence on the reference day itself counts as the next one, not as the
 * previous one. The last part holds logged fallbacks for what subclasses override.
 */
#include "model/qmevent.h"

#include "platform/clock.h"
#include "platform/gregorian.h"
#include "platform/logging.h"

#include <QCollator>

#include <atomic>
#include <tuple>

namespace {

// Atomic so that increments from several threads are not lost; relaxed order suffices for a bare
// count, but it publishes no other data to the thread that reads it.
std::atomic<quint64> changes{0};

int threeWay(auto a, auto b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Collation is costly to set up and sorting compares often; keep one per current locale.
int compareCaseInsensitive(const QString& a, const QString& b)
{
    // Both statics are shared by all calls without a lock, so comparisons must not run on several
    // threads at once.
    static QCollator collator;
    static QString collatorLocale;
    const QLocale locale;
    if (collatorLocale != locale.name() || collatorLocale.isEmpty()) {
        collator = QCollator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collatorLocale = locale.name();
    }
    const int r = collator.compare(a, b);
    // The collator promises only the sign of its result; this brings it to -1, 0 or 1.
    return threeWay(r, 0);
}

} // namespace

QMEvent::~QMEvent() = default;

quint64 QMEvent::changeCount()
{
    return changes.load(std::memory_order_relaxed);
}

void QMEvent::noteChange()
{
    changes.fetch_add(1, std::memory_order_relaxed);
}

DateComponents QMEvent::currentDateComponents()
{
    const QDate today = Clock::today();
    return DateComponents(today.year(), today.month(), today.day(),
                          Calendar::gregorian(Clock::localTimeZone()));
}

DateComponents QMEvent::date() const
{
    return dateComponents().value_or(DateComponents());
}

QMEvent::Ymd QMEvent::dateNumbers() const
{
    // Goes through a full copy of the components; subclasses that keep their date override this to
    // read it in place.
    const std::optional<DateComponents> d = dateComponents();
    return d ? Ymd{d->year, d->month, d->day} : Ymd{};
}

bool QMEvent::noYear() const
{
    return dateNumbers().year == DateComponents::Undefined;
}

QMEvent::Ymd QMEvent::occurrenceInYear(const Ymd& date, qint64 year) const
{
    // A date of 29 February falls on 28 February 2025 for a februarian event and on 1 March 2025
    // for others; in 2024 it stays as it is.
    if (date.day == 29 && date.month == 2 && !Gregorian::isLeapYear(year)) {
        if (februarian())
            return {year, 2, 28};
        return {year, 3, 1};
    }
    return {year, date.month, date.day};
}

DateComponents QMEvent::occurenceDateComponentsForYear(qint64 year) const
{
    const DateComponents d = date();
    const Ymd o = occurrenceInYear({d.year, d.month, d.day}, year);
    return DateComponents(year, o.month, o.day, d.calendar);
}

namespace {
qint64 dayOf(qint64 year, qint64 month, qint64 day)
{
    return Gregorian::dayNumber(year, month, day);
}
} // namespace

// The occurrence's day number by the same rules as the components below, without making any
// components: the announcement asks this of every event.
qint64 QMEvent::occurrenceDay(const Ymd& date, const ReferenceDay& ref, int offset,
                              bool februarian)
{
    // The offset counts years from the reference day's year. This rule has to match
    // occurrenceInYear(), or day counts would disagree with the dates shown for them.
    if (date.day == 29 && date.month == 2 && !ref.isLeap(offset))
        return februarian ? ref.dayNumberIn(offset, 2, 28) : ref.dayNumberIn(offset, 3, 1);
    return ref.dayNumberIn(offset, date.month, date.day);
}

DateComponents QMEvent::thisYearsOccurenceDateComponents() const
{
    return occurenceDateComponentsForYear(currentDateComponents().year);
}

DateComponents QMEvent::nextOccurenceDateComponents() const
{
    return nextOccurenceDateComponentsFrom(currentDateComponents());
}

// Occurrences are compared as the calendar normalises them, which for valid dates is the plain
// comparison of month and day, and stays consistent for dates such as 31 February.
DateComponents QMEvent::nextOccurenceDateComponentsFrom(const DateComponents& ref) const
{
    const DateComponents o = occurenceDateComponentsForYear(ref.year);
    if (o.dayNumber() >= ref.dayNumber())
        return o;
    return occurenceDateComponentsForYear(Gregorian::wrappingAdd(ref.year, 1));
}

DateComponents QMEvent::previousOccurenceDateComponents() const
{
    return previousOccurenceDateComponentsFrom(currentDateComponents());
}

DateComponents QMEvent::previousOccurenceDateComponentsFrom(const DateComponents& ref) const
{
    const DateComponents o = occurenceDateComponentsForYear(ref.year);
    // Strictly before: for an event of 10 March, a reference of 10 March 2025 gives 10 March 2024.
    if (o.dayNumber() < ref.dayNumber())
        return o;
    return occurenceDateComponentsForYear(Gregorian::wrappingSub(ref.year, 1));
}

qint64 QMEvent::daysUntil() const
{
    return daysUntilFrom(currentDateComponents());
}

qint64 QMEvent::daysUntilFrom(const DateComponents& ref) const
{
    return daysUntilFrom(ReferenceDay(ref));
}

qint64 QMEvent::daysUntilFrom(const ReferenceDay& ref) const
{
    return daysUntilOf(dateNumbers(), ref, februarian());
}

qint64 QMEvent::daysUntilOf(const Ymd& date, const ReferenceDay& ref, bool februarian)
{
    // For an event of 10 March, 1 March 2025 gives 9 and the day itself 0. From 11 March 2025 this
    // year's occurrence is past, so next year's is used, giving 364.
    const qint64 day = occurrenceDay(date, ref, 0, februarian);
    if (day >= ref.dayNumber())
        return day - ref.dayNumber();
    return occurrenceDay(date, ref, 1, februarian) - ref.dayNumber();
}

qint64 QMEvent::daysSince() const
{
    return daysSinceFrom(currentDateComponents());
}

qint64 QMEvent::daysSinceFrom(const DateComponents& ref) const
{
    return daysSinceFrom(ReferenceDay(ref));
}

qint64 QMEvent::daysSinceFrom(const ReferenceDay& ref) const
{
    return daysSinceOf(dateNumbers(), ref, februarian());
}

qint64 QMEvent::daysSinceOf(const Ymd& date, const ReferenceDay& ref, bool februarian)
{
    const qint64 day = occurrenceDay(date, ref, 0, februarian);
    // On the day itself the count runs from last year's occurrence: an event of 10 March seen on
    // 10 March 2025 gives 365, not 0.
    if (day < ref.dayNumber())
        return ref.dayNumber() - day;
    return ref.dayNumber() - occurrenceDay(date, ref, -1, februarian);
}

QMEvent::DayDistances QMEvent::distancesFrom(const ReferenceDay& ref) const
{
    return distancesOf(dateNumbers(), ref, februarian());
}

QMEvent::DayDistances QMEvent::distancesOf(const Ymd& date, const ReferenceDay& ref,
                                           bool februarian)
{
    const qint64 day = occurrenceDay(date, ref, 0, februarian);
    const qint64 r = ref.dayNumber();
    // Returns the days since, then the days until, with the same results as daysSinceOf() and
    // daysUntilOf() but placing this year's occurrence once. An event of 10 March seen on 1 March
    // 2025 gives 356 and 9.
    if (day >= r)
        return {r - occurrenceDay(date, ref, -1, februarian), day - r};
    return {r - day, occurrenceDay(date, ref, 1, februarian) - r};
}

qint64 QMEvent::age() const
{
    return ageAt(currentDateComponents());
}

qint64 QMEvent::ageAt(const DateComponents& ref) const
{
    const Ymd d = dateNumbers();
    const Ymd o = occurrenceInYear(d, ref.year);
    // The difference in years counts in full only once this year's occurrence is reached: from 10
    // March 1990, 1 March 2025 gives 34 and 10 March gives 35. A date without a year yields no
    // meaningful age, so check noYear() first as ageReached() does.
    const qint64 years = Gregorian::wrappingSub(ref.year, d.year);
    return dayOf(o.year, o.month, o.day) <= ref.dayNumber() ? years
                                                             : Gregorian::wrappingSub(years, 1);
}

DateComponents QMEvent::announcedDateComponents() const
{
    return announcedDateComponentsAt(currentDateComponents());
}

DateComponents QMEvent::announcedDateComponentsAt(const DateComponents& ref) const
{
    const DateComponents next = nextOccurenceDateComponentsFrom(ref);
    if (!m_missed)
        return next;
    // A missed event is announced for the occurrence a year before the next one: seen on 12 March
    // 2025, an event of 10 March has its next in 2026 and is announced for 2025.
    return occurenceDateComponentsForYear(Gregorian::wrappingSub(next.year, 1));
}

std::optional<qint64> QMEvent::ageReached() const
{
    const std::optional<DateComponents> death = deathDateComponents();
    if (!death || !death->hasYear() || noYear())
        return std::nullopt;
    // Unknown parts of the death date count as the first: born 5 May 1900 and died in 1980, with
    // no month or day, is taken at 1 January 1980 and gives 79.
    const qint64 month = death->month == DateComponents::Undefined ? 1 : death->month;
    const qint64 day = death->day == DateComponents::Undefined ? 1 : death->day;
    const qint64 age = ageAt(DateComponents(death->year, month, day, Calendar::gregorian()));
    // A death before the birth would give a negative age, so there is no answer then.
    return age < 0 ? std::nullopt : std::optional<qint64>(age);
}

QString QMEvent::lastingIdentity() const
{
    const char* kind = type() == AnniversaryType ? "anniversary" : "birthday";
    // The control character keeps the parts from running into each other. Name and date are part
    // of the identity, so changing either gives another one.
    return QLatin1String(kind) + u'\x1f' + name() + u'\x1f' + date().toString();
}

QString QMEvent::sortName() const
{
    const QString phonetic = phoneticName();
    return phonetic.isEmpty() ? name() : phonetic;
}

int QMEvent::sortByStoreLocation(const QMEvent& other) const
{
    return threeWay(storeLocation(), other.storeLocation());
}

int QMEvent::sortByDaysUntil(const QMEvent& other) const
{
    return threeWay(daysUntil(), other.daysUntil());
}

int QMEvent::sortByName(const QMEvent& other) const
{
    return compareCaseInsensitive(sortName(), other.sortName());
}

int QMEvent::sortByActive(const QMEvent& other) const
{
    // False sorts before true, so inactive events come first.
    return threeWay(active(), other.active());
}

int QMEvent::sortByLocked(const QMEvent& other) const
{
    return threeWay(locked(), other.locked());
}

int QMEvent::sortByDate(const QMEvent& other) const
{
    const Ymd a = dateNumbers();
    const Ymd b = other.dateNumbers();
    // Compares month, then day, and ignores the year: 1 January 2000 comes before 31 December
    // 1950.
    return threeWay(std::tie(a.month, a.day), std::tie(b.month, b.day));
}

int QMEvent::sortByAge(const QMEvent& other) const
{
    // A missing year counts as the earliest possible one; within it, month and day decide
    // (year 0 is a leap year, so 29 February keeps its place).
    auto key = [](const Ymd& d) {
        // The first member keeps the groups apart, as a real date in year 0 or earlier could
        // otherwise sort among those without a year.
        return d.year != DateComponents::Undefined
                   ? std::make_pair(1, Gregorian::dayNumber(d.year, d.month, d.day))
                   : std::make_pair(0, Gregorian::dayNumber(0, d.month, d.day));
    };
    return threeWay(key(dateNumbers()), key(other.dateNumbers()));
}

QString QMEvent::name() const
{
    // This and the methods below let a subclass that lacks an override carry on: each logs a
    // warning, and those that return something give a plain default, such as an empty name, no
    // date, active or unlocked.
    qCWarning(lcModel) << "-name must be implemented in subclasses";
    return {};
}

QString QMEvent::phoneticName() const
{
    qCWarning(lcModel) << "-phoneticName must be implemented in subclasses";
    return {};
}

Picture QMEvent::image() const
{
    qCWarning(lcModel) << "-image must be implemented in subclasses";
    return {};
}

std::optional<DateComponents> QMEvent::dateComponents() const
{
    qCWarning(lcModel) << "-dateComponents must be implemented in subclasses";
    return std::nullopt;
}

void QMEvent::setDateComponents(const DateComponents&)
{
    qCWarning(lcModel) << "-setDateComponents: must be implemented in subclasses";
}

bool QMEvent::active() const
{
    qCWarning(lcModel) << "-active must be implemented in subclasses";
    return true;
}

void QMEvent::setActive(bool)
{
    qCWarning(lcModel) << "-setActive: must be implemented in subclasses";
}

bool QMEvent::locked() const
{
    qCWarning(lcModel) << "-locked must be implemented in subclasses";
    return false;
}

void QMEvent::setLocked(bool)
{
    qCWarning(lcModel) << "-setLocked: must be implemented in subclasses";
}

quint32 QMEvent::storeLocation() const
{
    qCWarning(lcModel) << "-storeLocation must be implemented in subclasses";
    return ListFileLocation;
}

quint32 QMEvent::type() const
{
    qCWarning(lcModel) << "-type must be implemented in subclasses";
    return BirthdayType;
}

size_t QMEvent::hash() const
{
    // Hashes the object's address, so two objects never share it by content; a subclass whose
    // isEqual() compares content has to override this too, as birthdays and anniversaries do.
    return std::hash<const void*>()(this);
}
