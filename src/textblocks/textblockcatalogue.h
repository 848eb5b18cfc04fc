#pragma once

// The seventeen text blocks as one table: each block is its identifier, its two descriptions,
// the kind of value it yields and the one function that computes the value. The table's order
// is the registry's order, which is also the order of expansion and of the menu of blocks.

#include "textblocks/textblock.h"

#include <span>

// The blocks in table order.
enum class TextBlockId
{
    Name,
    DaysUntil,
    InNDays,
    TurnsN,
    AgeToday,
    AgeOnAnnouncedDay,
    AbbreviatedWeekDay,
    FullWeekDay,
    DayOfMonth,
    DayOfMonthLeadingZero,
    Month,
    MonthLeadingZero,
    AbbreviatedMonth,
    FullMonth,
    YearWithoutCentury,
    YearWithCentury,
    AddressBookImage,
};

struct TextBlockEntry
{
    using ValueFunction = TextBlockValue (*)(const QMEvent& event, const DateComponents& ref,
                                             const QLocale& locale);
    using NameFunction = QString (*)();

    // The translation context of the block's texts (the name the block goes by).
    const char* context;
    const char* identifier;
    // Source texts, translated in the context when asked for.
    const char* blockDescription;
    const char* shortDescription;
    // When set, the short description is a name of the current locale instead.
    NameFunction localeShortDescription;
    ValueClass valueClass;
    ValueFunction value;
};

std::span<const TextBlockEntry> textBlockCatalogue();
const TextBlockEntry& textBlockEntry(TextBlockId id);

// One block of the table.
class CatalogueTextBlock : public TextBlock
{
public:
    explicit CatalogueTextBlock(const TextBlockEntry& entry);
    explicit CatalogueTextBlock(TextBlockId id) : CatalogueTextBlock(textBlockEntry(id)) {}

    QString identifier() const override { return m_identifier; }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
    ValueClass valueClass() const override { return m_entry.valueClass; }

private:
    const TextBlockEntry& m_entry;
    QString m_identifier;
};

// A block of the table under its own name, for code that wants one block by itself.
template <TextBlockId Id> class NamedTextBlock final : public CatalogueTextBlock
{
public:
    NamedTextBlock() : CatalogueTextBlock(Id) {}
};
