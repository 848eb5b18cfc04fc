#pragma once

// An address book held in memory, for tests of the code that uses one. Built-in properties are
// defined from the start, custom ones only once added; it can be told to refuse new properties
// or writes, and counts its saves.

#include "addressbook/addressbook.h"

class MemoryAddressBook : public AddressBook
{
    Q_OBJECT

public:
    explicit MemoryAddressBook(QObject* parent = nullptr);

    ABPersonPtr addPerson(const QString& uid, const ABValues& values, const QByteArray& image = {});
    void removePerson(const QString& uid);

    // Records the locations; the people stay as they were added.
    void setLocations(const QStringList& locations) override { m_locations = locations; }
    QStringList locations() const { return m_locations; }

    QList<ABPersonPtr> people() const override { return m_people; }
    // The first person added with the identifier, found by it (large books in tests).
    ABPersonPtr recordForUniqueId(const QString& uniqueId) const override;
    bool save() override;
    bool hasUnsavedChanges() const override { return m_unsaved; }
    ABPropertyType typeOfProperty(const QString& property) const override;
    int addPropertiesAndTypes(const QHash<QString, ABPropertyType>& properties) override;
    ABNameOrdering defaultNameOrdering() const override { return m_ordering; }
    QString fileForPerson(const QString& uid) const override { return m_files.value(uid); }
    void setFileForPerson(const QString& uid, const QString& file) { m_files.insert(uid, file); }

    void setNameOrdering(ABNameOrdering ordering)
    {
        m_ordering = ordering;
        noteChange();
    }
    void setRefusesNewProperties(bool refuses) { m_refusesNewProperties = refuses; }
    void setRefusesWrites(bool refuses) { m_refusesWrites = refuses; }
    int saveCount() const { return m_saves; }
    void announceExternalChange() { Q_EMIT changedExternally(); }

protected:
    bool acceptsValue(const ABPerson& person, const QVariant& value,
                      const QString& property) const override;
    bool acceptsRemoval(const ABPerson& person, const QString& property) const override;
    void personChanged(ABPerson& person, const QString& property) override;
    QByteArray imageDataForPerson(const ABPerson& person) const override;

private:
    QStringList m_locations;
    QList<ABPersonPtr> m_people;
    QHash<QString, ABPersonPtr> m_byUid;
    QHash<QString, QByteArray> m_images;
    QHash<QString, QString> m_files;
    QHash<QString, ABPropertyType> m_types;
    ABNameOrdering m_ordering = kABFirstNameFirst;
    bool m_refusesNewProperties = false;
    bool m_refusesWrites = false;
    bool m_unsaved = false;
    int m_saves = 0;
};
