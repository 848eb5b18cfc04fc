/*
 * Holds the base destructor that every event source runs last.
 */
#include "store/addressbookeventsource.h"

AddressBookEventSource::~AddressBookEventSource() = default;
