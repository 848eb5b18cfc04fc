/*
 * Builds a contact from the lines of one parsed card. A first pass over the lines takes the simple
 * values and notes the indexes of names, dates, Android events and emails; these are resolved
 * afterwards, because a group label or an explicit identifier may stand below the line it affects.
 * Dates, events and emails then receive identifiers that are unique within the card, handed out in
 * that order. Entries keep the index of their source line, so they belong to the card they were
 * read from. Pictures are merely located during reading and decoded on request.
 */
#include "formats/vcard/vcardcontact.h"

#include "formats/vcard/vcardtext.h"

#include <QHash>
#include <QSet>

namespace {

// Lines that become other dates. X-ABDATE differs from the rest: without a group label it is
// labelled Other instead of Anniversary, and it takes no part in the merging of mirrored
// anniversaries.
const QByteArrayView OtherDateNames[] = {
    "ANNIVERSARY",      "X-ANNIVERSARY", "X-EVOLUTION-ANNIVERSARY", "X-KADDRESSBOOK-X-ANNIVERSARY",
    "X-MS-ANNIVERSARY", "X-ABDATE"};

bool isOtherDate(const VCardLine& line)
{
    for (QByteArrayView n : OtherDateNames)
        if (line.isNamed(n))
            return true;
    return false;
}

// Gives group and property names one spelling, so that "item1" and "ITEM1" meet under the same
// key.
QByteArray upper(QByteArrayView v)
{
    return v.toByteArray().toUpper();
}

// Takes the first parameter of that name that has a value, and only its first value. An absent
// parameter and an empty value both come back empty. The name is compared exactly, so it must be
// passed in capitals as the callers do.
QByteArray parameterValue(const QList<VCardParameter>& params, QByteArrayView name)
{
    for (const VCardParameter& p : params)
        if (p.name == name && !p.values.isEmpty())
            return p.values.first();
    return {};
}

bool hasEncoding(const QList<VCardParameter>& params, QByteArrayView encoding)
{
    for (const VCardParameter& p : params)
        if (p.name == "ENCODING" && p.hasValue(encoding))
            return true;
    return false;
}

// "B" is the vCard 3.0 spelling and "BASE64" the one of 2.1; either is accepted whatever the
// card's version.
bool isBase64Encoded(const QList<VCardParameter>& params)
{
    return hasEncoding(params, "B") || hasEncoding(params, "BASE64");
}

// Joins the values of one structured component ("Richter,James") with blanks.
QString component(const QStringList& parts, int index, VCardVersion v)
{
    // A missing component is normal, since cards may leave out trailing ones, and reads as empty.
    if (index >= parts.size())
        return {};
    // Splitting comes before unescaping, so that an escaped comma stays inside its value instead
    // of separating two.
    QStringList values = VCardText::splitEscaped(parts.at(index), u',');
    for (QString& s : values)
        s = VCardText::unescape(s, v).trimmed();
    // Without this an empty value, as in "Richter,,James", would leave two blanks in the joined
    // text.
    values.removeAll(QString());
    return values.join(u' ');
}

// The first type that says something about the address wins: INTERNET, PREF and X400 are passed
// over, so "INTERNET,HOME" gives Home. An unknown type is returned in its own spelling, and an
// empty result means no label.
QString emailLabel(const QList<VCardParameter>& params)
{
    for (const VCardParameter& p : params) {
        if (p.name != "TYPE")
            continue;
        for (const QByteArray& t : p.values) {
            const QByteArray u = t.trimmed().toUpper();
            if (u == "INTERNET" || u == "PREF" || u == "X400" || u.isEmpty())
                continue;
            if (u == "HOME")
                return VCardLabels::Home;
            if (u == "WORK")
                return VCardLabels::Work;
            if (u == "OTHER")
                return VCardLabels::Other;
            return QString::fromUtf8(t.trimmed());
        }
    }
    return {};
}

// Returns 0 for no preference; otherwise a lower number is stronger. PREF=5 together with PREF=3
// gives 3, and a TYPE of PREF counts as 1, the strongest. Text that is no number, or a number
// below 1, is ignored.
int preferenceOf(const QList<VCardParameter>& params)
{
    int best = 0;
    for (const VCardParameter& p : params) {
        if (p.name == "PREF" && !p.values.isEmpty()) {
            bool ok = false;
            const int n = p.values.first().trimmed().toInt(&ok);
            if (ok && n >= 1 && (best == 0 || n < best))
                best = n;
        } else if (p.name == "TYPE" && p.hasValue("PREF")) {
            best = 1;
        }
    }
    return best;
}

// The first bytes of a value, blanks skipped, unfolded on the fly so that a long picture value
// is not copied just to see how it starts.
QByteArray valuePrefix(const VCardFile& file, const VCardLine& line, qsizetype n)
{
    // With an ownHead the value is fetched through rawValue; the scan below reads the file's bytes
    // for the line directly and stops after n of them.
    if (!line.ownHead.isEmpty())
        return file.rawValue(line).trimmed().left(n);
    const QByteArrayView bytes = file.lineBytes(line);
    QByteArray out;
    for (qsizetype i = line.valueStart; i < bytes.size() && out.size() < n; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n' || ((c == ' ' || c == '\t') && out.isEmpty()))
            continue;
        out.append(c);
    }
    return out;
}

// Whether the line's parameters may name a PROP-ID, without parsing them.
bool mayHavePropId(const VCardLine& line)
{
    // A plain text search that may also hit inside another parameter's value. That is harmless:
    // the line is then merely parsed later and found to have no PROP-ID.
    static constexpr QByteArrayView Name("PROP-ID");
    const QByteArrayView p = line.params;
    for (qsizetype i = 0; i + Name.size() <= p.size(); ++i)
        if (p.sliced(i, Name.size()).compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

namespace VCardIds {

// Accepts 1 to 255 ASCII letters, digits, hyphens and underscores. Because of this, an accepted
// identifier converts from Latin-1 without change.
bool isValidPropId(QByteArrayView id)
{
    if (id.isEmpty() || id.size() > 255)
        return false;
    for (const char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

// The same name, label and raw value give the same identifier at every load, and editing any of
// them gives another. Two equal lines therefore collide, which the caller must settle. The name
// must come in capitals, or the same line would hash differently.
QString derived(QByteArrayView upperName, const QString& label, QByteArrayView rawValue)
{
    // Two 64-bit FNV-1a lanes with different starting values: cheap (every other date of every
    // card gets one at each load), and fixed forever, unlike Qt's own seeded hashes.
    quint64 lanes[2] = {0xcbf29ce484222325ULL, 0x84222325cbf29ce4ULL};
    // The zero bytes keep the parts apart: without them, label "ab" with value "c" would hash like
    // label "a" with value "bc".
    const QByteArray utf8Label = label.toUtf8();
    const QByteArrayView parts[] = {upperName, QByteArrayView("\0", 1), utf8Label,
                                    QByteArrayView("\0", 1), rawValue};
    for (quint64& h : lanes)
        for (const QByteArrayView part : parts)
            for (const char c : part) {
                h ^= uchar(c);
                h *= 0x100000001b3ULL;
            }
    lanes[1] ^= lanes[0] >> 29; // the second lane also depends on the first
    // Twelve bytes are all of the first lane and the low half of the second. They make exactly 16
    // Base64 characters, so with "qm" an identifier has 18, all of them allowed in a PROP-ID.
    // Shifting the bytes out lowest first gives the same text on any byte order.
    QByteArray bytes(12, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(lanes[0] >> (8 * i));
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = char(lanes[1] >> (8 * i));
    const QByteArray digest =
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // Made in one piece: an appended QString keeps spare room, and every other date and
    // address of every card keeps its identifier all day.
    return QString::fromLatin1("qm" + digest);
}

} // namespace VCardIds

// The comparison is exact, so the name must be in capitals, as read() stores it. The pointer leads
// into the extensions list and does not survive a change to that list.
const VCardExtension* VCardContact::extension(QByteArrayView upperName) const
{
    for (const VCardExtension& e : extensions)
        if (e.name == upperName)
            return &e;
    return nullptr;
}

// Quoted-printable is undone first because it yields the bytes that the charset then applies to.
// The result still holds its backslash escapes, so callers can split it at separators before they
// unescape the parts.
QString VCardContact::decodedText(const VCardFile& file, const VCard& card, const VCardLine& line,
                                  const QList<VCardParameter>& parameters)
{
    Q_UNUSED(card);
    QByteArray raw = file.rawValue(line);
    if (line.quotedPrintable && hasEncoding(parameters, "QUOTED-PRINTABLE"))
        raw = VCardText::decodeQuotedPrintable(raw);
    return VCardText::decodeCharset(raw, parameterValue(parameters, "CHARSET"));
}

// Finds the same UID as read() without reading the rest of the card: the first usable UID line
// decides, even if its value is empty.
QString VCardContact::uidOf(const VCardFile& file, const VCard& card)
{
    for (const VCardLine& line : card.lines) {
        if (line.malformed || line.end - line.begin > VCardFile::MaximumLineLength ||
            !line.isNamed("UID"))
            continue;
        const QList<VCardParameter> params = line.parameters(card.version);
        return VCardText::unescape(decodedText(file, card, line, params), card.version).trimmed();
    }
    return {};
}

VCardContact VCardContact::read(const VCardFile& file, const VCard& card, VCardReading what)
{
    const bool everything = what == VCardReading::Everything;
    VCardContact c;
    const VCardVersion v = card.version;
    auto text = [&](const VCardLine& line) {
        const QList<VCardParameter> params = line.parameters(v);
        return VCardText::unescape(decodedText(file, card, line, params), v).trimmed();
    };

    // Keyed by the group in capitals; the first label of a group stands.
    QHash<QByteArray, QString> groupLabels;
    QList<int> dateLines, emailLines, androidLines;
    int nLine = -1, sortStringLine = -1;
    for (int i = 0; i < card.lines.size(); ++i) {
        const VCardLine& line = card.lines.at(i);
        // Malformed and overlong lines are skipped here, before their index is noted, so the later
        // passes need not test for them again.
        if (line.malformed || line.end - line.begin > VCardFile::MaximumLineLength)
            continue;
        if (!line.group.isEmpty() && line.isNamed("X-ABLABEL")) {
            const QByteArray g = upper(line.group);
            if (!groupLabels.contains(g))
                groupLabels.insert(g, text(line));
        } else if (line.isNamed("UID")) {
            // Tested by line index, not by text, so an empty first UID still counts and a second
            // one does not replace it.
            if (c.uidLine < 0) {
                c.uid = text(line);
                c.uidLine = i;
            }
        } else if (line.isNamed("FN")) {
            if (c.formattedName.isEmpty())
                c.formattedName = text(line);
        } else if (line.isNamed("N")) {
            // Only noted for now: whether its SORT-AS applies depends on phonetic lines that may
            // follow.
            if (nLine < 0)
                nLine = i;
        } else if (line.isNamed("NICKNAME")) {
            // Takes the first name in the list that is not empty: ",Jim,James" gives Jim. If a
            // line holds none, a later NICKNAME line gets its turn.
            if (c.nickname.isEmpty()) {
                const QList<VCardParameter> params = line.parameters(v);
                const QString all = decodedText(file, card, line, params);
                for (const QString& part : VCardText::splitEscaped(all, u',')) {
                    c.nickname = VCardText::unescape(part, v).trimmed();
                    if (!c.nickname.isEmpty())
                        break;
                }
            }
        } else if (line.isNamed("X-PHONETIC-FIRST-NAME")) {
            c.firstNamePhonetic = text(line);
        } else if (line.isNamed("X-PHONETIC-MIDDLE-NAME")) {
            c.middleNamePhonetic = text(line);
        } else if (line.isNamed("X-PHONETIC-LAST-NAME")) {
            c.lastNamePhonetic = text(line);
        } else if (line.isNamed("SORT-STRING")) {
            sortStringLine = i;
        } else if (line.isNamed("BDAY")) {
            if (!c.birthday) {
                c.birthday = VCardDates::parse(file.rawValue(line), line.parameters(v));
                if (c.birthday || c.birthdayLine < 0)
                    c.birthdayLine = i;
            }
        } else if (line.isNamed("DEATHDATE")) {
            // An empty value states nothing; any other, even one that is no date, says that
            // the person has died.
            const QByteArray value = file.rawValue(line).trimmed();
            if (!c.deathDate && !value.isEmpty())
                c.deathDate = VCardDates::parseAsFarAsGiven(value, line.parameters(v));
        } else if (line.isNamed("EMAIL")) {
            // Even a reading without emails needs those that may hold a PROP-ID, because their
            // identifiers are barred to derived ones. Otherwise a date could get a different
            // identifier depending on how much was read.
            if (everything || mayHavePropId(line))
                emailLines.append(i);
        } else if (line.isNamed("PHOTO")) {
            if (everything && c.photoLine < 0) {
                const QList<VCardParameter> params = line.parameters(v);
                // Only pictures held in the line itself count: Base64 with some content, or a
                // "data:" value. A PHOTO that is a web address is passed over, and a later line
                // may still qualify. Five bytes are enough to recognise "data:".
                const QByteArray start = valuePrefix(file, line, 5);
                if (isBase64Encoded(params) ? !start.isEmpty()
                                            : start.compare("data:", Qt::CaseInsensitive) == 0)
                    c.photoLine = i;
            }
        } else if (line.name.size() > 12 &&
                   line.name.first(12).compare("X-QUILLMERE-", Qt::CaseInsensitive) == 0) {
            // The prefix is 12 characters long and the name must be longer, so there is always
            // something after it. Only the first line of each name is kept.
            const QByteArray name = upper(line.name);
            if (!c.extension(name))
                c.extensions.append({name, text(line), i});
        } else if (isOtherDate(line)) {
            dateLines.append(i);
        } else if (line.isNamed("X-ANDROID-CUSTOM")) {
            androidLines.append(i);
        }
    }

    // Fixed before SORT-AS is looked at, since the loop below fills these same fields. Phonetic
    // lines come first, then SORT-AS, then SORT-STRING.
    const bool hasPhonetic = !c.firstNamePhonetic.isEmpty() || !c.middleNamePhonetic.isEmpty() ||
                             !c.lastNamePhonetic.isEmpty();
    if (nLine >= 0) {
        const VCardLine& line = card.lines.at(nLine);
        const QList<VCardParameter> params = line.parameters(v);
        const QStringList parts =
            VCardText::splitEscaped(decodedText(file, card, line, params), u';');
        // The order in N is last, first, middle: "Doe;Jane;Q" gives last name Doe, first name Jane
        // and middle name Q. SORT-AS values are read in the same order.
        c.lastName = component(parts, 0, v);
        c.firstName = component(parts, 1, v);
        c.middleName = component(parts, 2, v);
        for (const VCardParameter& p : params) {
            if (p.name != "SORT-AS" || hasPhonetic)
                continue;
            auto sortAs = [&](int k) {
                return k < p.values.size() ? QString::fromUtf8(p.values.at(k)).trimmed()
                                           : QString();
            };
            c.lastNamePhonetic = sortAs(0);
            c.firstNamePhonetic = sortAs(1);
            c.middleNamePhonetic = sortAs(2);
        }
    }
    // The last resort, used only if neither phonetic lines nor SORT-AS gave anything. Its single
    // text goes to the last name.
    if (sortStringLine >= 0 && c.firstNamePhonetic.isEmpty() && c.middleNamePhonetic.isEmpty() &&
        c.lastNamePhonetic.isEmpty())
        c.lastNamePhonetic = text(card.lines.at(sortStringLine));

    // Explicit identifiers are claimed first, so that no derived one can take them; a PROP-ID
    // that an earlier entry already holds counts as none.
    QSet<QString> explicitIds;
    for (const QList<int>* lines : {&dateLines, &emailLines})
        for (const int i : *lines) {
            const QByteArray id = parameterValue(card.lines.at(i).parameters(v), "PROP-ID");
            if (VCardIds::isValidPropId(id))
                explicitIds.insert(QString::fromLatin1(id));
        }
    QSet<QString> used;
    // Depends on the order of calls, because each result is added to the used set. Of two lines
    // with the same PROP-ID the first keeps it, and the second gets a derived identifier with
    // hasPropId false. Two identical lines without one get the base and the base with "-2".
    auto identify = [&](QByteArrayView upperName, const QString& label, const QByteArray& raw,
                        const QList<VCardParameter>& params, bool* hasPropId) {
        const QByteArray propId = parameterValue(params, "PROP-ID");
        QString id = QString::fromLatin1(propId);
        *hasPropId = VCardIds::isValidPropId(propId) && !used.contains(id);
        if (!*hasPropId) {
            const QString base = VCardIds::derived(upperName, label, raw);
            id = base;
            for (int n = 2; used.contains(id) || explicitIds.contains(id); ++n)
                id = base + u'-' + QString::number(n);
        }
        used.insert(id);
        return id;
    };

    for (const int i : std::as_const(dateLines)) {
        const VCardLine& line = card.lines.at(i);
        const QList<VCardParameter> params = line.parameters(v);
        const QByteArray raw = file.rawValue(line);
        const std::optional<VCardDate> date = VCardDates::parse(raw, params);
        if (!date)
            continue;
        const bool isAbDate = line.isNamed("X-ABDATE");
        const auto labelIt = line.group.isEmpty() ? groupLabels.constEnd()
                                                  : groupLabels.constFind(upper(line.group));
        const bool labelled = labelIt != groupLabels.constEnd();
        // Programs often write one anniversary under several names. An unlabelled one with the
        // same date as an anniversary already listed becomes a mirror of that entry, not a second
        // entry: ANNIVERSARY and X-ANNIVERSARY for the same day give one entry with one mirror.
        if (!labelled && !isAbDate) {
            bool mirrored = false;
            for (VCardOtherDate& e : c.otherDates) {
                const VCardLine& first = card.lines.at(e.line);
                if (e.label == VCardLabels::Anniversary && !first.isNamed("X-ABDATE") &&
                    e.date.date == date->date) {
                    e.mirrors.append(i);
                    mirrored = true;
                    break;
                }
            }
            if (mirrored)
                continue;
        }
        VCardOtherDate e;
        // A group label beats the default that comes with the property name.
        e.label = labelled ? *labelIt : (isAbDate ? VCardLabels::Other : VCardLabels::Anniversary);
        e.date = *date;
        e.line = i;
        e.identifier = identify(upper(line.name), e.label, raw, params, &e.hasPropId);
        c.otherDates.append(e);
    }

    for (const int i : std::as_const(androidLines)) {
        const VCardLine& line = card.lines.at(i);
        const QList<VCardParameter> params = line.parameters(v);
        // The fields are the item type, the date, the event type and a label. A value ending in
        // ";2010-06-12;0;Moving day" becomes an other date labelled "Moving day"; type 0 without a
        // label becomes Other.
        const QStringList parts =
            VCardText::splitEscaped(decodedText(file, card, line, params), u';');
        if (parts.size() < 3 ||
            parts.first().trimmed() != QLatin1String("vnd.android.cursor.item/contact_event"))
            continue;
        const std::optional<VCardDate> date =
            VCardDates::parse(VCardText::unescape(parts.at(1), v).trimmed().toUtf8(), {});
        if (!date)
            continue;
        const QString type = parts.at(2).trimmed();
        const QString label =
            parts.size() > 3 ? VCardText::unescape(parts.at(3), v).trimmed() : QString();
        VCardOtherDate e;
        if (type == QLatin1String("3")) {
            // A BDAY line says it better; the event stands in only where there is none.
            if (!c.birthday)
                c.birthday = date;
            // No entry is made and birthdayLine is left alone, so a birthday taken from here is
            // not tied to this line.
            continue;
        }
        if (type == QLatin1String("1"))
            e.label = VCardLabels::Anniversary;
        else if (type == QLatin1String("0") && !label.isEmpty())
            e.label = label;
        else
            e.label = VCardLabels::Other;
        e.date = *date;
        e.line = i;
        e.readOnly = true;
        e.identifier =
            identify("X-ANDROID-CUSTOM", e.label, file.rawValue(line), params, &e.hasPropId);
        c.otherDates.append(e);
    }

    // Dates are complete at this point. Emails are identified after them, so leaving early does
    // not alter any date's identifier.
    if (!everything)
        return c;
    int bestPreference = 0;
    for (const int i : std::as_const(emailLines)) {
        const VCardLine& line = card.lines.at(i);
        const QList<VCardParameter> params = line.parameters(v);
        VCardEmail e;
        e.address = VCardText::unescape(decodedText(file, card, line, params), v).trimmed();
        // Skipped before identify(), so that an empty address uses up no identifier.
        if (e.address.isEmpty())
            continue;
        const auto labelIt = line.group.isEmpty() ? groupLabels.constEnd()
                                                  : groupLabels.constFind(upper(line.group));
        e.label = labelIt != groupLabels.constEnd() ? *labelIt : emailLabel(params);
        e.preference = preferenceOf(params);
        e.line = i;
        bool hasPropId = false;
        e.identifier = identify("EMAIL", e.label, file.rawValue(line), params, &hasPropId);
        // The strict comparison lets the first of equals win: preferences 0, 2, 1, 1 make the
        // third email primary. If none states a preference, primaryEmail stays empty.
        if (e.preference > 0 && (bestPreference == 0 || e.preference < bestPreference)) {
            bestPreference = e.preference;
            c.primaryEmail = e.identifier;
        }
        c.emails.append(e);
    }
    return c;
}

// An index of -1, meaning no picture, is accepted and gives empty data, as does any line without
// embedded content.
QByteArray VCardContact::pictureData(const VCardFile& file, const VCard& card, int lineIndex)
{
    if (lineIndex < 0 || lineIndex >= card.lines.size())
        return {};
    const VCardLine& line = card.lines.at(lineIndex);
    if (line.malformed || line.end - line.begin > VCardFile::MaximumLineLength)
        return {};
    const QList<VCardParameter> params = line.parameters(card.version);
    QByteArray raw = file.rawValue(line).trimmed();
    if (raw.left(5).compare("data:", Qt::CaseInsensitive) == 0) {
        // Must come before the split: in "data:image/png;base64\,AAAA" the header would otherwise
        // end in a backslash, miss the ";base64" test and be decoded as percent-encoded text.
        raw.replace("\\,", ",").replace("\\:", ":");
        const qsizetype comma = raw.indexOf(',');
        if (comma < 0)
            return {};
        const QByteArray header = raw.first(comma);
        const QByteArray data = raw.sliced(comma + 1);
        if (header.toLower().endsWith(";base64"))
            return QByteArray::fromBase64(data);
        return QByteArray::fromPercentEncoding(data);
    }
    // For values without "data:" the ENCODING parameter decides. Anything else, such as a web
    // address, gives no bytes.
    if (isBase64Encoded(params))
        return QByteArray::fromBase64(raw);
    return {};
}

// Wraps the single line in a minimal card so that it passes through the same parser and decoder as
// one from a file. The version matters because parameters are read according to it; anything but
// 2.1 and 4.0 is written as 3.0.
QByteArray VCardContact::pictureDataFromLine(QByteArrayView lineBytes, VCardVersion version)
{
    const QByteArray versionText = version == VCardVersion::V21   ? "2.1"
                                   : version == VCardVersion::V40 ? "4.0"
                                                                  : "3.0";
    const QByteArray bytes =
        "BEGIN:VCARD\r\nVERSION:" + versionText + "\r\n" + lineBytes + "\r\nEND:VCARD\r\n";
    const VCardFile file = VCardFile::parse(bytes);
    if (file.cards().isEmpty())
        return {};
    const VCard& card = file.cards().first();
    // The first PHOTO line decides, even if it yields no data.
    for (int i = 0; i < card.lines.size(); ++i)
        if (card.lines.at(i).isNamed("PHOTO"))
            return pictureData(file, card, i);
    return {};
}
