// One list file shared by two machines through a synced folder, with real files: what the
// other machine wrote is read when nothing here is unsaved, never overwritten when something
// is, and both versions stay readable whatever the user answers.

#include "app/listfilesync.h"
#include "model/birthday.h"
#include "platform/clock.h"
#include "scripteddialogs.h"
#include "store/addressbookeventsource.h"
#include "store/qmevents.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

enum
{
    UseDisk = 0,
    KeepBoth = 1
};

QMEventPtr birthday(const QString& name)
{
    return Birthday::birthdayWithName(name, DateComponents(1980, 4, 1), true, false);
}

// The names of the list file at the path, read afresh; empty when it cannot be read.
QStringList namesIn(const QString& path)
{
    ScopedSettings settings;
    QMEvents reader(false, QMEvents::Parts{settings.store(), testHub(),
                                           std::make_shared<EmptyAddressBookEventSource>()});
    if (!reader.openFilename(path, false))
        return {QStringLiteral("unreadable")};
    QStringList names;
    for (const QMEventPtr& e : reader.events())
        names << e->name();
    return names;
}

QStringList namesOf(const QMEvents& store)
{
    QStringList names;
    for (const QMEventPtr& e : store.events())
        names << e->name();
    return names;
}

} // namespace

class TestListFileSync : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedSettings> m_settings;
    std::unique_ptr<ScopedClock> m_clock;
    std::unique_ptr<QMEvents> m_store;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<ListFileSync> m_sync;

    QString listPath() const { return m_dir->filePath(QStringLiteral("Quillmere.birthdays")); }
    QString conflictPath() const { return listPath() + QStringLiteral(" (conflict 2025-03-01 14.30)"); }

    // The other machine's sync program: the new version under a temporary name, renamed over.
    void otherMachineWrites(const QStringList& names, bool byRename = true)
    {
        QMEvents other(false, QMEvents::Parts{m_settings->store(), testHub(),
                                              std::make_shared<EmptyAddressBookEventSource>()});
        for (const QString& name : names)
            other.addBirthday(birthday(name), true);
        const QString temporary = m_dir->filePath(QStringLiteral(".syncthing.Quillmere.birthdays.tmp"));
        QVERIFY(other.saveFilename(temporary));
        if (byRename) {
            QVERIFY(::rename(QFile::encodeName(temporary).constData(),
                             QFile::encodeName(listPath()).constData()) == 0);
            return;
        }
        QFile in(temporary), out(listPath());
        QVERIFY(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadWrite | QIODevice::Truncate));
        out.write(in.readAll());
        in.remove();
    }

    void editHere(const QString& name)
    {
        m_store->addBirthday(birthday(name));
        QVERIFY(m_store->dirty());
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<ScopedSettings>();
        m_clock = std::make_unique<ScopedClock>(QDateTime(QDate(2025, 3, 1), QTime(14, 30)));
        m_store = std::make_unique<QMEvents>(
            false, QMEvents::Parts{m_settings->store(), testHub(),
                                   std::make_shared<EmptyAddressBookEventSource>()});
        m_store->addBirthdays({birthday("Ann"), birthday("Bea")});
        QVERIFY(m_store->saveFilename(listPath()));
        QVERIFY(m_store->openFilename(listPath(), false));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_sync = std::make_unique<ListFileSync>(*m_store, *m_dialogs);
        m_sync->watcher().setQuietPeriod(50);
        m_sync->setPath(listPath());
    }

    void cleanup()
    {
        m_sync.reset();
        m_dialogs.reset();
        m_store.reset();
        m_clock.reset();
        m_settings.reset();
        m_dir.reset();
    }

    // Seen by the watcher, replaced by a rename as sync programs replace files, and again.
    void aCleanListReloadsWhatTheOtherMachineWrote()
    {
        otherMachineWrites({"Ann", "Bea", "Cem"});
        QTRY_COMPARE(namesOf(*m_store), (QStringList{"Ann", "Bea", "Cem"}));
        QVERIFY(!m_store->dirty());
        otherMachineWrites({"Cem"});
        QTRY_COMPARE(namesOf(*m_store), QStringList{"Cem"});
        otherMachineWrites({"Cem", "Dan"}, false); // written in place
        QTRY_COMPARE(namesOf(*m_store), (QStringList{"Cem", "Dan"}));
        QVERIFY(m_dialogs->alerts.isEmpty());
    }

    void unsavedChangesAskAndNothingIsLost_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("copy");
        QTest::newRow("keep both") << int(KeepBoth) << QStringList{"Ann", "Remote"}
                                   << QStringList{"Ann", "Bea", "Local"};
        QTest::newRow("use the file on disk") << int(UseDisk) << QStringList{"Ann", "Remote"}
                                              << QStringList{};
    }

    void unsavedChangesAskAndNothingIsLost()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, copy);
        editHere("Local");
        m_dialogs->alertAnswers = {answer};
        otherMachineWrites({"Ann", "Remote"});
        QTRY_COMPARE(m_dialogs->alerts.size(), 1);
        QVERIFY(m_dialogs->alerts[0].message.contains(QStringLiteral("Quillmere.birthdays")));
        QCOMPARE(namesOf(*m_store), shown);
        QVERIFY(!m_store->dirty());
        QCOMPARE(namesIn(listPath()), (QStringList{"Ann", "Remote"}));
        if (copy.isEmpty())
            QVERIFY(!QFile::exists(conflictPath()));
        else
            QCOMPARE(namesIn(conflictPath()), copy);
        QTest::qWait(200); // nothing more is asked of the same change
        QCOMPARE(m_dialogs->alerts.size(), 1);
    }

    // A save that finds another machine's version asks the same; without anybody to ask it
    // writes nothing and says why.
    void aSaveAfterAnOutsideChange()
    {
        m_sync->setPath(QString()); // the change is not seen before the save
        editHere("Local");
        otherMachineWrites({"Remote"}, false);
        m_dialogs->alertAnswers = {KeepBoth};
        QVERIFY(m_store->saveFilename(listPath()));
        QCOMPARE(m_dialogs->alerts.size(), 1);
        QCOMPARE(namesIn(listPath()), QStringList{"Remote"});
        QCOMPARE(namesIn(conflictPath()), (QStringList{"Ann", "Bea", "Local"}));
        QCOMPARE(namesOf(*m_store), QStringList{"Remote"});

        m_sync.reset();
        editHere("Again");
        otherMachineWrites({"Remote", "Later"});
        QMError error;
        QVERIFY(!m_store->saveFilename(listPath(), &error));
        QVERIFY(error.is(ErrorDomain::Events, EventsError::ChangedOnDisk));
        QCOMPARE(namesIn(listPath()), (QStringList{"Remote", "Later"}));
        QVERIFY(m_store->dirty());
        // A second conflict copy takes a name of its own.
        QVERIFY(m_store->saveConflictCopy(listPath()).endsWith(QStringLiteral("14.30 2)")));
        QCOMPARE(namesIn(conflictPath()), (QStringList{"Ann", "Bea", "Local"}));
    }

    // Our own saves and a file rewritten with the same bytes are no change from elsewhere.
    void ownSavesAndSameBytesAreNoChange()
    {
        const QMEventList before = m_store->events();
        editHere("Local");
        QVERIFY(m_store->saveFilename(listPath()));
        QTest::qWait(200);
        QCOMPARE(namesOf(*m_store), (QStringList{"Ann", "Bea", "Local"}));
        editHere("Unsaved");
        otherMachineWrites({"Ann", "Bea", "Local"});
        QTest::qWait(200);
        QVERIFY(m_dialogs->alerts.isEmpty());
        QVERIFY(m_store->dirty());
        QCOMPARE(namesOf(*m_store), (QStringList{"Ann", "Bea", "Local", "Unsaved"}));
    }

    // While a sync program has the file away, or has written only part of it, the list here
    // stays; the whole file, once there, is read.
    void aMissingOrHalfWrittenFileIsWaitedFor()
    {
        QVERIFY(QFile::rename(listPath(), m_dir->filePath(QStringLiteral("Quillmere.birthdays.part"))));
        QTest::qWait(200);
        QCOMPARE(namesOf(*m_store), (QStringList{"Ann", "Bea"}));

        otherMachineWrites({"Ann", "Bea", "New"});
        QFile f(listPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray next = f.readAll();
        f.close();
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(next.left(next.size() / 2));
        f.close();
        QTest::qWait(300);
        QCOMPARE(namesOf(*m_store), (QStringList{"Ann", "Bea"}));
        QVERIFY(m_dialogs->alerts.isEmpty());

        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(next);
        f.close();
        QTRY_COMPARE(namesOf(*m_store), (QStringList{"Ann", "Bea", "New"}));
    }
};

QTEST_GUILESS_MAIN(TestListFileSync)
#include "tst_listfilesync.moc"
