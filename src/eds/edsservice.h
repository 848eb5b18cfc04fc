#pragma once

// What the application asks of GNOME's address books (Evolution Data Server), behind an
// interface of Qt types only: the module that talks to EDS (libebook) is built and packaged
// apart and loaded at run time (see EdsModule), so that the application never links EDS and
// a test can stand a double in for it. Every call blocks until EDS answered; the live changes
// of a watched book arrive in the event loop of the thread that opened it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct EdsBookInfo
{
    QString uid;         // the source's identifier: "eds:" + uid names the book
    QString displayName; // as GNOME Contacts shows it
    bool operator==(const EdsBookInfo& other) const = default;
};

struct EdsCard
{
    QString uid;      // the contact's identifier in its book; empty: the card's UID
    QByteArray vcard; // the card as EDS keeps it (vCard 3.0)
};

// One open address book.
class EdsBook
{
public:
    virtual ~EdsBook() = default;

    virtual bool isReadOnly() const = 0;
    // Every contact of the book; false with the reason when it could not be listed.
    virtual bool listCards(std::vector<EdsCard>* cards, QString* error) = 0;
    // The contact as the book holds it now; nullopt with the reason, or with an empty reason
    // when the book has no such contact.
    virtual std::optional<QByteArray> fetchCard(const QString& uid, QString* error) = 0;
    // Replaces the contact whose UID the card states by the card.
    virtual bool modifyCard(const QByteArray& vcard, QString* error) = 0;

    struct Changes
    {
        std::vector<EdsCard> changed; // added or modified
        QStringList removed;
    };
    // Calls back with every later change, ours included, until the book is closed.
    virtual bool watch(std::function<void(Changes)> onChange, QString* error) = 0;
};

// The registry of the user's address books.
class EdsService
{
public:
    virtual ~EdsService() = default;

    // The enabled address books, in the registry's order; nullopt with the reason when the
    // registry cannot be reached (no session bus, EDS not installed).
    virtual std::optional<QList<EdsBookInfo>> books(QString* error) = 0;
    virtual std::unique_ptr<EdsBook> open(const QString& uid, QString* error) = 0;
    // Calls back when a book was added, removed, enabled, disabled or renamed.
    virtual void watchBooks(std::function<void()> onChange) = 0;
};

// The entry point the module exports, versioned by its name: a module of another version is
// not found rather than misread.
#define QM_EDS_SERVICE_ENTRY "quillmere_eds_service_v1"
extern "C" {
using QmEdsServiceEntry = EdsService* (*)();
}
