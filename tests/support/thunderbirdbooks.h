#pragma once

// Thunderbird address books for tests, written with SQLite in the layouts Thunderbird uses:
// the present one (properties, lists, list_cards, user_version 4, WAL) where each card may
// hold its whole vCard in "_vCard", and the older one that still has the cards table and keeps
// a card's data in split fields only.

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

struct sqlite3;

namespace ThunderbirdBooks {

enum class Layout
{
    Current, // user_version 4, journal_mode WAL
    Older,   // user_version 1, with the cards table, rollback journal
};

using Properties = QList<std::pair<QString, QString>>;

// An open connection to a book, closed with the object; every statement is checked and a
// failure fails the running test.
class Book
{
public:
    Book(const QString& path, Layout layout);
    // Opens an existing book without touching its layout.
    explicit Book(const QString& path);
    ~Book();
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    void addCard(const QString& uid, const Properties& properties);
    void addVCardCard(const QString& uid, const QByteArray& vcard, const Properties& more = {});
    void addList(const QString& uid, const QString& name, const QStringList& members);
    void exec(const QByteArray& sql);
    sqlite3* handle() const { return m_db; }

private:
    void open(const QString& path);
    void insert(const QString& uid, const QList<std::pair<QByteArray, QByteArray>>& properties);

    sqlite3* m_db = nullptr;
    Layout m_layout = Layout::Current;
};

// A card with a birthday and an anniversary in the form Thunderbird writes its vCards.
QByteArray vcard(const QString& uid, const QString& first, const QString& last,
                 const QByteArrayList& more = {});

} // namespace ThunderbirdBooks
