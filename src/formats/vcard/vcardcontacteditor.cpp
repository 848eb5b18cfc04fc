/*
 * Turns wishes about a person (a new birthday, a moved date, a UID, an extension value) into line
 * changes recorded in a VCardEditor. The card is read once into m_contact, whose line indices and
 * identifiers then say where a change goes; no method here alters the file or m_contact, so both
 * keep describing the card as it was read. Dates go through VCardDates::format, extension values
 * through setExtensionValue. Changing an other date ends with storing its identifier, since a
 * derived one hashes the old value.
 */
#include "formats/vcard/vcardcontacteditor.h"

#include "formats/vcard/vcardtext.h"

// The editor is held by reference and must outlive this object. The card index must be valid, as
// at() uses it at once.
VCardContactEditor::VCardContactEditor(VCardEditor& editor, int card)
    : m_editor(editor), m_card(card),
      m_contact(VCardContact::read(editor.file(), editor.file().cards().at(card)))
{
}

bool VCardContactEditor::isWritable() const
{
    return card().isWritable();
}

bool VCardContactEditor::writeDate(int line, const DateComponents& date,
                                   const std::optional<VCardDate>& precedent)
{
    const VCardDateText text = VCardDates::format(date, precedent, card().version);
    if (!m_editor.setValue(m_card, line, text.value))
        return false;
    // The new value is a bare date: parse() would reject it under VALUE=text, and date-time would
    // promise a time that is no longer there.
    m_editor.removeParameter(m_card, line, "VALUE", {"text", "date-time"});
    // Set or removed on every write, because a stale X-APPLE-OMIT-YEAR would change which year
    // parse() takes for none.
    if (text.appleParameter)
        m_editor.setParameter(m_card, line, "X-APPLE-OMIT-YEAR",
                              QByteArray::number(text.placeholderYear));
    else
        m_editor.removeParameter(m_card, line, "X-APPLE-OMIT-YEAR");
    return true;
}

bool VCardContactEditor::setBirthday(const std::optional<DateComponents>& date)
{
    if (!isWritable())
        return false;
    if (!date) {
        // Removals are only recorded, so the indices do not shift while the loop runs.
        for (int i = 0; i < card().lines.size(); ++i)
            if (!card().lines.at(i).malformed && card().lines.at(i).isNamed("BDAY"))
                m_editor.removeLine(m_card, i);
        return true;
    }
    if (!VCardDates::isWritable(*date))
        return false;
    // A BDAY line without a readable date gives no precedent; the form then comes from the first
    // other date, or failing that from the version.
    std::optional<VCardDate> precedent = m_contact.birthday;
    if (!precedent && !m_contact.otherDates.isEmpty())
        precedent = m_contact.otherDates.first().date;
    if (m_contact.birthdayLine >= 0)
        return writeDate(m_contact.birthdayLine, *date, precedent);
    const VCardDateText text = VCardDates::format(*date, precedent, card().version);
    const QByteArray head =
        text.appleParameter ? "BDAY;X-APPLE-OMIT-YEAR=" + QByteArray::number(text.placeholderYear)
                            : QByteArray("BDAY");
    return m_editor.appendLine(m_card, head, text.value);
}

bool VCardContactEditor::setOtherDate(const QString& identifier, const DateComponents& date)
{
    if (!isWritable() || !VCardDates::isWritable(date))
        return false;
    for (const VCardOtherDate& e : std::as_const(m_contact.otherDates)) {
        if (e.identifier != identifier)
            continue;
        if (e.readOnly)
            return false;
        writeDate(e.line, date, e.date);
        // Each mirror keeps its own spelling: with 1996-04-15 on the line and 19960415 on the
        // mirror, 1 May 1996 becomes 1996-05-01 and 19960501.
        for (const int mirror : e.mirrors) {
            const VCardLine& line = card().lines.at(mirror);
            writeDate(
                mirror, date,
                VCardDates::parse(m_editor.file().rawValue(line), line.parameters(card().version)));
        }
        // The derived identifier depends on the value; keep it by writing it down.
        return ensurePropId(identifier);
    }
    return false;
}

bool VCardContactEditor::ensurePropId(const QString& identifier)
{
    if (!isWritable())
        return false;
    for (const VCardOtherDate& e : std::as_const(m_contact.otherDates)) {
        if (e.identifier != identifier)
            continue;
        // A read-only entry is never rewritten, so its derived identifier cannot change.
        if (e.hasPropId || e.readOnly)
            return true;
        return m_editor.setParameter(m_card, e.line, "PROP-ID", identifier.toLatin1());
    }
    return false;
}

// Has no check of its own: setValue and appendLine refuse a card that is not writable.
bool VCardContactEditor::setUid(const QString& uid)
{
    const QByteArray value = VCardText::escape(uid, card().version);
    if (m_contact.uidLine >= 0)
        return m_editor.setValue(m_card, m_contact.uidLine, value);
    return m_editor.appendLine(m_card, "UID", value);
}

bool VCardContactEditor::setExtensionValue(const QByteArray& upperName,
                                           const QByteArray& escapedValue)
{
    // Checked up front because the results of the calls in the loop are not looked at.
    if (!isWritable())
        return false;
    bool first = true;
    for (int i = 0; i < card().lines.size(); ++i) {
        const VCardLine& line = card().lines.at(i);
        if (line.malformed || !line.isNamed(upperName))
            continue;
        if (first)
            m_editor.setValue(m_card, i, escapedValue);
        else
            m_editor.removeLine(m_card, i);
        first = false;
    }
    if (first)
        return m_editor.appendLine(m_card, upperName, escapedValue);
    return true;
}

bool VCardContactEditor::setExtension(const QByteArray& upperName, const QString& text)
{
    return setExtensionValue(upperName, VCardText::escape(text, card().version));
}

bool VCardContactEditor::setExtensionList(const QByteArray& upperName, const QStringList& items)
{
    QByteArray value;
    for (const QString& item : items) {
        // The separator is already escaped, so the joined value goes straight to
        // setExtensionValue; setExtension would escape it a second time. An empty list writes an
        // empty value and does not remove the line.
        if (!value.isEmpty())
            value.append("\\,");
        value.append(VCardText::escape(item, card().version));
    }
    return setExtensionValue(upperName, value);
}

bool VCardContactEditor::removeExtension(const QByteArray& upperName)
{
    if (!isWritable())
        return false;
    for (int i = 0; i < card().lines.size(); ++i)
        if (!card().lines.at(i).malformed && card().lines.at(i).isNamed(upperName))
            m_editor.removeLine(m_card, i);
    // Also true when no line had that name.
    return true;
}
