// Reading a Thunderbird book while Thunderbird writes it: committed changes still in the WAL,
// a write in progress, a lock held longer than the busy timeout. Nothing half-written is ever
// shown, and the reader writes nothing.

#include "addressbook/sourceflagstore.h"
#include "thunderbird/thunderbirdaddressbook.h"
#include "thunderbird/thunderbirdbookreader.h"
#include "thunderbirdbooks.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

using ThunderbirdBooks::Book;
using ThunderbirdBooks::Layout;

namespace {

// Reads a book while a second connection is changing it, once through ThunderbirdBookReader and
// twice through a live ThunderbirdAddressBook besides the WAL case. oneCard makes the starting
// book, then a Book left open or a Writer thread does the concurrent change, and uids or people()
// shows what the reader saw. The layout decides the locking: the older one uses a rollback
// journal, where an exclusive writer shuts readers out, and the current one uses a WAL, where
// readers go on with the last committed state.
QByteArray hashOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

QStringList uids(const ThunderbirdReading& r)
{
    QStringList out;
    for (const ThunderbirdCard& c : r.cards)
        out.append(c.uid);
    return out;
}

// Another program's write on its own thread: it takes the lock, inserts one card in two
// statements, holds the lock for a while and commits.
class Writer
{
public:
    // The begin statement chooses the lock: BEGIN EXCLUSIVE keeps readers out of a book with a
    // rollback journal, while BEGIN IMMEDIATE only reserves the right to write. The constructor
    // returns once the first half of the card is in, so the caller always starts reading in the
    // middle of the write.
    Writer(const QString& path, const char* begin, int holdMilliseconds)
    {
        // Started in the body and not in the initialiser list, because m_thread is declared before
        // the atomics the thread writes to. The path is copied into the lambda.
        m_thread = std::thread([this, path, begin, holdMilliseconds] {
            sqlite3* db = nullptr;
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            bool ok = sqlite3_exec(db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
            ok = ok && sqlite3_exec(db, "INSERT INTO properties VALUES ('new', 'FirstName', 'Nia')",
                                    nullptr, nullptr, nullptr) == SQLITE_OK;
            // Set even when a statement has failed, since the constructor would otherwise wait for
            // ever. The failure is reported through ok().
            m_locked = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMilliseconds));
            ok = ok && sqlite3_exec(db, "INSERT INTO properties VALUES ('new', 'BirthMonth', '3')",
                                    nullptr, nullptr, nullptr) == SQLITE_OK;
            ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            // Stored before m_done, so whoever sees done() return true also reads the final
            // result.
            m_ok = ok;
            sqlite3_close(db);
            m_done = true;
        });
        while (!m_locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Waits for the commit, so leaving the Writer's scope means that the write is over. Destroying
    // a thread that is still joinable would end the program.
    ~Writer() { m_thread.join(); }
    bool done() const { return m_done; }
    bool ok() const { return m_ok; }

private:
    std::thread m_thread;
    std::atomic<bool> m_locked{false}, m_done{false}, m_ok{false};
};

void oneCard(const QString& path, Layout layout)
{
    Book book(path, layout);
    book.addCard(QStringLiteral("old"), {{QStringLiteral("FirstName"), QStringLiteral("Ola")}});
}

} // namespace

class TestThunderbirdConcurrency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seesCommitsStillInTheWal();
    void waitsOutAWriteInProgress();
    void neverShowsAnUncommittedWrite();
    void keepsWhatItHadWhileTheBookStaysLocked();
};

void TestThunderbirdConcurrency::seesCommitsStillInTheWal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    oneCard(path, Layout::Current);
    Book thunderbird(path);
    // Keeps SQLite from moving WAL pages into the main file by itself. The connection must also
    // stay open, because closing the last one checkpoints the WAL and removes it.
    thunderbird.exec("PRAGMA wal_autocheckpoint = 0");
    const QByteArray bookBefore = hashOf(path);
    thunderbird.addCard(QStringLiteral("new"), {{QStringLiteral("FirstName"), QStringLiteral("Nia")}});
    QCOMPARE(hashOf(path), bookBefore); // the change is in the WAL only
    QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    const QByteArray walBefore = hashOf(path + QStringLiteral("-wal"));

    const ThunderbirdReading r = ThunderbirdBookReader::read(path);
    QVERIFY2(r.ok(), qPrintable(r.problem));
    QCOMPARE(uids(r), QStringList({QStringLiteral("new"), QStringLiteral("old")}));
    QCOMPARE(r.layoutVersion, 4);
    // Equal hashes of both files show that the reader neither wrote to the book nor checkpointed
    // the WAL.
    QCOMPARE(hashOf(path), bookBefore);
    QCOMPARE(hashOf(path + QStringLiteral("-wal")), walBefore);
}

void TestThunderbirdConcurrency::waitsOutAWriteInProgress()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    oneCard(path, Layout::Older); // a rollback journal: a writer locks readers out
    Writer writer(path, "BEGIN EXCLUSIVE", 300);
    QElapsedTimer clock;
    clock.start();
    const ThunderbirdReading r = ThunderbirdBookReader::read(path);
    QVERIFY2(r.ok(), qPrintable(r.problem));
    QVERIFY(writer.done());
    QVERIFY(writer.ok());
    // The writer starts its 300 ms hold slightly before the clock does, so the limit is 250 to
    // leave room for that.
    QVERIFY(clock.elapsed() >= 250);
    QCOMPARE(uids(r), QStringList({QStringLiteral("new"), QStringLiteral("old")}));
    // BirthMonth is inserted by the writer's second statement, so its presence shows that the card
    // was read whole.
    QCOMPARE(r.cards.front().properties.value(QStringLiteral("BirthMonth")), QStringLiteral("3"));
}

void TestThunderbirdConcurrency::neverShowsAnUncommittedWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    oneCard(path, Layout::Current);
    QTemporaryDir data;
    SourceFlagStore flags(data.filePath(QStringLiteral("flags")));
    ThunderbirdAddressBook ab(QStringLiteral("thunderbird:") + path, flags);
    ab.setQuietPeriod(50);
    QSignalSpy changed(&ab, &AddressBook::changedExternally);
    {
        // In WAL mode the write in progress does not hold the reader up: it reads the book as
        // it was before the write, never the half of it.
        Writer writer(path, "BEGIN IMMEDIATE", 400);
        // reload() reports whether anything changed, and the uncommitted half must not count.
        QVERIFY(!ab.reload());
        QCOMPARE(ab.people().size(), 1);
    }
    // The signal may already have arrived by now, and wait() sees only later ones, so the count is
    // asked first.
    QVERIFY(changed.count() > 0 || changed.wait(3000));
    const ABPersonPtr p = ab.recordForUniqueId(QStringLiteral("new"));
    QVERIFY(p);
    QVERIFY(p->valueForProperty(kABFirstNameProperty).isValid());
}

void TestThunderbirdConcurrency::keepsWhatItHadWhileTheBookStaysLocked()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    oneCard(path, Layout::Older);
    QTemporaryDir data;
    SourceFlagStore flags(data.filePath(QStringLiteral("flags")));
    ThunderbirdAddressBook ab(QStringLiteral("thunderbird:") + path, flags);
    ab.setQuietPeriod(50);
    ab.setRetryInterval(100);
    QSignalSpy changed(&ab, &AddressBook::changedExternally);
    QList<int> counts;
    // Records the number of people at the moment of each signal. The single entry 2 expected below
    // proves that there was one signal and that the new person was already there when it came.
    connect(&ab, &AddressBook::changedExternally, this, [&] { counts.append(int(ab.people().size())); });
    Writer writer(path, "BEGIN EXCLUSIVE", 1500); // longer than the busy timeout
    // The read gives up on the lock, yet the old person stays and no problem is reported. The
    // retry every 100 ms picks up the change once the writer has committed.
    QVERIFY(!ab.reload());
    QCOMPARE(ab.people().size(), 1);
    QVERIFY(ab.readProblems().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(writer.done() && changed.count() > 0, 8000);
    QCOMPARE(counts, QList<int>{2});
    QVERIFY(ab.readProblems().isEmpty());
}

QTEST_GUILESS_MAIN(TestThunderbirdConcurrency)
#include "tst_thunderbirdconcurrency.moc"
