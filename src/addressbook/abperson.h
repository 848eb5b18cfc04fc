#pragma once

// One person record of an address book: its unique identifier and its property values.
// Values are typed QVariants: QString, qint64, QStringList, DateComponents or ABMultiValue
// (see abtypes.h). A change goes through the address book, which may refuse it (then nothing
// changes and false comes back); it reaches the storage at the book's next save().

#include "addressbook/abvalues.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

class AddressBook;

class ABPerson
{
public:
    ABPerson(const QString& uniqueId, const ABValues& values, AddressBook* book);

    QString uniqueId() const { return m_uniqueId; }
    // The book the person belongs to, which takes its changes; null once that book is gone.
    AddressBook* book() const;
    // An invalid QVariant when the person has no value for the property.
    QVariant valueForProperty(const QString& property) const { return m_values.value(property); }
    bool setValue(const QVariant& value, const QString& property);
    bool removeValueForProperty(const QString& property);
    // The picture as stored (JPEG, PNG, ...), read when asked for; empty when there is none.
    QByteArray imageData() const;

    // Whether the identifier is the record's own, the same wherever the record is read (a
    // card's UID), rather than one the book made up for it.
    bool hasLastingUniqueId() const;

    const ABValues& values() const { return m_values; }
    // Grows with every change of the values, so that what was read from them can tell whether
    // it still holds.
    quint64 revision() const { return m_revision; }
    // Grows with every change of any person's values: while it stands, no revision has moved,
    // and a reader need not look at the person to know.
    static quint64 changeCount();

private:
    friend class AddressBook;

    QString m_uniqueId;
    ABValues m_values;
    quint64 m_revision = 0;

    void noteChange();
    QPointer<AddressBook> m_book;
};

using ABPersonPtr = std::shared_ptr<ABPerson>;
