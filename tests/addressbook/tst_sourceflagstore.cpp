// The file of flags for sources that are never written: what it keeps, that it survives a
// restart, and that a file it cannot read is never replaced.

#include "addressbook/sourceflagstore.h"
#include "platform/atomicfile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Active = QStringLiteral("harbordyne.Quillmere.active");
const QString Locked = QStringLiteral("harbordyne.Quillmere.locked");
const QString InactiveDates = QStringLiteral("harbordyne.Quillmere.inactiveOtherDates");
const QString LockedDates = QStringLiteral("harbordyne.Quillmere.lockedOtherDates");
// The store takes a source as a plain string key. Nothing in this test creates or opens a database
// under this name.
const QString Book = QStringLiteral("thunderbird:/p/abook.sqlite");

// Gives an empty array for a file that cannot be opened as well as for an empty one, so the tests
// that need a file to be absent ask QFile::exists instead.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failing QVERIFY leaves only this helper and the calling test goes on, though the test is still
// marked as failed. The bytes are on disk once the local QFile is destroyed, which is before the
// caller opens a store on them.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestSourceFlagStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsFlagsAcrossARestart();
    void emptiedFlagsLeaveNoTrace();
    void refusesValuesOfTheWrongShape();
    void unusableFileIsNeverReplaced_data();
    void unusableFileIsNeverReplaced();
    void anotherWritersFlagsAreKept();
    void failedWriteKeepsTheChanges();
    void standardPathIsInTheDataHome();
};

void TestSourceFlagStore::keepsFlagsAcrossARestart()
{
    QTemporaryDir dir;
    // The folder "sub" is not made here, so save has to create it.
    const QString path = dir.filePath(QStringLiteral("sub/flags"));
    {
        SourceFlagStore store(path);
        QVERIFY(store.problem().isEmpty());
        QVERIFY(store.setFlag(Book, QStringLiteral("ann"), Locked, qint64(1)));
        QVERIFY(store.setFlag(Book, QStringLiteral("ann"), LockedDates, QStringList{QStringLiteral("d1")}));
        QVERIFY(store.setFlag(QStringLiteral("/ro/cards"), QStringLiteral("ann"), Active, qint64(0)));
        // Setting a flag changes memory only: the store reports unsaved changes and no file exists
        // until save is called.
        QVERIFY(store.hasUnsavedChanges());
        QVERIFY(!QFile::exists(path));
        QVERIFY(store.save());
        QVERIFY(!store.hasUnsavedChanges());
    }
    // The first store is gone by now, so whatever this one returns was read from the file.
    SourceFlagStore again(path);
    QCOMPARE(again.flagsOf(Book, QStringLiteral("ann")),
             (QHash<QString, QVariant>{{Locked, qint64(1)}, {LockedDates, QStringList{QStringLiteral("d1")}}}));
    // Keyed by source as well as by person: the same identifier elsewhere is another person.
    QCOMPARE(again.flagsOf(QStringLiteral("/ro/cards"), QStringLiteral("ann")),
             (QHash<QString, QVariant>{{Active, qint64(0)}}));
    QVERIFY(!again.hasFlags(Book, QStringLiteral("bob")));
    const QJsonObject top = QJsonDocument::fromJson(bytesOf(path)).object();
    QCOMPARE(top.value(QStringLiteral("format")).toInt(), 1);
    // On disk the flag goes by the short name "locked", nested as source, person, flag. A missing
    // level would read as 0 here, not 1, so the check fails if any part of the path differs.
    QCOMPARE(top.value(QStringLiteral("sources"))[Book][QStringLiteral("ann")][QStringLiteral("locked")].toInt(), 1);
}

void TestSourceFlagStore::emptiedFlagsLeaveNoTrace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flags"));
    SourceFlagStore store(path);
    QVERIFY(store.setFlag(Book, QStringLiteral("ann"), InactiveDates, QStringList{QStringLiteral("d1")}));
    QVERIFY(store.save());
    // An empty list is accepted but counts as removing the flag. As it was the last flag of the
    // only person, the person's entry goes and then the source's, which leaves "sources" as {}.
    QVERIFY(store.setFlag(Book, QStringLiteral("ann"), InactiveDates, QStringList{}));
    QVERIFY(!store.hasFlags(Book, QStringLiteral("ann")));
    QVERIFY(store.save());
    QCOMPARE(QJsonDocument::fromJson(bytesOf(path)).object().value(QStringLiteral("sources")).toObject(),
             QJsonObject());
}

void TestSourceFlagStore::refusesValuesOfTheWrongShape()
{
    QTemporaryDir dir;
    SourceFlagStore store(dir.filePath(QStringLiteral("flags")));
    // Three separate refusals: a string where the flag takes an integer, an integer where it takes
    // a list, and a property that is not a flag, although its value would suit one.
    QVERIFY(!store.setFlag(Book, QStringLiteral("ann"), Active, QStringLiteral("1")));
    QVERIFY(!store.setFlag(Book, QStringLiteral("ann"), LockedDates, qint64(1)));
    QVERIFY(!store.setFlag(Book, QStringLiteral("ann"), QStringLiteral("BirthdayComponents"), qint64(1)));
    QVERIFY(!store.hasUnsavedChanges());
}

void TestSourceFlagStore::unusableFileIsNeverReplaced_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // The rows fail at successive stages: text that is not complete JSON, valid JSON with format 2
    // where the store writes 1, and the right format with a string where "locked" needs a number.
    QTest::newRow("not JSON") << QByteArray("{\"format\": 1, \"sources\": {") << "not a flags file";
    QTest::newRow("newer format") << QByteArray("{\"format\": 2, \"sources\": {}}")
                                  << "written by a newer version of Quillmere";
    QTest::newRow("flag of another shape")
        << QByteArray("{\"format\": 1, \"sources\": {\"s\": {\"p\": {\"locked\": \"yes\"}}}}")
        << "the flags of 'p' in 's' do not read";
}

void TestSourceFlagStore::unusableFileIsNeverReplaced()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flags"));
    write(path, bytes);
    SourceFlagStore store(path);
    // Only the start is compared, so the message may go on with details. For the first row it must
    // begin with the quoted path, a colon and "not a flags file".
    QVERIFY2(store.problem().startsWith(QStringLiteral("'%1': %2").arg(path, why)), qPrintable(store.problem()));
    // With an unusable file the change is refused at once. Nothing is pending then, so save
    // succeeds without touching the file, and the bytes stay as they were.
    QVERIFY(!store.setFlag(Book, QStringLiteral("ann"), Locked, qint64(1)));
    QVERIFY(store.save());
    QCOMPARE(bytesOf(path), bytes);
}

void TestSourceFlagStore::anotherWritersFlagsAreKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flags"));
    // Both stores are opened before the file exists, so the second knows nothing of what the first
    // saves later. Writing out only its own memory would lose ann's flag.
    SourceFlagStore first(path);
    SourceFlagStore second(path);
    QVERIFY(first.setFlag(Book, QStringLiteral("ann"), Locked, qint64(1)));
    QVERIFY(first.save());
    QVERIFY(second.setFlag(Book, QStringLiteral("bob"), Active, qint64(0)));
    QVERIFY(second.save());
    // The second store never set this flag: its save took it over from the file, into memory as
    // well as into what it wrote.
    QCOMPARE(second.flagsOf(Book, QStringLiteral("ann")).value(Locked), QVariant(qint64(1)));
    SourceFlagStore third(path);
    QCOMPARE(third.flagsOf(Book, QStringLiteral("ann")).value(Locked), QVariant(qint64(1)));
    QCOMPARE(third.flagsOf(Book, QStringLiteral("bob")).value(Active), QVariant(qint64(0)));
}

void TestSourceFlagStore::failedWriteKeepsTheChanges()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("flags"));
    SourceFlagStore store(path);
    QVERIFY(store.setFlag(Book, QStringLiteral("ann"), Locked, qint64(1)));
    // Only the Write step fails, with ENOSPC; 0 lets the other steps run.
    AtomicFile::setFaultForTesting([](AtomicFile::Step step) { return step == AtomicFile::Step::Write ? ENOSPC : 0; });
    QString error;
    QVERIFY(!store.save(&error));
    // The fault applies to later writes too, so it is cleared before the second save, which must
    // succeed.
    AtomicFile::setFaultForTesting({});
    QVERIFY2(error.contains(QStringLiteral("No space left on device")), qPrintable(error));
    QVERIFY(store.hasUnsavedChanges());
    QVERIFY(!QFile::exists(path));
    // The flag is not set again: the failed save left it pending, and this one writes it.
    QVERIFY(store.save());
    QCOMPARE(SourceFlagStore(path).flagsOf(Book, QStringLiteral("ann")).value(Locked), QVariant(qint64(1)));
}

void TestSourceFlagStore::standardPathIsInTheDataHome()
{
    // The expected path is built from XDG_DATA_HOME with no fallback, so the variable has to be
    // set when the test runs.
    QCOMPARE(SourceFlagStore::standardPath(),
             qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Quillmere/read-only-sources.flags"));
}

QTEST_GUILESS_MAIN(TestSourceFlagStore)
#include "tst_sourceflagstore.moc"
