#pragma once

// The blocks that speak about the event itself: its name, how far away it is, the age it
// brings, and the person's picture. Values follow the event's missed flag as the store left it.

#include "textblocks/textblock.h"

#include <QCoreApplication>

// "%n": the event's name, unchanged; an event without a name yields nothing.
class NameTextBlock final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(NameTextBlock)
public:
    QString identifier() const override { return QStringLiteral("%n"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
};

// "%D": days until the next occurrence; for a missed event minus the days since it.
class DaysUntilTextBlock final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(DaysUntilTextBlock)
public:
    QString identifier() const override { return QStringLiteral("%D"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
};

// "%N": "today", "tomorrow", "in 3 days"; for a missed event "yesterday", "3 days ago".
class InNDaysTextBlock final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(InNDaysTextBlock)
public:
    QString identifier() const override { return QStringLiteral("%N"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
};

// "%W": "turns 47" (or "14 years" for an anniversary), the age reached on the announced
// occurrence; empty for an event without year.
class TurnsNTextBlock final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(TurnsNTextBlock)
public:
    QString identifier() const override { return QStringLiteral("%W"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
};

// "%t": the age in completed years on the reference day; "?" without year.
class AgeToday final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(AgeToday)
public:
    QString identifier() const override { return QStringLiteral("%t"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
};

// "%T": the age reached on the announced occurrence, as "%W" without its words; "?" without
// year.
class AgeOnAnnouncedDay final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(AgeOnAnnouncedDay)
public:
    QString identifier() const override { return QStringLiteral("%T"); }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;

    // The age on the announced occurrence (meaningless without year, as the age is).
    static qint64 announcedAge(const QMEvent& event, const DateComponents& ref);
};

// "<QMSpecialColumn:AddressBookImage>": the person's picture; nothing when there is none,
// which makes a template holding it yield only the picture or nothing.
class AddressBookImageTextBlock final : public TextBlock
{
    Q_DECLARE_TR_FUNCTIONS(AddressBookImageTextBlock)
public:
    QString identifier() const override
    {
        return QStringLiteral("<QMSpecialColumn:AddressBookImage>");
    }
    TextBlockValue valueForObject(const QMEvent& event, const DateComponents& ref,
                                  const QLocale& locale) const override;
    QString blockDescription() const override;
    QString shortDescription() const override;
    ValueClass valueClass() const override { return ValueClass::Image; }
};
