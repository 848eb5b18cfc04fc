/*
 * Holds what the kinds of address book share: one change counter for the whole program, default
 * answers that a concrete book can override, and the rules for property types. The counter moves
 * when a book is made or closed, and when an outside change cannot be pinned to known people, so a
 * reader may keep its results while generation() stands still. A subclass calls noteChange()
 * itself when its people or defined properties change.
 */
#include "addressbook/addressbook.h"

#include "platform/datecomponents.h"

#include <atomic>

namespace {
// Shared by all books. It starts at 1, so generation() gives no 0 before the counter wraps.
std::atomic<quint64> changes{1};
} // namespace

AddressBook::AddressBook(QObject* parent) : QObject(parent)
{
    noteChange();
    // First among the observers: whoever reacts to the change finds it counted. A change the
    // book can name (the same people, new values) is counted in those people's revisions, so
    // that what was read from everyone else stays good.
    connect(this, &AddressBook::changedExternally, this, [this] {
        if (!lastExternalChange())
            noteChange();
    });
}

AddressBook::~AddressBook()
{
    noteChange();
}

quint64 AddressBook::generation()
{
    return changes.load(std::memory_order_relaxed);
}

void AddressBook::noteChange()
{
    // Relaxed order is enough to count, but it publishes nothing else: a thread that sees the new
    // number is not thereby sure to see the changed people.
    changes.fetch_add(1, std::memory_order_relaxed);
}

ABPersonPtr AddressBook::recordForUniqueId(const QString& uniqueId) const
{
    // A linear search; if two people share an identifier, the first in the order of people() wins.
    for (const ABPersonPtr& p : people())
        if (p->uniqueId() == uniqueId)
            return p;
    return nullptr;
}

ABNameOrdering AddressBook::defaultNameOrdering() const
{
    return nameOrderingForLocale(QLocale());
}

ABNameOrdering AddressBook::nameOrderingForLocale(const QLocale& locale)
{
    // The language alone decides, not the territory: Hungarian gives kABLastNameFirst in whatever
    // country.
    switch (locale.language()) {
    case QLocale::Chinese:
    case QLocale::Japanese:
    case QLocale::Korean:
    case QLocale::Hungarian:
    case QLocale::Vietnamese:
        return kABLastNameFirst;
    default:
        return kABFirstNameFirst;
    }
}

QString AddressBook::fileForPerson(const QString&) const
{
    return {};
}

QString AddressBook::dateChangeRefusal(const QString&) const
{
    return {};
}

std::optional<QStringList> AddressBook::showCommand(const QString&) const
{
    return std::nullopt;
}

bool AddressBook::valueHasType(const QVariant& value, ABPropertyType type)
{
    // An invalid QVariant has the id 0, which fits none of the cases below, and the default case
    // refuses it through isValid().
    const int id = value.metaType().id();
    switch (type) {
    case kABStringProperty:
        return id == QMetaType::QString;
    case kABIntegerProperty:
        return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt ||
               id == QMetaType::ULongLong || id == QMetaType::Bool;
    case kABRealProperty:
        return id == QMetaType::Double || id == QMetaType::Float;
    case kABArrayProperty:
        return id == QMetaType::QStringList || id == QMetaType::QVariantList;
    case kABDateComponentsProperty:
        // A custom type gets its id at run time, so the meta types are compared instead of an id
        // constant.
        return value.metaType() == QMetaType::fromType<DateComponents>();
    case kABMultiStringProperty:
    case kABMultiDateComponentsProperty:
        return value.metaType() == QMetaType::fromType<ABMultiValue>();
    // Types without a case of their own, such as kABDateProperty, take any valid value.
    default:
        return value.isValid();
    }
}

const QHash<QString, ABPropertyType>& AddressBook::builtInPropertyTypes()
{
    static const QHash<QString, ABPropertyType> types = {
        {kABUIDProperty, kABStringProperty},
        {kABFirstNameProperty, kABStringProperty},
        {kABMiddleNameProperty, kABStringProperty},
        {kABLastNameProperty, kABStringProperty},
        {kABFirstNamePhoneticProperty, kABStringProperty},
        {kABMiddleNamePhoneticProperty, kABStringProperty},
        {kABLastNamePhoneticProperty, kABStringProperty},
        {kABNicknameProperty, kABStringProperty},
        {kABBirthdayComponentsProperty, kABDateComponentsProperty},
        {kABDeathDateComponentsProperty, kABDateComponentsProperty},
        {kABOtherDateComponentsProperty, kABMultiDateComponentsProperty},
        {kABOtherDatesProperty, kABMultiDateComponentsProperty},
        {kABEmailProperty, kABMultiStringProperty},
    };
    return types;
}
