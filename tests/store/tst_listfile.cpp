/*
 * Checks how a QMEvents store saves its birthday list, reads it back and deals with everything
 * that can go wrong on the way. Files are made by the store itself, by ListFileCoding, by a
 * TypedStreamWriter for the older form, or damaged on purpose, and then opened through
 * openFilename(). Dialogs are answered from queues filled in advance, so a test must queue its
 * answers before the call that asks. The path of the current list file lives in the settings, and
 * saveToDefaultLocation() reads and updates it there. A fake address book adds two events that
 * belong in the store but not in its files.
 */
#include "model/birthday.h"
#include "platform/localization.h"
#include "platform/settingsstore.h"
#include "scripteddialogs.h"
#include "settings/settingskeys.h"
#include "store/birthdaylistlocation.h"
#include "store/listfilecoding.h"
#include "store/qmevents.h"
#include "storetestsupport.h"
#include "testenvironment.h"
#include "typedstreamwriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <sys/stat.h>

namespace {

std::shared_ptr<Birthday> birthday(const QString& name, const DateComponents& date,
                                   bool active = true, bool locked = false)
{
    return Birthday::birthdayWithName(name, date, active, locked);
}

// An unreadable file gives an empty array, the same as an empty file, so callers compare the
// content rather than rely on a failure here.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The checks leave this helper but not the calling test. Comparing the written size catches a
// short write.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

// Three records for the older reader: flags set, flags cleared and flags absent. The first two
// share one date, so noYear alone decides whether its year counts. The third is a day later, 4
// May, which the reading test looks for.
QByteArray olderFormFile()
{
    using W = TypedStreamWriter;
    const QDateTime may3(QDate(1975, 5, 3), QTime(0, 0), QTimeZone::utc());
    return W::birthdayFile({
        {{"name", [](W& w) { w.string(QStringLiteral("No year")); }},
         {"active", [](W& w) { w.number(1, 'c'); }},
         {"locked", [](W& w) { w.number(1, 'c'); }},
         {"date", [=](W& w) { w.date(may3); }},
         {"noYear", [](W& w) { w.number(1, 'c'); }}},
        {{"name", [](W& w) { w.string(QStringLiteral("With year")); }},
         {"active", [](W& w) { w.number(0, 'c'); }},
         {"date", [=](W& w) { w.date(may3); }},
         {"noYear", [](W& w) { w.number(0, 'c'); }}},
        {{"name", [](W& w) { w.string(QStringLiteral("No flags")); }},
         {"date", [=](W& w) { w.date(may3.addDays(1)); }}},
    });
}

// Reads a saved file with Python's plistlib, so a mistake shared by our encoder and decoder still
// shows. It checks that a class description comes after the first object of its class, that
// records have exactly the four expected entries, and that they share one calendar and one time
// zone. A failed assert ends in a non-zero exit code; otherwise it prints a line per record as
// name|active|locked|year|month|day, with "none" for an absent year.
const char* const PlistlibCheck = R"PY(
import plistlib, sys
from plistlib import UID
top = plistlib.load(open(sys.argv[1], 'rb'))
assert top['$archiver'] == 'NSKeyedArchiver' and top['$version'] == 100000, top.keys()
o = top['$objects']
assert o[0] == '$null'
assert top['$top'] == {'root': UID(1)}
def at(u): return o[u.data]
def cls(obj): return at(obj['$class'])
first = {}
def check_class(obj, name, index_of_obj):
    # A class description follows the first object of its class.
    c = obj['$class']
    assert cls(obj) == {'$classname': name, '$classes': [name, 'NSObject']}, cls(obj)
    assert c.data > first.setdefault(name, index_of_obj), (name, c.data, index_of_obj)
    return c.data
root = o[1]
assert check_class(root, 'NSArray', 1) == len(o) - 1
records = [at(u) for u in root['NS.objects']]
out = []
calendars, zones = set(), set()
for u in root['NS.objects']:
    r = at(u)
    check_class(r, 'Birthday', u.data)
    assert set(r) == {'name', 'active', 'locked', 'date', '$class'}, r.keys()
    assert isinstance(at(r['name']), str) and isinstance(r['active'], bool) and isinstance(r['locked'], bool)
    d = at(r['date'])
    check_class(d, 'NSDateComponents', r['date'].data)
    assert d['NS.leapMonth'] == 0
    cal = at(d['NS.calendar']); calendars.add(d['NS.calendar'].data)
    check_class(cal, 'NSCalendar', d['NS.calendar'].data)
    assert at(cal['NS.identifier']) == 'gregorian' and cal['NS.firstwkdy'] == 1 and cal['NS.mindays'] == 1
    start = at(cal['NS.gstartdate']); check_class(start, 'NSDate', cal['NS.gstartdate'].data)
    assert start['NS.time'] == -13197600000.0
    tz = at(d['NS.timezone']); zones.add(d['NS.timezone'].data)
    assert cal['NS.timezone'] == d['NS.timezone']
    check_class(tz, 'NSTimeZone', d['NS.timezone'].data)
    assert at(tz['NS.name']) == 'GMT' and tz['NS.data'] == UID(0)
    out.append('%s|%s|%s|%s|%s|%s' % (at(r['name']), r['active'], r['locked'], d.get('NS.year', 'none'), d['NS.month'], d['NS.day']))
assert len(calendars) == 1 and len(zones) == 1, (calendars, zones)
print('\n'.join(out))
)PY";

} // namespace

// Each test gets fresh settings, scripted dialogs, a folder, a fake address book and a store built
// on them. cleanup() also fails a test that made the store ask something no answer was queued for.
class TestListFile : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScopedSettings> m_settings;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<FakeAddressBook> m_book;
    // Plain pointer to the store m_ownStore owns, valid from init() until cleanup().
    QMEvents* m_store = nullptr;
    std::unique_ptr<QMEvents> m_ownStore;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    // Makes new objects on each call, so the expected values are separate from those given to a
    // store. Nickname, phonetic name and the missed flag are set to show that the file does not
    // carry them. Bob has no year, and Leap falls on 29 February of a leap year.
    QList<std::shared_ptr<Birthday>> threeBirthdays() const
    {
        auto a = birthday("Alice", day(1977, 5, 3), true, false);
        auto b = birthday("Bob", day(DateComponents::Undefined, 12, 24), false, true);
        auto c = birthday("Leap", day(1996, 2, 29), true, true);
        a->setNickname("Al");
        a->setPhoneticName("Aliss");
        b->setMissed(true);
        return {a, b, c};
    }

    void setAlias(const QString& p)
    {
        // The alias is the plain path in UTF-8. Setting it directly also allows a path that does
        // not exist, which bookmarkDataForPath() would refuse.
        m_settings->store().setObject(p.toUtf8(), Keys::BirthdayListAlias);
    }

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<ScopedSettings>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_book = std::make_shared<FakeAddressBook>();
        // One birthday and one other date make two events, "Ann" and "Ann (other)", which come
        // after the list birthdays in the expected names.
        m_book->people = {{"Ann", day(1970, 1, 5), {day(1995, 6, 1)}}};
        // The store gets the dialogs as a raw pointer, so m_dialogs must outlive it.
        m_ownStore = std::make_unique<QMEvents>(
            QMEvents::Parts{m_settings->store(), testHub(), m_book, m_dialogs.get()});
        m_store = m_ownStore.get();
    }
    void cleanup()
    {
        // Copied before the dialogs are destroyed and checked at the very end, because a failing
        // QVERIFY2 returns at once and would skip the teardown.
        const QStringList unexpected = m_dialogs->unexpected;
        // The store goes first, as it still refers to the settings, the dialogs and the address
        // book.
        m_ownStore.reset();
        m_store = nullptr;
        m_book.reset();
        m_dir.reset();
        m_dialogs.reset();
        m_settings.reset();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u';')));
    }

    void roundTripsThreeBirthdays()
    {
        const QString file = path("list.birthdays");
        for (const auto& b : threeBirthdays())
            m_store->addBirthday(b, true);
        m_store->setDirty(true);
        QVERIFY(m_store->saveFilename(file));
        QVERIFY(m_store->dirty()); // a copy changes neither the flag nor the current file
        QVERIFY(!m_settings->store().hasStoredValue(Keys::BirthdayListAlias));

        // Empties the store so that the names found later can come only from the file and the
        // address book. The recorder starts afterwards and counts the posts of the load alone.
        m_store->clearAll();
        PostRecorder recorder;
        QMError error;
        QVERIFY2(m_store->openFilename(file, false, &error), qPrintable(error.toString()));
        QVERIFY(error.isNull());
        QVERIFY(!m_store->dirty());
        // One post for the whole load, however many birthdays it brings, marked as caused by a
        // file so that receivers can tell it from an edit.
        QCOMPARE(recorder.posts.size(), 1);
        QCOMPARE(recorder.posts.at(0).sender.data(), m_store);
        QCOMPARE(recorder.posts.at(0).userInfo,
                 (QVariantMap{{Notifications::IsDueToLoadingFileKey, true}}));

        const QMEventList events = m_store->events();
        // Records keep their file order and the address-book events follow. Ann appears once,
        // which shows that saving left her out of the file.
        QCOMPARE(namesOf(events), (QStringList{"Alice", "Bob", "Leap", "Ann", "Ann (other)"}));
        const auto expected = threeBirthdays();
        for (int i = 0; i < 3; ++i) {
            // Events from a list file must be Birthday objects, not just something with the same
            // name and date.
            auto b = std::dynamic_pointer_cast<Birthday>(events.at(i));
            QVERIFY(b);
            QCOMPARE(b->dateComponents()->year, expected.at(i)->dateComponents()->year);
            QCOMPARE(b->dateComponents()->month, expected.at(i)->dateComponents()->month);
            QCOMPARE(b->dateComponents()->day, expected.at(i)->dateComponents()->day);
            QCOMPARE(b->active(), expected.at(i)->active());
            QCOMPARE(b->locked(), expected.at(i)->locked());
            // These three were set before saving, but a record holds just name, active, locked and
            // date, so they come back with their initial values.
            QVERIFY(b->nickname().isEmpty());
            QVERIFY(b->phoneticName().isEmpty());
            QVERIFY(!b->missed());
            // The file stores GMT both in the date components and in their calendar. After
            // reading, the zone is found in the calendar alone.
            QCOMPARE(*b->dateComponents()->calendar, Calendar::gregorian(gmtTimeZone()));
            QVERIFY(!b->dateComponents()->timeZone);
        }
        QVERIFY(events.at(1)->noYear());
    }

    void readingHonoursIgnoreAddressBook()
    {
        const QString file = path("list.birthdays");
        m_store->addBirthday(birthday("Alice", day(1977, 5, 3)), true);
        QVERIFY(m_store->saveFilename(file));
        // Set after saving, so the file is written under normal conditions and just the reading
        // happens with the switch on.
        m_settings->store().setBool(true, Keys::IgnoreAddressBook);
        QVERIFY(m_store->openFilename(file, false));
        QCOMPARE(namesOf(m_store->events()), QStringList{"Alice"});
    }

    void addressBookOnlyStoreWritesAnEmptyList()
    {
        const QString file = path("empty.birthdays");
        // Both events are Ann's, so there is nothing of the list's own to write. The result must
        // still be a valid file with an empty list, and rootIsList tells that apart from a file
        // whose root is something else.
        QCOMPARE(m_store->count(), 2);
        QVERIFY(m_store->saveFilename(file));
        const auto decoded = ListFileCoding::decodeKeyed(readAll(file), nullptr);
        QVERIFY(decoded && decoded->rootIsList && decoded->birthdays.isEmpty());
        QVERIFY(m_store->openFilename(file, false));
        QCOMPARE(namesOf(m_store->events()), (QStringList{"Ann", "Ann (other)"}));
    }

    void ourFileIsAPropertyListOthersRead()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        for (const auto& b : threeBirthdays())
            m_store->addBirthday(b, true);
        // Covers text beyond ASCII, including a character that takes two UTF-16 units, and a
        // negative year, which must stay a signed number.
        m_store->addBirthday(birthday("Jürgen 🎂", day(-12, 1, 31), false, false), true);
        const QString file = path("py.birthdays");
        QVERIFY(m_store->saveFilename(file));
        QProcess p;
        // With -c the next argument is the script itself, so the file arrives as sys.argv[1].
        p.start(python, {QStringLiteral("-c"), QString::fromUtf8(PlistlibCheck), file});
        // Also false when Python could not be started, so the exit code below belongs to a
        // finished run.
        QVERIFY(p.waitForFinished(60000));
        // A failed assert writes its traceback here; it becomes the message of the failing test.
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 0, qPrintable(err));
        const QStringList lines =
            QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\n');
        QCOMPARE(lines, (QStringList{"Alice|True|False|1977|5|3", "Bob|False|True|none|12|24",
                                     "Leap|True|True|1996|2|29", "Jürgen 🎂|False|False|-12|1|31"}));
    }

    void readsTheOlderFormOnlyWithTheOlderReader()
    {
        const QString file = path("old.birthdays");
        writeAll(file, olderFormFile());
        QMError error;
        // The keyed reader does not fall back to the older form by itself. The caller has to ask
        // for the older reader, and until then the file counts as undecodable.
        QVERIFY(!m_store->openFilename(file, false, &error));
        QCOMPARE(error.domain, QStringLiteral("NSCocoaErrorDomain"));
        QCOMPARE(error.code, qint64(4864));

        // Set so that the cleared flag after the load is the work of openFilename() and not just
        // the initial state.
        m_store->setDirty(true);
        PostRecorder recorder;
        QVERIFY(m_store->openFilename(file, true, &error));
        QVERIFY(!m_store->dirty());
        QCOMPARE(recorder.posts.size(), 1);
        const QMEventList events = m_store->events();
        QCOMPARE(namesOf(events),
                 (QStringList{"No year", "With year", "No flags", "Ann", "Ann (other)"}));
        // The record does hold a date in 1975, but its noYear entry makes the reader drop the year
        // and keep 3 May. "With year" has the same date and keeps it.
        QVERIFY(events.at(0)->noYear());
        QCOMPARE(events.at(0)->dateComponents()->month, 5);
        QCOMPARE(events.at(0)->dateComponents()->day, 3);
        QVERIFY(events.at(0)->active() && events.at(0)->locked());
        QCOMPARE(events.at(1)->dateComponents()->year, 1975);
        QVERIFY(!events.at(1)->active() && !events.at(1)->locked());
        // An absent entry keeps the initial value: active.
        QVERIFY(events.at(2)->active() && !events.at(2)->locked());
        QCOMPARE(events.at(2)->dateComponents()->day, 4);
    }

    // Each row pairs a bad file with the reader used, the error expected and a piece of the log
    // line. Cocoa codes cover files that cannot be loaded (260 missing, 256 not a regular file,
    // 263 too large) and keyed data that cannot be decoded (4864). In the events domain, 1 means
    // the older reader failed and 2 that decoding worked but the root is not a list.
    void failedReadsLeaveTheStoreAsItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("older");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("logged");
        const QString cocoa = QStringLiteral("NSCocoaErrorDomain");
        const QString events = QStringLiteral("HDQuillmereEventsErrorDomain");
        const QString load = QStringLiteral("Failed to load data for events from");
        const QString keyed = QStringLiteral("using NSKeyedUnarchiver:");
        const QString older = QStringLiteral("using NSUnarchiver");
        const QString notArray = QStringLiteral("are not of class NSArray");
        QTest::newRow("missing file") << "missing" << false << cocoa << qint64(260) << load;
        QTest::newRow("folder") << "folder" << false << cocoa << qint64(256) << load;
        QTest::newRow("named pipe") << "fifo" << false << cocoa << qint64(256) << load;
        QTest::newRow("larger than 256 MB") << "huge" << false << cocoa << qint64(263) << load;
        QTest::newRow("text, keyed reader") << "text" << false << cocoa << qint64(4864) << keyed;
        QTest::newRow("text, older reader") << "text" << true << events << qint64(1) << older;
        QTest::newRow("keyed file, older reader")
            << "keyed" << true << events << qint64(1) << older;
        QTest::newRow("damaged older form")
            << "damaged old" << true << events << qint64(1) << older;
        QTest::newRow("older form holding a string")
            << "old string list" << true << events << qint64(1) << older;
        QTest::newRow("single record at the root")
            << "single" << false << events << qint64(2) << notArray;
        QTest::newRow("older form, root not a list")
            << "old root string" << true << events << qint64(2) << notArray;
        QTest::newRow("wrong kind of name")
            << "bad name" << false << cocoa << qint64(4864) << keyed;
    }

    void failedReadsLeaveTheStoreAsItWas()
    {
        QFETCH(QString, kind);
        QFETCH(bool, older);
        QFETCH(QString, domain);
        QFETCH(qint64, code);
        QFETCH(QString, logged);
        const QString file = path(kind);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(file));
        } else if (kind == QLatin1String("fifo")) {
            // A pipe without a writer blocks a plain open for reading, so the store has to
            // recognise it beforehand. The time check below would catch a wait.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (kind == QLatin1String("huge")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte over the limit: 256 × 1024 × 1024 + 1 = 268435457.
            QVERIFY(f.resize(qint64(256) * 1024 * 1024 + 1)); // sparse, costs no disk
        } else if (kind == QLatin1String("text")) {
            writeAll(file, "Alice\t03.05.1977\n");
        } else if (kind == QLatin1String("keyed")) {
            // A perfectly good file; it fails because the row asks for the older reader.
            writeAll(file, ListFileCoding::encode({birthday("A", day(1990, 1, 1))}));
        } else if (kind == QLatin1String("damaged old")) {
            // Cutting bytes off the end leaves the start valid, so the reader fails in the middle
            // of decoding and not at the first look.
            writeAll(file, olderFormFile().chopped(9));
        } else if (kind == QLatin1String("old string list")) {
            TypedStreamWriter w;
            // The root is a list, but its element is not a record. That counts as a failed
            // decoding, code 1, unlike a root that is no list at all, code 2.
            w.array(1, [&](int) { w.string(QStringLiteral("not a record")); });
            writeAll(file, w.data());
        } else if (kind == QLatin1String("old root string")) {
            TypedStreamWriter w;
            w.string(QStringLiteral("root"));
            writeAll(file, w.data());
        } else if (kind == QLatin1String("single") || kind == QLatin1String("bad name")) {
            // A root record without a list, or a list whose record's name is a date.
            QByteArray data = ListFileCoding::encode({birthday("Solo", day(1990, 1, 1))});
            QMError e;
            QVERIFY(ListFileCoding::decodeKeyed(data, &e));
            if (kind == QLatin1String("single")) {
                // UID 1 (the list) becomes UID 2 (the record) in $top.
                const QByteArray root("\x80\x01", 2);
                const qsizetype at = data.indexOf(root);
                // indexOf() gives -1 when nothing is found, and 0 is impossible because the file
                // begins with its header.
                QVERIFY(at > 0);
                data[at + 1] = 2;
                // The UID object 1 may be shared; decoding decides.
                const auto d = ListFileCoding::decodeKeyed(data, &e);
                // Decoding itself still succeeds on this data; refusing a root that is not a list
                // is left to the store, hence code 2 in its own domain.
                QVERIFY2(d && !d->rootIsList, qPrintable(e.toString()));
            } else {
                // The record's "name" refers to its date components (UID 3 becomes UID 4).
                const qsizetype at = data.indexOf(QByteArray("\x80\x03", 2));
                QVERIFY(at > 0);
                data[at + 1] = 4;
            }
            writeAll(file, data);
        }

        // A store with list-file birthdays, address-book events and the dirty flag set.
        const auto mine = birthday("Mine", day(1990, 1, 1));
        // Called without the second argument, this marks the store dirty, which the next line
        // confirms before the flag is used as evidence.
        m_store->addBirthday(mine);
        QVERIFY(m_store->dirty());
        const QMEventList before = m_store->events();
        PostRecorder recorder;
        LogCapture log;
        // The count before the attempt. A failed read must not query the address book either, so
        // the number has to be the same afterwards.
        const int addressBookReads = m_book->calls;
        QElapsedTimer clock;
        clock.start();
        QMError error;
        QVERIFY(!m_store->openFilename(file, older, &error));
        QVERIFY(clock.elapsed() < 10000); // never waits on a pipe
        QCOMPARE(error.domain, domain);
        QCOMPARE(error.code, code);
        QVERIFY(!error.localizedDescription.isEmpty());
        // The list must hold the same objects as before: the new content replaces the old only
        // once reading and decoding have succeeded.
        QCOMPARE(m_store->events(), before);
        QVERIFY(m_store->dirty());
        QVERIFY(recorder.posts.isEmpty());
        QCOMPARE(m_book->calls, addressBookReads);
        QVERIFY2(log.contains(QStringLiteral("QMEvents::openFilename: ")) && log.contains(logged),
                 qPrintable(log.lines().join(u'\n')));
        QVERIFY(log.contains(file));
        QVERIFY(!m_store->openFilename(file, older)); // no error slot: still fails cleanly
    }

    // The result is 1 when the list is saved or needs no saving, 0 when it could not be saved, and
    // -1 when the user cancelled. The resolve message is expected in the rows that are dirty and
    // have no current file, because a clean list returns before the alias is looked at.
    void saveToDefaultLocation_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("alias"); // "", "file", "unwritable"
        QTest::addColumn<QString>("panel"); // "", "cancel", "empty", "path"
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("written"); // which file now exists, if any
        QTest::addColumn<bool>("dirtyAfter");
        QTest::addColumn<bool>("resolveLogged");
        QTest::newRow("clean, no file") << false << false << ""
                                        << "" << 1 << "" << false << false;
        QTest::newRow("clean, with file") << false << true << "file"
                                          << "" << 1 << "" << false << false;
        // Silent means no panel, so without a current file there is nowhere to save and the call
        // gives 0 with the list still dirty.
        QTest::newRow("silent, no file") << true << true << ""
                                         << "" << 0 << "" << true << true;
        QTest::newRow("panel cancelled") << true << false << ""
                                         << "cancel" << -1 << "" << true << true;
        // The panel was confirmed but gave no path. That is a failure, 0, and not a cancel, -1.
        QTest::newRow("panel without path") << true << false << ""
                                            << "empty" << 0 << "" << true << true;
        QTest::newRow("panel path") << true << false << ""
                                    << "path" << 1 << "chosen" << false << true;
        QTest::newRow("current file") << true << true << "file"
                                      << "" << 1 << "current" << false << false;
        // A current file is known, so no panel opens even though the call is not silent; the
        // failed write is reported as 0.
        QTest::newRow("current file not writable") << true << false << "unwritable"
                                                   << "" << 0 << "" << true << false;
    }

    void saveToDefaultLocation()
    {
        QFETCH(bool, dirty);
        QFETCH(bool, silent);
        QFETCH(QString, alias);
        QFETCH(QString, panel);
        QFETCH(int, result);
        QFETCH(QString, written);
        QFETCH(bool, dirtyAfter);
        QFETCH(bool, resolveLogged);
        const QString current = path("current.birthdays");
        const QString chosen = path("chosen.birthdays");
        // The parent folder does not exist, so the write fails whatever rights the user running
        // the test has.
        const QString unwritable = path("no such folder/list.birthdays");
        if (alias == QLatin1String("file"))
            setAlias(current);
        if (alias == QLatin1String("unwritable"))
            setAlias(unwritable);
        // Empty in the rows without a current file. It is compared afterwards, since a save that
        // does not go to a newly chosen path must leave the alias alone.
        const QByteArray aliasBefore = m_settings->store().dataForKey(Keys::BirthdayListAlias);
        if (panel == QLatin1String("cancel"))
            m_dialogs->savePanelAnswers = {{false, {}}};
        else if (panel == QLatin1String("empty"))
            m_dialogs->savePanelAnswers = {{true, {}}};
        else if (panel == QLatin1String("path"))
            m_dialogs->savePanelAnswers = {{true, chosen}};
        m_store->addBirthday(birthday("Alice", day(1977, 5, 3)), true);
        // Comes after adding the birthday, so the row's value is the one the save sees.
        m_store->setDirty(dirty);

        LogCapture log;
        QCOMPARE(m_store->saveToDefaultLocation(nullptr, silent), result);
        QCOMPARE(m_store->dirty(), dirtyAfter);
        // The panel records the name it was offered, so an empty list proves that no panel was
        // shown.
        QCOMPARE(m_dialogs->savePanelNames,
                 panel.isEmpty() ? QStringList()
                                 : QStringList{QStringLiteral("Quillmere.birthdays")});
        QCOMPARE(QFile::exists(current), written == QLatin1String("current"));
        QCOMPARE(QFile::exists(chosen), written == QLatin1String("chosen"));
        QCOMPARE(log.contains(QStringLiteral(
                     "QMEvents::saveToDefaultLocation: Could not resolve bookmark data: ")),
                 resolveLogged);
        const QByteArray aliasAfter = m_settings->store().dataForKey(Keys::BirthdayListAlias);
        // A path chosen in the panel becomes the current file, so the next save goes there without
        // asking.
        if (written == QLatin1String("chosen"))
            QCOMPARE(aliasAfter, chosen.toUtf8());
        else
            QCOMPARE(aliasAfter, aliasBefore);
        if (!written.isEmpty()) {
            // A second store reads the file, so the names come from disk and not from the memory
            // of the store that saved it.
            QMEvents reader(false, QMEvents::Parts{m_settings->store(), testHub(), m_book});
            QVERIFY(
                reader.openFilename(written == QLatin1String("chosen") ? chosen : current, false));
            QCOMPARE(namesOf(reader.events()), (QStringList{"Alice", "Ann", "Ann (other)"}));
        }
        if (alias == QLatin1String("unwritable"))
            QVERIFY(log.contains(
                QStringLiteral("QMEvents::saveFilename: Failed to save archived events to '")));
    }

    // The result tells the caller whether to go on: true after saving or "Don't Save", false after
    // a cancel or a failed save. "Don't Save" goes on but leaves the list dirty.
    void unsavedListQuestion_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("answer");    // 0 Save, 1 Don't Save, 2 Cancel
        QTest::addColumn<QString>("panel"); // "", "cancel", "path", "bad path"
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("dirtyAfter");
        QTest::addColumn<bool>("failureShown");
        QTest::newRow("cancel") << true << 2 << "" << false << true << false;
        QTest::newRow("don't save") << true << 1 << "" << true << true << false;
        // The question appears even for a clean list. "Save" then succeeds at once without a
        // panel, as there is nothing to write.
        QTest::newRow("save, clean list") << false << 0 << "" << true << false << false;
        QTest::newRow("save, panel cancelled") << true << 0 << "cancel" << false << true << false;
        QTest::newRow("save, saved") << true << 0 << "path" << true << false << false;
        QTest::newRow("save, failed") << true << 0 << "bad path" << false << true << true;
    }

    void unsavedListQuestion()
    {
        QFETCH(bool, dirty);
        QFETCH(int, answer);
        QFETCH(QString, panel);
        QFETCH(bool, result);
        QFETCH(bool, dirtyAfter);
        QFETCH(bool, failureShown);
        m_store->addBirthday(birthday("Alice", day(1977, 5, 3)), true);
        m_store->setDirty(dirty);
        m_dialogs->alertAnswers = {answer};
        // No current file is set here, so saving a dirty list has to go through the panel.
        if (panel == QLatin1String("cancel"))
            m_dialogs->savePanelAnswers = {{false, {}}};
        else if (panel == QLatin1String("path"))
            m_dialogs->savePanelAnswers = {{true, path("saved.birthdays")}};
        else if (panel == QLatin1String("bad path"))
            m_dialogs->savePanelAnswers = {{true, path("missing/saved.birthdays")}};
        // A failed save shows a second alert, which takes its own answer from the queue.
        if (failureShown)
            m_dialogs->alertAnswers.append(0);

        QCOMPARE(m_store->alertUnsavedListAndSave(), result);
        QCOMPARE(m_store->dirty(), dirtyAfter);
        const Dialogs::Alert& question = m_dialogs->alerts.at(0);
        QCOMPARE(question.title, QStringLiteral("List of birthdays not saved"));
        QCOMPARE(question.message,
                 QStringLiteral("Should the current list of birthdays be saved?"));
        QCOMPARE(question.buttons.size(), 3);
        QCOMPARE(question.buttons.at(0).text, QStringLiteral("Save"));
        QCOMPARE(question.buttons.at(0).role, Dialogs::ButtonRole::Default);
        QCOMPARE(question.buttons.at(1).text, QStringLiteral("Don't Save"));
        QCOMPARE(question.buttons.at(2).text, QStringLiteral("Cancel"));
        QCOMPARE(question.buttons.at(2).role, Dialogs::ButtonRole::Cancel);
        // Cancelling the panel also gives false, but it is the user's choice, so it shows no
        // failure alert and does not beep.
        QCOMPARE(m_dialogs->alerts.size(), failureShown ? 2 : 1);
        QCOMPARE(m_dialogs->beeps, failureShown ? 1 : 0);
        if (failureShown) {
            const Dialogs::Alert& failure = m_dialogs->alerts.at(1);
            QCOMPARE(failure.style, Dialogs::AlertStyle::Critical);
            QCOMPARE(failure.title, QStringLiteral("File could not be saved"));
            QCOMPARE(
                failure.message,
                QStringLiteral("An unknown error occured. The birthday list could not be saved."));
            QVERIFY(failure.buttons.isEmpty());
        }
        QCOMPARE(QFile::exists(path("saved.birthdays")), panel == QLatin1String("path"));
    }

    void anUnreadableFileIsKeptBeforeItIsSavedOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("damaged file") << "damaged";
        QTest::newRow("named pipe") << "fifo";
    }

    void anUnreadableFileIsKeptBeforeItIsSavedOver()
    {
        QFETCH(QString, kind);
        // Fixes the time that goes into the name of the kept copy, here the suffix
        // 20240314-093000.
        ScopedClock clock(QDateTime(QDate(2024, 3, 14), QTime(9, 30, 0), QTimeZone::utc()));
        const QString file = path("Quillmere.birthdays");
        QByteArray damaged = ListFileCoding::encode({birthday("Lost", day(1990, 1, 1))});
        // Long enough to make the file undecodable while most of its bytes remain, which the
        // comparison with the kept copy needs.
        damaged.chop(20);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            writeAll(file, damaged);
        setAlias(file);
        // The store remembers that this path could not be read; that is what makes the later save
        // put the file aside first.
        QVERIFY(!m_store->openFilename(file, false));
        // An address-book reload makes the store dirty; a save would write a shorter list.
        Q_EMIT m_book->changedExternally();
        QVERIFY(m_store->dirty());

        LogCapture log;
        m_dialogs->alertAnswers = {0};
        // The save is silent, so no panel opens, yet the user is still told about the kept file
        // through the one queued answer.
        QCOMPARE(m_store->saveToDefaultLocation(nullptr, true), 1);
        const QString backup = file + QStringLiteral(".unreadable-20240314-093000");
        QVERIFY2(
            log.contains(
                QStringLiteral("Kept the unreadable list file '%1' as '%2'").arg(file, backup)),
            qPrintable(log.lines().join(u'\n')));
        struct stat st
        {
        };
        // lstat() looks at the entry without opening it. Reading the pipe's content instead could
        // block, so its type is checked, while the damaged file is compared byte by byte.
        QCOMPARE(::lstat(QFile::encodeName(backup).constData(), &st), 0);
        if (kind == QLatin1String("fifo"))
            QVERIFY(S_ISFIFO(st.st_mode));
        else
            QCOMPARE(readAll(backup), damaged);
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QCOMPARE(m_dialogs->alerts.at(0).style, Dialogs::AlertStyle::Informational);
        QVERIFY(m_dialogs->alerts.at(0).message.contains(
            QStringLiteral("Quillmere.birthdays.unreadable-20240314-093000")));
        // The new list now stands under the original name and can be read, even where a pipe was
        // before.
        QVERIFY(m_store->openFilename(file, false));

        // Once kept, the file is ours again: no second copy, no second word to the user.
        m_store->addBirthday(birthday("New", day(2000, 1, 1)));
        QCOMPARE(m_store->saveToDefaultLocation(nullptr, true), 1);
        QCOMPARE(m_dialogs->alerts.size(), 1);
        // Expects the list and one kept copy. A pipe is listed under QDir::System and not under
        // QDir::Files, so both filters are needed to get 2 in both rows.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::System).size(), 2);
    }

    void aFileReadInTheOlderFormIsNotKeptAside()
    {
        const QString file = path("old.birthdays");
        writeAll(file, olderFormFile());
        // The failed attempt comes first on purpose: the later success with the older reader must
        // cancel the mark it left, or the save would put a readable file aside.
        QVERIFY(!m_store->openFilename(file, false));
        QVERIFY(m_store->openFilename(file, true));
        QVERIFY(m_store->saveFilename(file));
        QVERIFY(m_dialogs->alerts.isEmpty());
        // One entry means that the older file was replaced and no copy was made.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1);
        QVERIFY(m_store->openFilename(file, false)); // now in the current form
    }

    void textsAreTranslated()
    {
        // The texts are put together when the error or alert is made, so they remain German after
        // the language is switched back below. The language applies to the whole process and must
        // be reset for later tests.
        Localization::install(QLocale(QLocale::German, QLocale::Germany));
        m_store->setDirty(true);
        // Answer 2 is "Cancel", so the question returns false and no save panel is needed.
        m_dialogs->alertAnswers = {2};
        QMError error;
        const bool opened = m_store->openFilename(path("absent.birthdays"), false, &error);
        QVERIFY(!m_store->alertUnsavedListAndSave());
        Localization::install(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(!opened);
        QCOMPARE(error.localizedDescription,
                 QStringLiteral("Die Datei „absent.birthdays“ konnte nicht geöffnet werden, da sie "
                                "nicht existiert."));
        const Dialogs::Alert& alert = m_dialogs->alerts.at(0);
        QCOMPARE(alert.title, QStringLiteral("Liste der Geburtstage nicht gesichert"));
        QCOMPARE(alert.buttons.at(1).text, QStringLiteral("Nicht sichern"));
    }

    void bookmarksAndTheDefaultPath()
    {
        QMError error;
        // Depends on XDG_DATA_HOME being set for the test; the folder and file name are added to
        // it.
        QCOMPARE(BirthdayListLocation::defaultPath(),
                 qEnvironmentVariable("XDG_DATA_HOME") +
                     QStringLiteral("/Quillmere/Quillmere.birthdays"));
        // Refused are empty data, a relative path and bytes that are not valid UTF-8, as 0xff and
        // 0xfe cannot occur there.
        QVERIFY(!BirthdayListLocation::pathFromBookmarkData({}, &error));
        QCOMPARE(error.domain, QStringLiteral("NSCocoaErrorDomain"));
        QVERIFY(!BirthdayListLocation::pathFromBookmarkData("relative/list.birthdays", &error));
        QVERIFY(!BirthdayListLocation::pathFromBookmarkData("/bad\xff\xfe", &error));
        // Reading a bookmark checks its form, not the disk, so a file that is gone still gives its
        // path. Making a bookmark is stricter and fails with 260 for an absent file.
        QCOMPARE(*BirthdayListLocation::pathFromBookmarkData("/gone/list.birthdays", &error),
                 QStringLiteral("/gone/list.birthdays"));
        QVERIFY(!BirthdayListLocation::bookmarkDataForPath(path("absent"), &error));
        QCOMPARE(error.code, qint64(260));
        const QString file = path("Jürgen.birthdays");
        writeAll(file, "x");
        // The detour "//./" is removed before storing, so one file gives the same bytes however
        // its path was written, and the bytes lead back to the plain path.
        const auto bookmark = BirthdayListLocation::bookmarkDataForPath(
            m_dir->path() + QStringLiteral("//./Jürgen.birthdays"), &error);
        QVERIFY(bookmark);
        QCOMPARE(*bookmark, file.toUtf8());
        QCOMPARE(*BirthdayListLocation::pathFromBookmarkData(*bookmark, &error), file);
    }
};

// No GUI application is needed because the scripted dialogs stand in for real windows.
QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
