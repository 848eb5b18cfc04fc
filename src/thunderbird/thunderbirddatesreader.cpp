/*
 * Goes through the books one after the other and gathers each one's people, with stored flags laid
 * over what the card says. The full location, not the bare path, is the key for flags, problems
 * and result paths.
 */
#include "thunderbird/thunderbirddatesreader.h"

#include "addressbook/locationkind.h"
#include "addressbook/sourceflagstore.h"
#include "thunderbird/thunderbirdbookreader.h"
#include "thunderbird/thunderbirdcontact.h"

#include <QSet>

namespace ThunderbirdDatesReader {

VCardDatesReader::Result read(const QStringList& locations, const SourceFlagStore* flags)
{
    VCardDatesReader::Result result;
    for (const QString& location : locations) {
        const ThunderbirdReading reading = ThunderbirdBookReader::read(Locations::pathOf(location));
        // No skip here: an unreadable book has no cards and still adds an empty list, keeping
        // files and paths aligned by index.
        if (!reading.ok())
            result.problems.append(QStringLiteral("'%1': %2").arg(location, reading.problem));
        std::vector<VCardPersonDates> people;
        QSet<QString> seen;
        for (const ThunderbirdCard& card : reading.cards) {
            // A card without uid is dropped, and of several with the same uid the first counts.
            if (card.uid.isEmpty() || seen.contains(card.uid))
                continue;
            seen.insert(card.uid);
            people.push_back(VCardPersonDates::of(ThunderbirdContact::of(card).contact));
            if (flags && flags->hasFlags(location, card.uid))
                people.back().overlayFlags(flags->flagsOf(location, card.uid));
        }
        result.files.push_back(std::move(people));
        result.paths.push_back(location);
    }
    return result;
}

} // namespace ThunderbirdDatesReader
