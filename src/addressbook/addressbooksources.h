#pragma once

// The kinds of address book that the setting "AddressBookLocations" can name, told apart by
// the scheme a location starts with ("thunderbird:/home/ada/…/abook.sqlite", "eds:"); a
// location without one is a path: a vCard folder or file. The composition root registers
// every kind once; a new kind is one registration and its AddressBook class.
//
// open() makes the one book over all locations: one book per kind over that kind's locations
// (in the setting's order), or one per location for a kind that reads each on its own, joined
// by a CombinedAddressBook. A location of a kind nobody
// registered is a read problem of that book ("… no address book of this kind is available"),
// never skipped quietly.

#include "addressbook/addressbook.h"
#include "addressbook/contactdiscovery.h"
#include "addressbook/vcarddatesreader.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class AddressBookSources
{
    Q_DECLARE_TR_FUNCTIONS(AddressBookSources)

public:
    struct Source
    {
        // What the locations of this kind start with, without the colon; empty for paths.
        QString scheme;
        // The live book over the locations of this kind (never empty), in the setting's order.
        std::function<std::unique_ptr<AddressBook>(const QStringList& locations)> open;
        // One reading of the people's dates for a caller that only shows them (the print):
        // faster than a whole book, and nothing is kept but the dates. With an index path, the
        // kind may keep an index of what it read there (the vCard folders do, see CardIndex).
        // May be empty: such a caller then reads the people through a book made by open.
        std::function<VCardDatesReader::Result(const QStringList& locations,
                                               const QString& indexPath)>
            readDates;
        // Whether each location has a book (and a reading) of its own, as for a kind whose
        // locations are separate files (one Thunderbird book each).
        bool bookPerLocation = false;
        // The books of this kind the user already has, for a first run and the preferences
        // (a module that is not always built in, such as GNOME's books, finds its own here);
        // may be empty.
        std::function<QList<DiscoveredSource>(const DiscoveryContext&)> discover;
    };

    // A later registration of the same scheme replaces the earlier one.
    void add(Source source);
    // The registered kind of the scheme, else null.
    const Source* find(const QString& scheme) const;

    // "thunderbird" for "thunderbird:/…", empty for a path ("/…", "~/…", "contacts").
    static QString schemeOf(const QString& location);

    // The locations by the book that reads them: by kind, each kind in the order of its first
    // location, and a location of a kind with a book per location alone. A kind nobody
    // registered is one group, without a source.
    struct Group
    {
        QString scheme;
        QStringList locations;
        const Source* source = nullptr;
        // What tells the group's book apart: its scheme, or its location.
        QString key() const;
    };
    std::vector<Group> groups(const QStringList& locations) const;
    // The read problem of a location whose kind is not registered, worded as
    // AddressBook::readProblems() words one.
    static QString unavailableProblem(const QString& location);

    // The finders of every kind that has one, for DiscoveryContext::moreFinders.
    QList<std::function<QList<DiscoveredSource>(const DiscoveryContext&)>> finders() const;

    // The book over all the locations; see CombinedAddressBook.
    std::unique_ptr<AddressBook> open(const QStringList& locations) const;

private:
    std::vector<Source> m_sources;
};
