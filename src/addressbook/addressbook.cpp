#include "addressbook/addressbook.h"

#include "addressbook/vcardaddressbook.h"
#include "platform/datecomponents.h"
#include "platform/settingsstore.h"
#include "formats/vcard/vcarddate.h"
#include "settings/settingskeys.h"

#include <atomic>

namespace {
std::unique_ptr<AddressBook>& sharedSlot()
{
    static std::unique_ptr<AddressBook> book;
    return book;
}

std::atomic<quint64> changes{1};
} // namespace

AddressBook::AddressBook(QObject* parent) : QObject(parent)
{
    noteChange();
    // First among the observers: whoever reacts to the change finds it counted.
    connect(this, &AddressBook::changedExternally, this, [] { noteChange(); });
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
    changes.fetch_add(1, std::memory_order_relaxed);
}

AddressBook* AddressBook::existingSharedAddressBook()
{
    return sharedSlot().get();
}

AddressBook& AddressBook::sharedAddressBook()
{
    auto& slot = sharedSlot();
    if (!slot) {
        SettingsStore& settings = SettingsStore::standard();
        usePlaceholderYearsSetting();
        auto book = std::make_unique<VCardAddressBook>(
            settings.stringArrayForKey(Keys::AddressBookLocations));
        VCardAddressBook* vcards = book.get();
        QObject::connect(&settings, &SettingsStore::valueChanged, vcards,
                         [vcards, store = &settings](const QString& key) {
                             if (key == Keys::AddressBookLocations)
                                 vcards->setLocations(
                                     store->stringArrayForKey(Keys::AddressBookLocations));
                         });
        slot = std::move(book);
    }
    return *slot;
}

void AddressBook::usePlaceholderYearsSetting()
{
    const SettingsStore& settings = SettingsStore::standard();
    if (!settings.objectForKey(Keys::NoYearPlaceholderYears).isValid())
        return;
    QList<qint64> years;
    for (const QString& y : settings.stringArrayForKey(Keys::NoYearPlaceholderYears)) {
        bool ok = false;
        const qint64 year = y.trimmed().toLongLong(&ok);
        if (ok)
            years.append(year);
    }
    VCardDates::setPlaceholderYears(years);
}

std::unique_ptr<AddressBook>
AddressBook::installSharedAddressBook(std::unique_ptr<AddressBook> book)
{
    auto previous = std::move(sharedSlot());
    sharedSlot() = std::move(book);
    noteChange();
    return previous;
}

ABPersonPtr AddressBook::recordForUniqueId(const QString& uniqueId) const
{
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
        return value.metaType() == QMetaType::fromType<DateComponents>();
    case kABMultiStringProperty:
    case kABMultiDateComponentsProperty:
        return value.metaType() == QMetaType::fromType<ABMultiValue>();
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
