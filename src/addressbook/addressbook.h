#pragma once

// The address book the application reads people from and writes its flags and dates to: an
// abstract interface, one implementation per kind of storage (vCard folders, see
// VCardAddressBook), registered by the kind of location they read (AddressBookSources). The
// composition root makes the one book of the application over the setting
// "AddressBookLocations" and hands it to whoever needs it.
//
// Contract: people() lists every person in a stable order; recordForUniqueId() finds one by
// its unique identifier. Changes made through ABPerson::setValue reach the storage with
// save(). changedExternally() follows a change that another program made, never one of ours.

#include "addressbook/abmultivalue.h"
#include "addressbook/abperson.h"
#include "addressbook/abtypes.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <memory>
#include <optional>
#include <utility>

class AddressBook : public QObject
{
    Q_OBJECT

public:
    ~AddressBook() override;

    // The locations of this book's kind (in the setting's order) became these: the people are
    // read again from them, and changedExternally() follows when they differ.
    virtual void setLocations(const QStringList& locations) = 0;

    virtual QList<ABPersonPtr> people() const = 0;
    virtual ABPersonPtr recordForUniqueId(const QString& uniqueId) const;
    // Writes every pending change; false when any could not be written (each failure logged).
    virtual bool save() = 0;
    virtual bool hasUnsavedChanges() const = 0;

    // kABErrorInProperty for a property that is not defined in this book.
    virtual ABPropertyType typeOfProperty(const QString& property) const = 0;
    // Defines properties for every person; yields how many were newly defined.
    virtual int addPropertiesAndTypes(const QHash<QString, ABPropertyType>& properties) = 0;

    // Grows whenever an address book may have changed beyond the values of a person it holds
    // (people came, went or were read again, a property was defined, a book was made or
    // closed). With ABPerson::revision() it tells whoever read from a person whether that
    // still holds, without looking the person up again.
    static quint64 generation();

    // The types of the properties every person record has, whatever the book.
    static const QHash<QString, ABPropertyType>& builtInPropertyTypes();

    // Last name first for locales that write names so, first name first otherwise.
    virtual ABNameOrdering defaultNameOrdering() const;
    static ABNameOrdering nameOrderingForLocale(const QLocale& locale);

    // Whether the identifier is the record's own rather than made up by the book (see
    // ABPerson::hasLastingUniqueId).
    virtual bool isLastingUniqueId(const QString& uniqueId) const
    {
        Q_UNUSED(uniqueId);
        return true;
    }
    // The file that holds the person's record, for showing it on the desktop; empty if none.
    virtual QString fileForPerson(const QString& uniqueId) const;

    // Why the person's dates and names cannot be changed here, and where they can, in words
    // for the user; empty when they can (a book that is read, never written, says so).
    virtual QString dateChangeRefusal(const QString& uniqueId) const;
    // The program (and its arguments) that shows the person's book, for a book that has one of
    // its own; nullopt when the person is best shown through its file.
    virtual std::optional<QStringList> showCommand(const QString& uniqueId) const;

    // Each location of the book with how many people it gave at its last reading, in the
    // book's order; a location that gave none is listed too.
    virtual QList<std::pair<QString, int>> peopleByLocation() const { return {}; }

    // Sources that could not be read at their last reading, one "'path': reason" each.
    virtual QStringList readProblems() const { return {}; }
    // Changes that could not be written at the last save, one "'path': reason" each; empty
    // once a later save wrote them.
    virtual QStringList writeProblems() const { return {}; }

    // What the last changedExternally() was about: the unique identifiers of the people whose
    // values another program changed, when nobody came or went and the book can tell; nullopt
    // when anything may have changed.
    virtual std::optional<QStringList> lastExternalChange() const { return std::nullopt; }

Q_SIGNALS:
    void changedExternally();
    // After readProblems() or writeProblems() changed.
    void problemsChanged();

protected:
    explicit AddressBook(QObject* parent = nullptr);

    // Whether the person may take the value; a refusal is logged by the book.
    virtual bool acceptsValue(const ABPerson& person, const QVariant& value,
                              const QString& property) const = 0;
    virtual bool acceptsRemoval(const ABPerson& person, const QString& property) const = 0;
    // After the person's value of the property changed (set or removed).
    virtual void personChanged(ABPerson& person, const QString& property) = 0;
    virtual QByteArray imageDataForPerson(const ABPerson& person) const = 0;

    // Whether a value has the shape of a property type.
    static bool valueHasType(const QVariant& value, ABPropertyType type);
    // The values to change in place; counted as a change of the person.
    static ABValues& valuesOf(ABPerson& person)
    {
        person.noteChange();
        return person.m_values;
    }
    // After people were added, removed or replaced, or properties defined.
    static void noteChange();

    friend class ABPerson;
};
