#pragma once

// GNOME's address books (Evolution Data Server) as an address book of the application. The
// locations are "eds:" (every enabled book, following GNOME's list as books come and go) and
// "eds:UID" (that one book). A person is one contact, known by its book's and its own
// identifier ("BOOK/CONTACT"); its values are read from the contact's raw card with the vCard
// reader, as the vCard book reads a file's card.
//
// Live: each book is watched; the changes that arrive within a short moment (about 150 ms)
// are applied together, and changedExternally() follows only when a person's values differ,
// so that our own writes, which come back the same way, go unnoticed.
//
// Writing: a changed flag or date is written at save() by fetching the contact again, making
// the change with the card editor on that fresh card (every other line stays as it is, which
// the editor checks), fetching once more right before sending it and, if the contact changed
// meanwhile, starting again from the newer card; after sending, the card is read back and our
// values must be in it, or the change is applied again. EDS takes a write from a stale copy
// without complaint, so this is what keeps another program's change. After a few rounds that
// kept colliding the change stays pending and is reported.
//
// A read-only book (or a contact whose card cannot be rewritten without loss) is never
// written: its people's flags go to the SourceFlagStore, keyed by "eds:BOOK" and the contact's
// identifier, and a change of a date is refused; dateChangeRefusal() says where to make it.

#include "addressbook/addressbook.h"
#include "addressbook/addressbooksources.h"
#include "addressbook/contactdiscovery.h"
#include "eds/edscards.h"
#include "eds/edsservice.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SourceFlagStore;

class EdsAddressBook : public AddressBook
{
    Q_OBJECT

public:
    static constexpr int WriteAttempts = 4;

    // service: null when the module could not be had, unavailable then says why.
    EdsAddressBook(std::shared_ptr<EdsService> service, const QString& unavailable,
                   const QStringList& locations, SourceFlagStore& flags, QObject* parent = nullptr);
    ~EdsAddressBook() override;

    // The kind "eds:" for the root; the module is loaded when a book of this kind is first
    // opened, and then once for all of them.
    static AddressBookSources::Source source(std::shared_ptr<SourceFlagStore> flags);
    // What a first run and the preferences offer: "eds:" (every book) first, then each enabled
    // book by its name; "eds:" alone when GNOME's books are not asked (service null) or cannot
    // be listed.
    static QList<DiscoveredSource> discoveredSources(EdsService* service);

    QStringList locations() const { return m_locations; }
    void setLocations(const QStringList& locations) override;
    // How long changes are gathered before they are applied.
    void setQuietPeriod(int milliseconds) { m_quiet.setInterval(milliseconds); }
    // Called once a write's card is made, before the contact is fetched again and sent: the
    // moment another program's change would collide with ours (tests).
    void setBeforeSend(std::function<void(const QString& uniqueId)> hook)
    {
        m_beforeSend = std::move(hook);
    }

    // The books read, in order: their identifiers and names.
    QList<EdsBookInfo> openBooks() const;
    QList<std::pair<QString, int>> peopleByLocation() const override;

    QList<ABPersonPtr> people() const override { return m_people; }
    ABPersonPtr recordForUniqueId(const QString& uniqueId) const override;
    bool save() override;
    bool hasUnsavedChanges() const override;
    ABPropertyType typeOfProperty(const QString& property) const override;
    int addPropertiesAndTypes(const QHash<QString, ABPropertyType>& properties) override;
    QString dateChangeRefusal(const QString& uniqueId) const override;
    std::optional<QStringList> showCommand(const QString& uniqueId) const override;
    QStringList readProblems() const override;
    QStringList writeProblems() const override;

    static QString uniqueIdFor(const QString& bookUid, const QString& contactUid);

protected:
    bool acceptsValue(const ABPerson& person, const QVariant& value,
                      const QString& property) const override;
    bool acceptsRemoval(const ABPerson& person, const QString& property) const override;
    void personChanged(ABPerson& person, const QString& property) override;
    QByteArray imageDataForPerson(const ABPerson& person) const override;

private:
    struct Book
    {
        EdsBookInfo info;
        QString location; // "eds:UID"
        std::unique_ptr<EdsBook> book;
        bool readOnly = false;
        QStringList people; // unique ids, in order
    };
    struct Contact
    {
        ABPersonPtr person;
        QString book; // its uid
        QString uid;
        EdsContact read;
        QSet<QString> pending;
    };

    // The books the locations name, opened, read and watched (those already open kept);
    // true when the people changed.
    bool arrange();
    void openBook(const EdsBookInfo& info);
    // The contact's values as the book shows them: the card's, with the kept flags of a
    // contact that is never written and the unsaved changes laid over.
    ABValues valuesFor(const Book& book, const Contact& contact, const EdsContact& read) const;
    // Takes a contact as read (uid empty: the card's); true when its person is new or its
    // values changed.
    bool take(Book& book, const QString& uid, EdsContact read);
    void rebuildPeople();
    void receive(const QString& bookUid, EdsBook::Changes changes);
    void applyReceived();
    Book* bookOf(const QString& uid);
    const Book* bookOf(const QString& uid) const;
    // Whether the contact's changes go to the flag store rather than to its card.
    bool isNeverWritten(const Contact& contact) const;
    const Contact* contactOf(const ABPerson& person) const;
    void setProblem(QMap<QString, QString>& problems, const QString& key, const QString& problem);

    // The writing side (edsaddressbookwriting.cpp).
    bool write(Contact& contact, QString* why);
    enum class Attempt
    {
        Written,
        Again, // the contact changed under us: start from the newer card
        Failed
    };
    Attempt attemptWrite(Book& book, Contact& contact, QString* why);
    bool refuse(const ABPerson& person, const QString& property, const QString& why) const;

    std::shared_ptr<EdsService> m_service;
    QString m_unavailable;
    QStringList m_locations;
    SourceFlagStore& m_flags;
    std::vector<Book> m_books;
    QHash<QString, Contact> m_contacts;
    QList<ABPersonPtr> m_people;
    // Changes received and not yet applied, by book: the card, or nothing for a removal.
    QHash<QString, QHash<QString, std::optional<QByteArray>>> m_received;
    bool m_booksChanged = false;
    QTimer m_quiet;
    QMap<QString, QString> m_readProblems;  // by location
    QMap<QString, QString> m_writeProblems; // by unique id, or the flag store's path
    mutable QMap<QString, QString> m_refusals;
    std::function<void(const QString&)> m_beforeSend;
};
