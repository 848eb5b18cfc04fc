/*
 * Reads one SQLite address book into a list of cards, or into a problem text when that can't be
 * done. The file check comes first, then the connection opens and begins a transaction, and the
 * layout version and table list are looked at before any property row is fetched. Queries share
 * the connection's last result code, which decides whether reading goes on and which wording a
 * failure gets. The transaction ends when the connection object goes out of scope, on early
 * returns too.
 */
#include "thunderbird/thunderbirdbookreader.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace ThunderbirdBookReader {

namespace {

// One read-only connection, closed with the object.
class Connection
{
public:
    explicit Connection(const QString& path)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                               SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (m_rc == SQLITE_OK)
            sqlite3_busy_timeout(m_db, BusyTimeoutMilliseconds);
    }
    ~Connection()
    {
        if (m_inTransaction)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // SQLite usually hands out a handle even when opening fails, so closing doesn't depend on
        // the result code; closing a null handle does nothing.
        sqlite3_close(m_db);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The last result may come from stepping a query, where ROW and DONE are successes too.
    bool ok() const { return m_rc == SQLITE_OK || m_rc == SQLITE_ROW || m_rc == SQLITE_DONE; }
    int code() const { return m_rc; }
    QString error() const
    {
        // Without a handle there is no connection message to ask for, so the text is derived from
        // the code alone.
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(m_rc));
    }

    bool begin()
    {
        // A plain BEGIN takes no lock yet: the snapshot starts with the first query that reads, so
        // a busy book may only show up in a later each().
        m_rc = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        m_inTransaction = ok();
        return m_inTransaction;
    }

    // Runs a query, handing each row to the callback; false with code() on failure.
    template<typename Row>
    bool each(const char* sql, Row row)
    {
        sqlite3_stmt* stmt = nullptr;
        m_rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        while (ok() && (m_rc = sqlite3_step(stmt)) == SQLITE_ROW)
            row(stmt);
        // Finalizing leaves m_rc alone, so code() still tells why stepping stopped. After a failed
        // prepare stmt is null, which finalize accepts.
        sqlite3_finalize(stmt);
        return ok();
    }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
    bool m_inTransaction = false;
};

QString text(sqlite3_stmt* stmt, int column)
{
    // The text is fetched before its length, because the fetch may convert the value to UTF-8 and
    // the length must count those bytes. SQL NULL becomes a null string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(stmt, column)) : QString();
}

QByteArray bytes(sqlite3_stmt* stmt, int column)
{
    const auto* b = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return b ? QByteArray(b, sqlite3_column_bytes(stmt, column)) : QByteArray();
}

void fail(ThunderbirdReading* r, const Connection& c)
{
    // Extended codes keep the primary one in their low byte: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
    // SQLITE_BUSY.
    const int primary = c.code() & 0xff;
    r->busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    if (r->busy)
        r->problem = QStringLiteral("Thunderbird is writing it; it will be read again");
    else if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        r->problem = QStringLiteral("damaged, not read (%1)").arg(c.error());
    else
        r->problem = QStringLiteral("could not be read: %1").arg(c.error());
    // Rows delivered before the failure would be a partial book.
    r->cards.clear();
}

// The return value says whether the query ran, *found whether the table exists; a caller needs
// both.
bool hasTable(Connection& c, const char* name, bool* found)
{
    *found = false;
    return c.each("SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* s) {
        *found = *found || text(s, 0) == QLatin1String(name);
    });
}

} // namespace

ThunderbirdReading read(const QString& path)
{
    ThunderbirdReading r;
    if (!QFileInfo(path).isFile()) {
        r.problem = QFileInfo::exists(path) ? QStringLiteral("not a file")
                                            : QStringLiteral("does not exist");
        return r;
    }
    Connection c(path);
    if (!c.ok() || !c.begin()) {
        fail(&r, c);
        return r;
    }
    bool properties = false;
    if (!c.each("PRAGMA user_version", [&](sqlite3_stmt* s) { r.layoutVersion = sqlite3_column_int(s, 0); }) ||
        !hasTable(c, "properties", &properties)) {
        fail(&r, c);
        return r;
    }
    // Checked before the missing table, so a newer layout that dropped it is still reported as
    // newer.
    if (r.layoutVersion > NewestLayout) {
        r.problem = QStringLiteral("written by a newer Thunderbird (address book version %1, "
                                   "this version of Quillmere reads up to %2), not read")
                        .arg(r.layoutVersion)
                        .arg(NewestLayout);
        return r;
    }
    if (!properties) {
        r.problem = QStringLiteral("not a Thunderbird address book (it has no properties table)");
        return r;
    }
    const bool read = c.each("SELECT card, name, value FROM properties ORDER BY card, rowid",
                             [&](sqlite3_stmt* s) {
                                 const QString uid = text(s, 0);
                                 // Sorting by card puts a card's rows side by side, so comparing
                                 // with the last card is enough: rows a, a, b make two cards.
                                 // Within a card rowid order lets the later of two equal names
                                 // win.
                                 if (r.cards.empty() || r.cards.back().uid != uid)
                                     r.cards.push_back(ThunderbirdCard{uid, {}, {}});
                                 const QString name = text(s, 1);
                                 if (name == QLatin1String("_vCard"))
                                     r.cards.back().vcard = bytes(s, 2);
                                 else
                                     r.cards.back().properties.insert(name, text(s, 2));
                             });
    if (!read)
        fail(&r, c);
    return r;
}

} // namespace ThunderbirdBookReader
