/*
 * Turns a stored card into a contact, preferring its vCard and falling back to the split fields
 * when that is empty or parses to no card. Both ways fill the same contact type, so callers
 * needn't know which was taken. Dates from split fields pass through one check, and those that
 * fail it are left out while the rest of the contact is kept.
 */
#include "thunderbird/thunderbirdcontact.h"

#include "platform/gregorian.h"

namespace ThunderbirdDates {

std::optional<DateComponents> fromFields(const QString& year, const QString& month, const QString& day)
{
    bool okMonth = false, okDay = false, okYear = true;
    const qint64 m = month.trimmed().toLongLong(&okMonth);
    const qint64 d = day.trimmed().toLongLong(&okDay);
    // An empty year skips the conversion, which would fail on it, and leaves okYear true; a stored
    // 0 ends up the same.
    qint64 y = year.trimmed().isEmpty() ? 0 : year.trimmed().toLongLong(&okYear);
    if (!okMonth || !okDay || !okYear || m < 1 || m > 12 || d < 1 || y < 0 || y > 9999)
        return std::nullopt;
    // Without a year the day is measured against 2000, a leap year: 29 February passes with an
    // empty year, fails with 2023, and 30 February fails either way. The month's range has been
    // checked by now.
    if (d > Gregorian::daysInMonth(y == 0 ? 2000 : y, int(m)))
        return std::nullopt;
    return DateComponents(y == 0 ? DateComponents::Undefined : y, m, d, Calendar::gregorian());
}

} // namespace ThunderbirdDates

namespace {

VCardContact fromSplitFields(const ThunderbirdCard& card)
{
    const auto& p = card.properties;
    auto field = [&p](const char* name) { return p.value(QLatin1String(name)).trimmed(); };
    VCardContact c;
    c.uid = card.uid;
    c.formattedName = field("DisplayName");
    c.firstName = field("FirstName");
    c.lastName = field("LastName");
    c.nickname = field("NickName");
    c.firstNamePhonetic = field("PhoneticFirstName");
    c.lastNamePhonetic = field("PhoneticLastName");
    if (auto birthday = ThunderbirdDates::fromFields(field("BirthYear"), field("BirthMonth"),
                                                     field("BirthDay")))
        c.birthday = VCardDate{*birthday};
    if (auto anniversary = ThunderbirdDates::fromFields(
            field("AnniversaryYear"), field("AnniversaryMonth"), field("AnniversaryDay"))) {
        VCardOtherDate other;
        other.identifier = ThunderbirdContact::SplitAnniversaryId;
        other.label = VCardLabels::Anniversary;
        other.date = VCardDate{*anniversary};
        c.otherDates.append(other);
    }
    const QString primary = field("PrimaryEmail");
    if (!primary.isEmpty()) {
        c.emails.append(VCardEmail{QStringLiteral("primary"), {}, primary, 1});
        // This refers to the entry by its identifier, not by its address; with just a second
        // address it stays unset.
        c.primaryEmail = QStringLiteral("primary");
    }
    if (const QString second = field("SecondEmail"); !second.isEmpty())
        c.emails.append(VCardEmail{QStringLiteral("second"), {}, second, 0});
    return c;
}

} // namespace

ThunderbirdContact ThunderbirdContact::of(const ThunderbirdCard& card)
{
    ThunderbirdContact out;
    out.photoName = card.properties.value(QStringLiteral("PhotoName")).trimmed();
    if (!card.vcard.isEmpty()) {
        // Parsed into out.file first, since the contact is read against that file and the caller
        // receives both together.
        out.file = VCardFile::parse(card.vcard);
        if (!out.file.cards().isEmpty()) {
            const VCard& first = out.file.cards().first();
            out.contact = VCardContact::read(out.file, first);
            // Has to follow the read, which replaces the whole contact.
            out.contact.uid = card.uid;
            out.version = first.version;
            if (out.contact.photoLine >= 0) {
                const VCardLine& line = first.lines.at(out.contact.photoLine);
                // The end is exclusive: a line from 120 to 180 yields 60 bytes.
                out.photoLine = out.file.bytes().mid(line.begin, line.end - line.begin);
            }
            return out;
        }
    }
    // Drops what a vCard without cards may have left behind, so an empty file marks split fields;
    // version keeps its default.
    out.file = VCardFile();
    out.contact = fromSplitFields(card);
    return out;
}
