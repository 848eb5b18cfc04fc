/*
 * Holds the one shared source in a function-local slot, filled with the real address book on first
 * use unless another source was installed before.
 */
#include "store/addressbookeventsource.h"

#include "store/addressbookpeoplesource.h"

namespace {
std::shared_ptr<AddressBookEventSource>& sharedSlot()
{
    static std::shared_ptr<AddressBookEventSource> source;
    return source;
}
} // namespace

AddressBookEventSource::~AddressBookEventSource() = default;

std::shared_ptr<AddressBookEventSource> AddressBookEventSource::shared()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<AddressBookPeopleSource>();
    return slot;
}

std::shared_ptr<AddressBookEventSource>
AddressBookEventSource::installShared(std::shared_ptr<AddressBookEventSource> source)
{
    // Moving out empties the slot, so installing null makes the next shared() create a fresh
    // default source.
    auto previous = std::move(sharedSlot());
    sharedSlot() = std::move(source);
    return previous;
}
