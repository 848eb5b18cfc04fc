/*
 * Reads the date part of a property value into components plus a record of how it was spelled, and
 * writes components back in such a spelling. parse() recognises a form by its exact length, then
 * decides whether the year is real or a placeholder, and only then checks the day. Its result
 * serves format() as precedent, which is how a rewritten line keeps its separators and its way of
 * leaving out the year. Callers ask isWritable() first, as format() checks no ranges. The list of
 * placeholder years is shared by all calls, so replacing it changes what later reads return.
 */
#include "formats/vcard/vcarddate.h"

#include "platform/gregorian.h"

namespace VCardDates {

namespace {

// Fails when the text ends too early but ignores characters after the counted ones, so callers
// check the length themselves. The output is written only on success.
bool digits(QByteArrayView s, qsizetype from, qsizetype count, int* out)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
}

// The month is tested first, so daysInMonth() is asked only about months 1 to 12.
bool validDay(qint64 year, qint64 month, qint64 day)
{
    // A date without year may be 29 February.
    const qint64 y = year == DateComponents::Undefined ? 2000 : year;
    return month >= 1 && month <= 12 && day >= 1 && day <= Gregorian::daysInMonth(y, int(month));
}

QByteArray number(qint64 v, int width)
{
    return QByteArray::number(v).rightJustified(width, '0');
}

QList<qint64>& placeholders()
{
    // Created on first use, whichever caller comes first; later changes to it are not
    // synchronised.
    static QList<qint64> years{AppleNoYear, 1900};
    return years;
}

} // namespace

void setPlaceholderYears(const QList<qint64>& years)
{
    placeholders() = years;
}

QList<qint64> placeholderYears()
{
    return placeholders();
}

std::optional<VCardDate> parse(QByteArrayView value, const QList<VCardParameter>& parameters)
{
    std::optional<qint64> appleYear;
    for (const VCardParameter& p : parameters) {
        if (p.name == "VALUE" && p.hasValue("text"))
            return std::nullopt;
        if (p.name == "X-APPLE-OMIT-YEAR" && !p.values.isEmpty()) {
            bool ok = false;
            const qint64 y = p.values.first().trimmed().toLongLong(&ok);
            // A parameter whose value is no number still says that the year is left out, and is
            // taken to mean 1604.
            appleYear = ok ? y : AppleNoYear;
        }
    }
    QByteArrayView v = value.trimmed();
    // 19960415T103000Z becomes 19960415; no accepted date form contains a T.
    if (const qsizetype t = v.indexOf('T'); t >= 0)
        v = v.first(t);

    VCardDate d;
    int y = 0, m = 0, day = 0;
    qint64 year = DateComponents::Undefined;
    // The lengths 6, 7, 8 and 10 exclude one another and are tested before v is indexed, which
    // keeps the indexing in range. Branches that set no style keep the default, Extended.
    if (v.size() == 6 && v.startsWith("--") && digits(v, 2, 2, &m) && digits(v, 4, 2, &day)) {
        d.style = VCardDateStyle::Basic;
        d.noYearForm = VCardNoYearForm::Dashes;
    } else if (v.size() == 7 && v.startsWith("--") && v[4] == '-' && digits(v, 2, 2, &m) &&
               digits(v, 5, 2, &day)) {
        d.noYearForm = VCardNoYearForm::Dashes;
    } else if (v.size() == 8 && digits(v, 0, 4, &y) && digits(v, 4, 2, &m) &&
               digits(v, 6, 2, &day)) {
        d.style = VCardDateStyle::Basic;
        year = y;
    } else if (v.size() == 10 && v[4] == '-' && v[7] == '-' && digits(v, 0, 4, &y) &&
               digits(v, 5, 2, &m) && digits(v, 8, 2, &day)) {
        year = y;
    } else {
        return std::nullopt;
    }
    // With the parameter, only the year it names stands for none: it says which one is meant.
    if (year != DateComponents::Undefined &&
        (year == appleYear || (!appleYear && (year == 0 || placeholders().contains(year))))) {
        // 1604-04-15 without the parameter gets here; with X-APPLE-OMIT-YEAR=1900 it does not, and
        // 1604 stays a real year. Form and year are noted so that format() can write them again.
        d.noYearForm = VCardNoYearForm::Apple;
        d.appleParameter = appleYear.has_value();
        d.placeholderYear = year;
        year = DateComponents::Undefined;
    }
    // Checked after the placeholder is gone, so that 1900-02-29 passes as 29 February without year
    // although 1900 was no leap year.
    if (!validDay(year, m, day))
        return std::nullopt;
    d.date = DateComponents(year, m, day, Calendar::gregorian());
    return d;
}

DateComponents parseAsFarAsGiven(QByteArrayView value, const QList<VCardParameter>& parameters)
{
    const qint64 none = DateComponents::Undefined;
    DateComponents unknown(none, none, none, Calendar::gregorian());
    if (const std::optional<VCardDate> whole = parse(value, parameters))
        return whole->date;
    for (const VCardParameter& p : parameters)
        if (p.name == "VALUE" && p.hasValue("text"))
            return unknown;
    QByteArrayView v = value.trimmed();
    if (const qsizetype t = v.indexOf('T'); t >= 0)
        v = v.first(t);
    int y = 0, m = 0, d = 0;
    DateComponents out = unknown;
    // --04 is four characters long too, but digits() fails on the dash and a later branch takes
    // it.
    if (v.size() == 4 && digits(v, 0, 4, &y)) {
        out.year = y;
    } else if (v.size() == 7 && v[4] == '-' && digits(v, 0, 4, &y) && digits(v, 5, 2, &m)) {
        out.year = y;
        out.month = m;
    } else if (v.size() == 4 && v.startsWith("--") && digits(v, 2, 2, &m)) {
        out.month = m;
    } else if (v.size() == 5 && v.startsWith("---") && digits(v, 3, 2, &d)) {
        out.day = d;
    } else {
        return unknown; // a complete date that is impossible, a time alone, or no date
    }
    // With the default placeholders, 1900-04 thus leaves only the month.
    if (out.year == 0 || placeholders().contains(out.year))
        out.year = none;
    if (out.month != none && (out.month < 1 || out.month > 12))
        out.month = none;
    // A day gets here only from ---DD, without a month, so 31 is the one upper limit that can be
    // applied.
    if (out.day != none && (out.day < 1 || out.day > 31))
        out.day = none;
    return out;
}

bool isWritable(const DateComponents& date)
{
    // The written forms have exactly four digits for the year.
    if (date.year != DateComponents::Undefined && (date.year < 0 || date.year > 9999))
        return false;
    return validDay(date.year, date.month, date.day);
}

VCardDateText format(const DateComponents& date, const std::optional<VCardDate>& precedent,
                     VCardVersion version)
{
    const VCardDateStyle style =
        precedent
            ? precedent->style
            : (version == VCardVersion::V40 ? VCardDateStyle::Basic : VCardDateStyle::Extended);
    const QByteArray sep = style == VCardDateStyle::Extended ? "-" : "";
    const QByteArray monthDay = number(date.month, 2) + sep + number(date.day, 2);
    VCardDateText out;
    // With a real year the parameter flag stays false, which makes writeDate() remove
    // X-APPLE-OMIT-YEAR from the line.
    if (date.hasYear()) {
        out.value = number(date.year, 4) + sep + monthDay;
        return out;
    }
    // --MMDD is 4.0's own form, and the one 3.0 readers that know no placeholder year (khard,
    // Google) take for "no year"; a placeholder year is kept only where the card already
    // writes one, for the clients that wrote it.
    const VCardNoYearForm form = version != VCardVersion::V40 && precedent
                                     ? precedent->noYearForm
                                     : VCardNoYearForm::Dashes;
    // A precedent with a real year has the form Unknown and ends here as well: 15 April becomes
    // --0415 or --04-15, depending on its style.
    if (form != VCardNoYearForm::Apple) {
        out.value = "--" + monthDay;
        return out;
    }
    // The card's own placeholder year; iOS writes the bare year, the Mac adds the parameter.
    out.placeholderYear = precedent->placeholderYear;
    // The form Apple comes only from a precedent, so there is one to read here. Precedent
    // 1604-04-15 and the date 1 May without year give 1604-05-01.
    out.value = number(out.placeholderYear, 4) + sep + monthDay;
    out.appleParameter = precedent->appleParameter;
    return out;
}

} // namespace VCardDates
