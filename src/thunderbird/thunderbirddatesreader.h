#pragma once

// The people of Thunderbird's address books read once for a caller that only shows their
// dates (the print), in the form the vCard books give them: one list of people per book, in
// the order ThunderbirdAddressBook has them, with the flags the application keeps for them in
// its own file. A book that cannot be read is a problem worded as the live book words it.

#include "addressbook/vcarddatesreader.h"

class SourceFlagStore;

namespace ThunderbirdDatesReader {

// locations: "thunderbird:" followed by a book's path; flags may be null.
VCardDatesReader::Result read(const QStringList& locations, const SourceFlagStore* flags);

} // namespace ThunderbirdDatesReader
