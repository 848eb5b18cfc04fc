#pragma once

// Changes to what a card says about a person, as line changes of a VCardEditor: the birthday,
// the date of an other-date entry, an entry's PROP-ID, the UID and X- extension values. Dates
// keep the form of the card (see VCardDates::format) and lose only parameters the new value
// contradicts (VALUE=text or date-time; X-APPLE-OMIT-YEAR when a year is written).

#include "platform/datecomponents.h"
#include "formats/vcard/vcardcontact.h"
#include "formats/vcard/vcardeditor.h"

#include <QStringList>
#include <optional>

class VCardContactEditor
{
public:
    VCardContactEditor(VCardEditor& editor, int card);

    const VCardContact& contact() const { return m_contact; }
    bool isWritable() const;

    // nullopt removes every BDAY line.
    bool setBirthday(const std::optional<DateComponents>& date);
    // False when the card has no entry with that identifier or the date cannot be written.
    bool setOtherDate(const QString& identifier, const DateComponents& date);
    // Stores the identifier of an entry that has no PROP-ID yet as its PROP-ID.
    bool ensurePropId(const QString& identifier);
    bool setUid(const QString& uid);
    // The value replaces the first line of that name (further ones go) or is appended.
    bool setExtension(const QByteArray& upperName, const QString& text);
    // A list as one text value with escaped commas: "id1\,id2".
    bool setExtensionList(const QByteArray& upperName, const QStringList& items);
    bool removeExtension(const QByteArray& upperName);

private:
    const VCard& card() const { return m_editor.file().cards().at(m_card); }
    bool writeDate(int line, const DateComponents& date, const std::optional<VCardDate>& precedent);
    bool setExtensionValue(const QByteArray& upperName, const QByteArray& escapedValue);

    VCardEditor& m_editor;
    int m_card;
    VCardContact m_contact;
};
