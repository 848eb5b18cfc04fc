#pragma once

// The blocks that speak about the event itself, by name: its name, how far away it is, the
// age it brings, and the person's picture. Values follow the event's missed flag as the store
// left it. What each block does is its entry in the table of blocks.

#include "textblocks/textblockcatalogue.h"

// "%n": the event's name, unchanged; an event without a name yields nothing.
using NameTextBlock = NamedTextBlock<TextBlockId::Name>;
// "%D": days until the next occurrence; for a missed event minus the days since it.
using DaysUntilTextBlock = NamedTextBlock<TextBlockId::DaysUntil>;
// "%N": "today", "tomorrow", "in 3 days"; for a missed event "yesterday", "3 days ago".
using InNDaysTextBlock = NamedTextBlock<TextBlockId::InNDays>;
// "%W": "turns 47" (or "14 years" for an anniversary), the age reached on the announced
// occurrence; empty for an event without year.
using TurnsNTextBlock = NamedTextBlock<TextBlockId::TurnsN>;
// "%t": the age in completed years on the reference day; "?" without year.
using AgeToday = NamedTextBlock<TextBlockId::AgeToday>;

// "%T": the age reached on the announced occurrence, as "%W" without its words; "?" without
// year.
class AgeOnAnnouncedDay final : public CatalogueTextBlock
{
public:
    AgeOnAnnouncedDay() : CatalogueTextBlock(TextBlockId::AgeOnAnnouncedDay) {}
    // The age on the announced occurrence (meaningless without year, as the age is).
    static qint64 announcedAge(const QMEvent& event, const DateComponents& ref);
};

// "<QMSpecialColumn:AddressBookImage>": the person's picture; nothing when there is none,
// which makes a template holding it yield only the picture or nothing.
using AddressBookImageTextBlock = NamedTextBlock<TextBlockId::AddressBookImage>;
