/*
 * Computes template values from one event and a reference day: its name, its distance in days as a
 * number or in words, its age, and its picture. The missed flag decides whether the day blocks
 * count back from the last occurrence or forward to the next one, and whether the age reads as
 * "turned" or "turns". TurnsNTextBlock and AgeOnAnnouncedDay both take their number from
 * announcedAge, so the age in words and the bare age agree.
 */
#include "textblocks/eventblocks.h"

#include "model/qmevent.h"
#include "platform/gregorian.h"
#include "textblocks/blocktexts.h"

using BlockTexts::affix;
using BlockTexts::joined;
using BlockTexts::pluralAffix;

TextBlockValue NameTextBlock::valueForObject(const QMEvent& event, const DateComponents&,
                                             const QLocale&) const
{
    QString name = event.name();
    // A null name becomes nothing; a name that is empty but not null still goes out as text.
    if (name.isNull())
        return {};
    return name;
}

QString NameTextBlock::blockDescription() const
{
    return tr("Name (Textblock)");
}

QString NameTextBlock::shortDescription() const
{
    return tr("Name (Textblock) <short>");
}

TextBlockValue DaysUntilTextBlock::valueForObject(const QMEvent& event, const DateComponents& ref,
                                                  const QLocale&) const
{
    // Missed events count backwards: three days since the occurrence gives "-3", three days still
    // to go gives "3". QString::number takes no locale, so the digits carry no grouping signs.
    const qint64 days = event.missed() ? -event.daysSinceFrom(ref) : event.daysUntilFrom(ref);
    return QString::number(days);
}

QString DaysUntilTextBlock::blockDescription() const
{
    return tr("Number of days until birthday");
}

QString DaysUntilTextBlock::shortDescription() const
{
    return tr("days until");
}

TextBlockValue InNDaysTextBlock::valueForObject(const QMEvent& event, const DateComponents& ref,
                                                const QLocale&) const
{
    static constexpr const char* context = "InNDaysTextBlock";
    if (event.missed()) {
        const qint64 since = event.daysSinceFrom(ref);
        // Only a count of one has a word of its own here; any other count, 0 included, is set
        // between prefix and postfix, as in "3 days ago".
        if (since == 1)
            return Localization::cachedTranslate(context, "yesterday");
        return joined(affix(context, "<N days ago prefix>"), since,
                      affix(context, "<N days ago postfix>"));
    }
    const qint64 until = event.daysUntilFrom(ref);
    if (until == 0)
        return Localization::cachedTranslate(context, "today");
    if (until == 1)
        return Localization::cachedTranslate(context, "tomorrow");
    return joined(affix(context, "<in N days prefix>"), until,
                  affix(context, "<in N days postfix>"));
}

QString InNDaysTextBlock::blockDescription() const
{
    return tr("Today/Tomorrow/in N days");
}

QString InNDaysTextBlock::shortDescription() const
{
    return tr("in 3 days");
}

TextBlockValue TurnsNTextBlock::valueForObject(const QMEvent& event, const DateComponents& ref,
                                               const QLocale&) const
{
    static constexpr const char* context = "TurnsNTextBlock";
    // Has to come before announcedAge, whose result means nothing without a year.
    if (event.noYear())
        return QString(QLatin1String(""));
    const bool anniversary = event.type() == AnniversaryType;
    const qint64 n = AgeOnAnnouncedDay::announcedAge(event, ref);
    const char* prefix;
    const char* postfix;
    // The keys vary on two points, past or future and anniversary or not, which makes four pairs.
    // Prefix and postfix must come from the same pair, since together they form one phrase around
    // the number.
    if (event.missed()) {
        prefix = anniversary ? "<turned N prefix (anniversary)>" : "<turned N prefix>";
        postfix = anniversary ? "<turned N postfix (anniversary)>" : "<turned N postfix>";
    } else {
        prefix = anniversary ? "<turns N prefix (anniversary)>" : "<turns N prefix>";
        postfix = anniversary ? "<turns N postfix (anniversary)>" : "<turns N postfix>";
    }
    // The anniversary forms read as a number of years, which has a singular.
    const QString after = anniversary ? pluralAffix(context, postfix, n) : affix(context, postfix);
    return joined(affix(context, prefix), n, after);
}

QString TurnsNTextBlock::blockDescription() const
{
    return tr("Age ('turns N')");
}

QString TurnsNTextBlock::shortDescription() const
{
    return tr("turns 21");
}

TextBlockValue AgeToday::valueForObject(const QMEvent& event, const DateComponents& ref,
                                        const QLocale&) const
{
    if (event.noYear())
        return QStringLiteral("?");
    return QString::number(event.ageAt(ref));
}

QString AgeToday::blockDescription() const
{
    return tr("Age as of today");
}

QString AgeToday::shortDescription() const
{
    return tr("Age today");
}

qint64 AgeOnAnnouncedDay::announcedAge(const QMEvent& event, const DateComponents& ref)
{
    const qint64 age = event.ageAt(ref);
    // The age counts completed years, so on the day itself and after a missed occurrence it
    // already includes the announced year. Before the day it is one short: someone who turns 47
    // tomorrow is still 46, and 46 + 1 gives 47.
    if (event.missed() || event.daysUntilFrom(ref) == 0)
        return age;
    return Gregorian::wrappingAdd(age, 1);
}

TextBlockValue AgeOnAnnouncedDay::valueForObject(const QMEvent& event, const DateComponents& ref,
                                                 const QLocale&) const
{
    if (event.noYear())
        return QStringLiteral("?");
    return QString::number(announcedAge(event, ref));
}

QString AgeOnAnnouncedDay::blockDescription() const
{
    return tr("Age on announced birthday");
}

QString AgeOnAnnouncedDay::shortDescription() const
{
    return tr("Age on birthday");
}

TextBlockValue AddressBookImageTextBlock::valueForObject(const QMEvent& event,
                                                         const DateComponents&,
                                                         const QLocale&) const
{
    QImage image = event.image();
    // A null image turns into nothing rather than into a picture without content.
    if (image.isNull())
        return {};
    return image;
}

QString AddressBookImageTextBlock::blockDescription() const
{
    return tr("Image");
}

QString AddressBookImageTextBlock::shortDescription() const
{
    return tr("Image");
}
