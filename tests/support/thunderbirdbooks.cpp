/*
 * Builds Thunderbird address books as SQLite files over one connection per Book. Cards of both
 * kinds are turned into raw bytes and meet in insert(), which writes one properties row per field;
 * vcard() makes text that addVCardCard() can store. Results of opening, preparing and stepping go
 * through check(), which marks the running test as failed but returns, so the statements after a
 * failure still run.
 */
#include "thunderbirdbooks.h"

#include <QFile>
#include <QStringList>
#include <QTest>
#include <sqlite3.h>

namespace ThunderbirdBooks {

namespace {

void check(sqlite3* db, int rc, const char* what)
{
    // SQLITE_ROW and SQLITE_DONE are what a successful step returns. The message comes from the
    // connection, so check() must follow the call it judges before another one replaces the error.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        QTest::qFail(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(what),
                                                              QString::fromUtf8(sqlite3_errmsg(db)))),
                     __FILE__, __LINE__);
}

} // namespace

// The path must not hold a book yet: the CREATE TABLE statements fail on tables that exist.
Book::Book(const QString& path, Layout layout) : m_layout(layout)
{
    open(path);
    if (layout == Layout::Current) {
        // With WAL, new rows may sit in a -wal file beside the book until a checkpoint, so a copy
        // of the main file alone can lack them.
        exec("PRAGMA journal_mode=WAL");
        exec("CREATE TABLE properties (card TEXT, name TEXT, value TEXT)");
        exec("CREATE TABLE lists (uid TEXT PRIMARY KEY, name TEXT, nickName TEXT, "
             "description TEXT)");
        exec("CREATE TABLE list_cards (list TEXT, card TEXT, PRIMARY KEY(list, card))");
        exec("CREATE INDEX properties_card ON properties(card)");
        exec("CREATE INDEX properties_name ON properties(name)");
        exec("PRAGMA user_version = 4");
    } else {
        exec("CREATE TABLE cards (uid TEXT PRIMARY KEY, localId INTEGER)");
        exec("CREATE TABLE properties (card TEXT, name TEXT, value TEXT)");
        exec("CREATE TABLE lists (uid TEXT PRIMARY KEY, localId INTEGER, name TEXT, "
             "nickName TEXT, description TEXT)");
        exec("CREATE TABLE list_cards (list TEXT, card TEXT, PRIMARY KEY(list, card))");
        exec("PRAGMA user_version = 1");
    }
}

// The layout is not read from the file: m_layout stays Current, so insert() writes no cards row.
Book::Book(const QString& path)
{
    open(path);
}

void Book::open(const QString& path)
{
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite normally gives a handle even when opening fails, which supplies the message here and
    // still has to be closed.
    check(m_db, rc, "open");
    // Waits up to five seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(m_db, 5000);
}

Book::~Book()
{
    // Closing is refused while a prepared statement is left, so whoever prepares one through
    // handle() must finalize it first.
    sqlite3_close(m_db);
}

void Book::exec(const QByteArray& sql)
{
    check(m_db, sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr), sql.constData());
}

void Book::addCard(const QString& uid, const Properties& properties)
{
    QList<std::pair<QByteArray, QByteArray>> raw;
    for (const auto& [name, value] : properties)
        raw.append({name.toUtf8(), value.toUtf8()});
    insert(uid, raw);
}

void Book::addVCardCard(const QString& uid, const QByteArray& card, const Properties& more)
{
    // The card's bytes as they are, so that a card in another charset stays one.
    QList<std::pair<QByteArray, QByteArray>> raw{{"_vCard", card}};
    for (const auto& [name, value] : more)
        raw.append({name.toUtf8(), value.toUtf8()});
    insert(uid, raw);
}

void Book::insert(const QString& uid, const QList<std::pair<QByteArray, QByteArray>>& properties)
{
    const QByteArray u = uid.toUtf8();
    // The older layout also lists each card in cards, with localId counted up: after two cards the
    // next gets 3. A repeated uid breaks the primary key and fails the test.
    if (m_layout == Layout::Older) {
        sqlite3_stmt* card = nullptr;
        check(m_db, sqlite3_prepare_v2(m_db, "INSERT INTO cards (uid, localId) VALUES (?, "
                                             "(SELECT count(*) + 1 FROM cards))",
                                       -1, &card, nullptr),
              "prepare card");
        sqlite3_bind_text(card, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        check(m_db, sqlite3_step(card), "insert card");
        sqlite3_finalize(card);
    }
    sqlite3_stmt* stmt = nullptr;
    check(m_db, sqlite3_prepare_v2(m_db, "INSERT INTO properties (card, name, value) VALUES (?, ?, ?)",
                                   -1, &stmt, nullptr),
          "prepare property");
    for (const auto& [name, value] : properties) {
        sqlite3_bind_text(stmt, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        // The length is given and SQLite does not check bound text for valid UTF-8, so bytes of
        // another charset go in unaltered.
        sqlite3_bind_text(stmt, 3, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        check(m_db, sqlite3_step(stmt), "insert property");
        // A stepped statement must be reset before it takes new values; the next round then binds
        // all three again.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

// Members are card identifiers and need no such card, as the tables made here declare no foreign
// keys. Naming one twice breaks the primary key of list_cards. In the older layout localId stays
// NULL.
void Book::addList(const QString& uid, const QString& name, const QStringList& members)
{
    exec(QStringLiteral("INSERT INTO lists (uid, name, nickName, description) VALUES ('%1', '%2', '', '')")
             .arg(uid, name)
             .toUtf8());
    for (const QString& m : members)
        exec(QStringLiteral("INSERT INTO list_cards (list, card) VALUES ('%1', '%2')")
                 .arg(uid, m)
                 .toUtf8());
}

// N puts the last name first: "Ann" and "Lee" give "FN:Ann Lee" and "N:Lee;Ann;;;". Nothing is
// escaped, so names with a comma or semicolon must come escaped, and the extra lines come without
// their line ends.
QByteArray vcard(const QString& uid, const QString& first, const QString& last,
                 const QByteArrayList& more)
{
    QByteArray out = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    out += "FN:" + first.toUtf8() + ' ' + last.toUtf8() + "\r\n";
    out += "N:" + last.toUtf8() + ';' + first.toUtf8() + ";;;\r\n";
    for (const QByteArray& line : more)
        out += line + "\r\n";
    out += "UID:" + uid.toUtf8() + "\r\n";
    return out + "END:VCARD\r\n";
}

} // namespace ThunderbirdBooks
