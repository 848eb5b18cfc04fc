#pragma once

// The address book over every location of "AddressBookLocations": one book per kind of
// location, or per location of a kind that reads each alone (see AddressBookSources), made by
// that kind's registration, their people one after
// the other (the kinds in the order of their first location). Each person stays with the book
// it came from, which takes its changes; save() saves every book. A new list of locations
// goes to the books whose kind it still names, a book whose kind it no longer names is closed
// (its changes saved first) and a kind it names anew gets a book of its own.

#include "addressbook/addressbook.h"
#include "addressbook/addressbooksources.h"

#include <memory>
#include <vector>

class CombinedAddressBook final : public AddressBook
{
    Q_OBJECT

public:
    CombinedAddressBook(const AddressBookSources& sources, const QStringList& locations,
                        QObject* parent = nullptr);
    ~CombinedAddressBook() override;

    QStringList locations() const { return m_locations; }
    // The books of the kinds, in order.
    QList<AddressBook*> books() const;
    void setLocations(const QStringList& locations) override;

    QList<ABPersonPtr> people() const override;
    ABPersonPtr recordForUniqueId(const QString& uniqueId) const override;
    bool save() override;
    bool hasUnsavedChanges() const override;
    // The type that the books define the property with: the first one's that defines it.
    ABPropertyType typeOfProperty(const QString& property) const override;
    int addPropertiesAndTypes(const QHash<QString, ABPropertyType>& properties) override;
    ABNameOrdering defaultNameOrdering() const override;
    QString fileForPerson(const QString& uniqueId) const override;
    QString dateChangeRefusal(const QString& uniqueId) const override;
    std::optional<QStringList> showCommand(const QString& uniqueId) const override;
    // In the order of the locations; one of a kind nobody registered gave nobody.
    QList<std::pair<QString, int>> peopleByLocation() const override;
    // The locations of kinds nobody registered first, then every book's problems in order.
    QStringList readProblems() const override;
    QStringList writeProblems() const override;
    // The inner book's that last changed.
    std::optional<QStringList> lastExternalChange() const override { return m_lastExternalChange; }

protected:
    // A person of this book is always one of an inner book's, which is asked instead.
    bool acceptsValue(const ABPerson& person, const QVariant& value,
                      const QString& property) const override;
    bool acceptsRemoval(const ABPerson& person, const QString& property) const override;
    void personChanged(ABPerson& person, const QString& property) override;
    QByteArray imageDataForPerson(const ABPerson& person) const override;

private:
    std::optional<QStringList> m_lastExternalChange;
    struct Part
    {
        QString key; // AddressBookSources::Group::key()
        std::unique_ptr<AddressBook> book;
    };
    // Makes, keeps, moves and closes books so that there is one per group of locations;
    // true when a book was made or closed.
    bool arrange(const QStringList& locations);
    std::unique_ptr<AddressBook> takeBook(const QString& key);
    // The inner book that holds the person, else null.
    AddressBook* bookOf(const QString& uniqueId) const;
    void watch(AddressBook& book);

    const AddressBookSources& m_sources;
    QStringList m_locations;
    std::vector<Part> m_parts;
    QStringList m_unavailable;
};
