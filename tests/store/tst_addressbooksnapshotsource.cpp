// The print's one reading of the vCard locations against the address book itself: the same
// events in the same order, named, dated and flagged alike, and the same problems.

#include "addressbook/addressbooksources.h"
#include "addressbook/sourceflagstore.h"
#include "memoryaddressbook.h"
#include "model/qmsnapshotevent.h"
#include "addressbook/vcardaddressbook.h"
#include "formats/vcard/vcarddate.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "store/addressbookpeoplesource.h"
#include "store/addressbooksnapshotsource.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <unistd.h>

namespace {

// Wraps the property lines in a complete card with the CRLF line ends that vCard requires; VERSION
// comes first, as version 4.0 demands.
QByteArray card(const QByteArrayList& lines, const QByteArray& version = "3.0")
{
    QByteArray out = "BEGIN:VCARD\r\nVERSION:" + version + "\r\n";
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out + "END:VCARD\r\n";
}

// What the print shows of an event, and what it decides by.
// settings: what a store over the test's settings lends its events.
QStringList shown(const QMEventList& events, const EventSettings& settings = {})
{
    QStringList rows;
    for (const QMEventPtr& e : events) {
        e->setEventSettings(&settings);
        const std::optional<DateComponents> d = e->dateComponents();
        rows << QStringList{e->name(),
                            e->phoneticName(),
                            d ? d->toString() : QStringLiteral("no date"),
                            d && d->calendar ? d->calendar->identifier : QString(),
                            QString::number(e->active()),
                            QString::number(e->locked()),
                            QString::number(e->type()),
                            QString::number(e->storeLocation())}
                    .join(u'|');
    }
    for (const QMEventPtr& e : events)
        e->setEventSettings(nullptr);
    return rows;
}

} // namespace

class TestAddressBookSnapshotSource : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ScopedSettings> m_settings;
    QList<qint64> m_placeholderYears;
    AddressBookSources m_sources = [this] {
        AddressBookSources sources;
        sources.add(VCardAddressBook::source(
            std::make_shared<SourceFlagStore>(m_dir.filePath(QStringLiteral("flags")))));
        return sources;
    }();

    QString path(const QString& name) const { return m_dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes)
    {
        // Names such as "book/b/deeper/bob.vcf" bring their folders with them, and opening a file
        // does not create those.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Collections, nesting, a multi-card file, a file reached twice, a location that is also a
    // file of another location (its place is not where the folder lists it), odd cards.
    void makeBook()
    {
        write("book/a/alice.vcf",
              card({"N:Liddell;Alice;Marie;;", "FN:Alice Marie Liddell", "UID:alice",
                    "item1.EMAIL;type=INTERNET:alice@home.example",
                    "BDAY;X-APPLE-OMIT-YEAR=1604:1604-05-04", "item3.X-ABDATE;type=pref:1890-11-26",
                    "item3.X-ABLabel:_$!<Anniversary>!$_", "item4.X-ABDATE;PROP-ID=tea:1898-01-14",
                    "item4.X-ABLabel:Tea party", "X-QUILLMERE-INACTIVE-DATES:tea",
                    "X-QUILLMERE-LOCKED-DATES:x\\,tea"}));
        write("book/a/ann.vcf",
              card({"UID:ann", "FN:Ann Lee", "N:Lee;Ann;;;", "NICKNAME:Annie", "BDAY:19800304",
                    "X-QUILLMERE-ACTIVE:2", "X-QUILLMERE-LOCKED:2"},
                   "4.0"));
        write("book/a/fn-only.vcf",
              card({"FN:Only Formatted", "BDAY:1900-12-24", "X-QUILLMERE-ACTIVE:0",
                    "X-QUILLMERE-LOCKED:1", "X-PHONETIC-FIRST-NAME:Onri",
                    "X-PHONETIC-LAST-NAME:Fomatto"}));
        write("book/a/several.vcf",
              card({"UID:dup", "N:One;Dup;;;", "BDAY:--0229", "X-QUILLMERE-ACTIVE:yes"}) +
                  card({"UID:dup", "N:Two;Dup;;;", "BDAY:20000229", "X-QUILLMERE-LOCKED: 1 "}) +
                  card({"N:;;;;", "ANNIVERSARY:20100610"}, "4.0") +
                  card({"N:Droid;Andy;;;",
                        "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;1999-07-10;1;;;;;;"
                        ";;;;;;;",
                        "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;--08-01;0;Met;;;;"
                        ";;;;;;;;"}));
        write("book/a/broken.vcf",
              "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Cut;Off;;;\r\nBDAY:1970-01-02\r\n");
        write("book/a/notes.vcf", "nothing of a card here\n");
        write("book/b/deeper/bob.vcf",
              card({"UID:bob", "N:Marley;Bob;;;", "BDAY:--0206", "NICKNAME:Bobby"}));
        write("book/b/zed.vcard", card({"UID:zed", "N:Zed;Zoe;;;", "BDAY:1999-09-09"}));
        write("book/b/skipped.vcf.tmp", card({"N:Temp;Tim;;;", "BDAY:1999-09-09"}));
        QVERIFY(QFile::link(path("book/a/ann.vcf"), path("book/b/ann-again.vcf")));
        write("single.vcf", card({"UID:single", "N:Single;Sam;;;", "BDAY:1950-10-10"}) +
                                card({"UID:zed", "N:Zed;Zoe;;;", "BDAY:1999-09-09"}));
        // The real-world exports of the vCard tests, as one more collection.
        const QString fixtures =
            QStringLiteral(QM_TEST_SOURCE_DIR "/tests/formats/vcard/fixtures");
        for (const QString& name : QDir(fixtures).entryList(QDir::Files)) {
            QFile f(fixtures + u'/' + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            write("book/c/" + name, f.readAll());
        }
    }

    // Set by a test that reads only folders, in an order of its own.
    QStringList m_folderLocations;

    QStringList locations() const
    {
        if (!m_folderLocations.isEmpty())
            return m_folderLocations;
        return {path("book"),       path("missing"),
                path("single.vcf"), path("book/b/zed.vcard"),
                path("single.vcf"), path("book/a/notes.vcf/below")};
    }

    // The years of the setting, as the composition root sets them before the first card.
    void usePlaceholderYears()
    {
        if (const auto years = Defaults::placeholderYears(m_settings->store()))
            VCardDates::setPlaceholderYears(*years);
    }

    // Events and problems of the address book as the desktop program reads it.
    std::pair<QStringList, QStringList> byTheBook()
    {
        usePlaceholderYears();
        VCardAddressBook book(locations());
        AddressBookPeopleSource source([&book]() -> AddressBook& { return book; });
        return {shown(source.addressBookEvents(), EventSettings::of(m_settings->store())),
                book.readProblems()};
    }


private Q_SLOTS:
    void init()
    {
        m_placeholderYears = VCardDates::placeholderYears();
        m_settings = std::make_unique<ScopedSettings>();
        // AddressBookSnapshotSource takes no arguments, so the settings are how it learns the
        // locations.
        m_settings->store().setObject(locations(), Keys::AddressBookLocations);
        makeBook();
    }

    void cleanup()
    {
        m_folderLocations.clear();
        m_settings.reset();
        VCardDates::setPlaceholderYears(m_placeholderYears);
        QLocale::setDefault(QLocale::c());
        QDir(path("book")).removeRecursively();
        QFile::remove(path("single.vcf"));
    }

    void theSameEventsAndProblemsAsTheBook_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("nickname");
        QTest::addColumn<QStringList>("placeholderYears");
        QTest::addColumn<bool>("readAhead");
        QTest::addColumn<bool>("foldersOnly");
        QTest::newRow("defaults") << "C" << false << QStringList() << false << false;
        QTest::newRow("nicknames, last name first")
            << "ja_JP" << true << QStringList() << false << false;
        QTest::newRow("1900 is a year") << "de_DE" << false << QStringList{"1604"} << false << false;
        QTest::newRow("read ahead") << "C" << false << QStringList() << true << false;
        QTest::newRow("read ahead, 1900 is a year")
            << "de_DE" << true << QStringList{"1604"} << true << false;
        // No single file: the files of each folder are placed by their names alone.
        QTest::newRow("folders only, later ones first")
            << "C" << false << QStringList() << false << true;
    }

    void theSameEventsAndProblemsAsTheBook()
    {
        QFETCH(QString, locale);
        QFETCH(bool, nickname);
        QFETCH(QStringList, placeholderYears);
        QFETCH(bool, readAhead);
        QFETCH(bool, foldersOnly);
        if (foldersOnly)
            m_folderLocations = {path("book/c"), path("book/b"), path("book/a")};
        QLocale::setDefault(QLocale(locale));
        m_settings->store().setBool(nickname, Keys::UseNickname);
        if (!placeholderYears.isEmpty())
            m_settings->store().setObject(placeholderYears, Keys::NoYearPlaceholderYears);

        const LogCapture quiet; // the broken files say so on every reading
        const auto [events, problems] = byTheBook();
        AddressBookSnapshotSource snapshot(m_sources, locations());
        if (readAhead)
            snapshot.readAhead();
        const QStringList read =
            shown(snapshot.addressBookEvents(), EventSettings::of(m_settings->store()));
        QCOMPARE(read, events);
        QCOMPARE(snapshot.readProblems(), problems);
        // The book's cards are all there, and so are its problems (missing stays quiet).
        QVERIFY2(read.size() > 20, qPrintable(QString::number(read.size())));
        if (foldersOnly) {
            // Folder by folder in the order of the locations, each folder's files by name.
            const auto first = [&read](const char* name) {
                const auto it = std::find_if(read.cbegin(), read.cend(), [&](const QString& r) {
                    return r.startsWith(QLatin1String(name));
                });
                return it == read.cend() ? -1 : it - read.cbegin();
            };
            QVERIFY(first("Marta Kowalska") >= 0);                // book/c
            QVERIFY(first("Marta Kowalska") < first("Zoe Zed"));  // book/b
            QVERIFY(first("Zoe Zed") < first("Only Formatted")); // book/a
            QCOMPARE(problems, QStringList{"'" + path("book/a/notes.vcf") + "': holds no vCard"});
            return;
        }
        QVERIFY(read.contains("Dup Two||2000-02-29|gregorian|1|1|0|0") ||
                read.contains("Two Dup||2000-02-29|gregorian|1|1|0|0"));
        QCOMPARE(problems, (QStringList{"'" + path("book/a/notes.vcf/below") +
                                            "': a part of the path is a file, not a folder",
                                        "'" + path("book/a/notes.vcf") + "': holds no vCard"}));
        // Asked again, the same reading gives fresh events.
        const QMEventList again = snapshot.addressBookEvents();
        QCOMPARE(shown(again, EventSettings::of(m_settings->store())), events);
    }

    // A reading started ahead and never waited for ends with its source.
    void aReadingAheadNobodyAsksForEndsWithTheSource()
    {
        const LogCapture quiet;
        auto snapshot = std::make_unique<AddressBookSnapshotSource>(m_sources, locations());
        snapshot->readAhead();
        snapshot.reset();
    }

    void changesAreRefusedAndNothingIsWritten()
    {
        const QByteArray before = [&] {
            QFile f(path("book/a/ann.vcf"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        AddressBookSnapshotSource snapshot(m_sources, locations());
        LogCapture log;
        for (const QMEventPtr& e : snapshot.addressBookEvents()) {
            const bool active = e->active();
            const bool locked = e->locked();
            const std::optional<DateComponents> date = e->dateComponents();
            e->setActive(!active);
            e->setLocked(!locked);
            e->setDateComponents(DateComponents(2001, 1, 1));
            QCOMPARE(e->active(), active);
            QCOMPARE(e->locked(), locked);
            QCOMPARE(e->dateComponents(), date);
        }
        QVERIFY(log.contains("refused"));
        QFile f(path("book/a/ann.vcf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A kind that cannot read dates alone is read through a book of its own; the kinds come in
    // the order of their first locations; a kind nobody registered is a problem, never left
    // out quietly. Read ahead, such a book is still made on the thread that asks for the
    // events (its objects live there), and the order stays.
    void otherKindsAreReadThroughTheirBook_data()
    {
        QTest::addColumn<bool>("readAhead");
        QTest::newRow("when asked") << false;
        QTest::newRow("read ahead") << true;
    }

    void otherKindsAreReadThroughTheirBook()
    {
        QFETCH(bool, readAhead);
        AddressBookSources sources = m_sources;
        std::unique_ptr<MemoryAddressBook> made;
        QStringList askedFor;
        QList<QThread*> madeOn;
        sources.add({QStringLiteral("memory"),
                     [&](const QStringList& locations) -> std::unique_ptr<AddressBook> {
                         askedFor = locations;
                         madeOn.append(QThread::currentThread());
                         auto book = std::make_unique<MemoryAddressBook>();
                         book->addPerson(QStringLiteral("m"),
                                         {{kABFirstNameProperty, QStringLiteral("Mem")},
                                          {kABBirthdayComponentsProperty,
                                           QVariant::fromValue(DateComponents(
                                               1990, 7, 8, Calendar::gregorian()))}});
                         return book;
                     },
                     {},
                     false,
                     {}});
        AddressBookSnapshotSource snapshot(
            sources, {"memory:one", path("single.vcf"), "eds:", "memory:two"});
        if (readAhead)
            snapshot.readAhead();
        const QStringList read = shown(snapshot.addressBookEvents());
        QCOMPARE(askedFor, (QStringList{"memory:one", "memory:two"}));
        QCOMPARE(madeOn, QList<QThread*>{QThread::currentThread()});
        QCOMPARE(read.size(), 3);
        QVERIFY(read.at(0).startsWith(QStringLiteral("Mem||1990-07-08|")));
        QVERIFY(read.at(1).startsWith(QStringLiteral("Sam Single|")));
        QVERIFY(read.at(2).startsWith(QStringLiteral("Zoe Zed|")));
        QCOMPARE(snapshot.readProblems().size(), 1);
        QVERIFY(snapshot.readProblems().at(0).startsWith(QStringLiteral("'eds:': ")));
    }
};

QTEST_GUILESS_MAIN(TestAddressBookSnapshotSource)
#include "tst_addressbooksnapshotsource.moc"
