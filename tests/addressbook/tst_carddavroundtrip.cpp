// Our cards through a real CardDAV server: Radicale on localhost holds an address book with
// cards of two real-world dialects and one that khard wrote; vdirsyncer syncs it into a vdir
// that the address book reads. A lock written the way the announcement's menu writes it goes
// back to the server with nothing else changed, and a birthday changed on the server shows in
// the running address book.

#include "addressbook/vcardaddressbook.h"
#include "carddav.h"
#include "khard.h"
#include "model/qmanniversary.h"
#include "model/qmbirthday.h"
#include "platform/datecomponents.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Collection = QStringLiteral("test/contacts/");
const QString AliceUid = QStringLiteral("2B1D4A3C-1111-4E55-9C0D-0A11CE000001");
// Her card's name on the server; vdirsyncer names its local copy after the UID.
const QString AliceOnServer = QStringLiteral("apple-mac.vcf");

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fixture(const QString& name)
{
    return qEnvironmentVariable("QM_SOURCE_DIR") + QStringLiteral("/tests/formats/vcard/fixtures/") +
           name;
}

// Every date the address book offers, as the announcement names them, person by person.
QStringList datesOf(const AddressBook& book)
{
    QStringList dates;
    for (const ABPersonPtr& person : book.people()) {
        if (person->valueForProperty(kABBirthdayComponentsProperty).isValid()) {
            const auto birthday = QMBirthday::eventWithABPerson(*person);
            dates << birthday->name() + u' ' + birthday->dateComponents()->toString();
        }
        const ABMultiValue others =
            person->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
        for (qsizetype i = 0; i < others.count(); ++i) {
            const auto date =
                QMAnniversary::anniversaryWithABPerson(*person, others.identifierAtIndex(i));
            dates << date->name() + u' ' + date->dateComponents()->toString();
        }
    }
    dates.sort();
    return dates;
}

} // namespace

class TestCardDavRoundTrip : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<RadicaleServer> m_server;
    std::unique_ptr<Vdirsyncer> m_sync;
    std::unique_ptr<ScopedSettings> m_settings;
    std::unique_ptr<VCardAddressBook> m_book;
    QString m_khardFile;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    VCardAddressBook& book() { return *m_book; }
    QByteArray serverCard(const QString& file)
    {
        const RadicaleServer::Reply reply = m_server->request("GET", Collection + file);
        [&] { QCOMPARE(reply.status, 200); }();
        return reply.body;
    }
    QString localFileOf(const QString& uid)
    {
        return book().fileForPerson(uid);
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char* program : {"radicale", "vdirsyncer", "khard"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps tests "
                                                "installs it)")
                                     .arg(QString::fromLatin1(program))));
        QVERIFY(QDir().mkpath(path("server")) && QDir().mkpath(path("sync")) &&
                QDir().mkpath(path("vdir")) && QDir().mkpath(path("khard/cards")));
        m_server = std::make_unique<RadicaleServer>(path("server"));
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        QCOMPARE(m_server->makeAddressBook(Collection, QStringLiteral("Friends")), 201);

        // An Apple export (grouped X-ABDATE with labels, a year-less birthday) and a vCard 4
        // (ANNIVERSARY, --MMDD), as iCloud and Nextcloud hold them, and a card khard made.
        for (const QString& name : {QStringLiteral("apple-mac.vcf"), QStringLiteral("v4.vcf")})
            QCOMPARE(m_server->request("PUT", Collection + name, read(fixture(name)), "text/vcard")
                         .status,
                     201);
        Khard khard(path("khard"), path("khard/cards"));
        int rc = -1;
        khard.run({QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("test")},
                  "First name : Ada\nLast name : Byron\nBirthday : 1815-12-10\n"
                  "Anniversary : 1835-07-08\nEmail :\n    home : ada@example.org\n",
                  &rc);
        QCOMPARE(rc, 0);
        const QStringList made = QDir(path("khard/cards")).entryList({QStringLiteral("*.vcf")});
        QCOMPARE(made.size(), 1);
        m_khardFile = made.first();
        QCOMPARE(m_server->request("PUT", Collection + m_khardFile,
                                   read(path("khard/cards/") + m_khardFile), "text/vcard")
                     .status,
                 201);

        m_sync = std::make_unique<Vdirsyncer>(path("sync"), m_server->url(), path("vdir"));
        QVERIFY2(m_sync->discover() == 0, qPrintable(m_sync->output()));
        QVERIFY2(m_sync->sync() == 0, qPrintable(m_sync->output()));

        m_settings = std::make_unique<ScopedSettings>();
        m_book = std::make_unique<VCardAddressBook>(QStringList{path("vdir")});
    }

    void cleanupTestCase()
    {
        m_book.reset();
        m_settings.reset();
        if (m_server)
            m_server->stop();
    }

    void theSyncedCardsShowTheirDates()
    {
        QCOMPARE(QDir(path("vdir/contacts")).entryList({QStringLiteral("*.vcf")}).size(), 3);
        QStringList expected{"Ada Byron (Anniversary) 1835-07-08",
                             "Ada Byron 1815-12-10",
                             "Alice Marie Liddell (Anniversary) 1890-11-26",
                             "Alice Marie Liddell (Tea party) 1898-01-14",
                             "Alice Marie Liddell --05-04",
                             "太郎 山田 (Anniversary) 2010-06-12",
                             "太郎 山田 (Anniversary) 2015-01-01",
                             "太郎 山田 --05-09"};
        expected.sort();
        QCOMPARE(datesOf(book()), expected);
        QCOMPARE(book().readProblems(), QStringList());
    }

    // Radicale writes cards anew in its own order and spelling, so the server's card is
    // compared property by property with the server's card before the lock.
    void aLockGoesBackWithNothingElseChanged()
    {
        const QString file = AliceOnServer;
        const QStringList before = vCardProperties(serverCard(file));
        QVERIFY(before.contains(QStringLiteral("ITEM2.X-ABDATE;TYPE=pref:1890-11-26")));

        const auto alice = QMBirthday::eventWithABPerson(*book().recordForUniqueId(AliceUid));
        QVERIFY(!alice->locked());
        alice->setLocked(true);
        const QByteArray local = read(localFileOf(AliceUid));
        QVERIFY2(QString::fromUtf8(local).contains(
                     QRegularExpression(QStringLiteral("\nX-QUILLMERE-LOCKED:1\r?\nEND:VCARD"))),
                 local.constData());
        QVERIFY2(m_sync->sync() == 0, qPrintable(m_sync->output()));
        QVERIFY2(m_sync->output().contains(QStringLiteral("Copying (updating) item ") + AliceUid),
                 qPrintable(m_sync->output()));

        const QByteArray after = serverCard(file);
        QStringList expected = before;
        expected << QStringLiteral("X-QUILLMERE-LOCKED:1");
        expected.sort();
        QCOMPARE(vCardProperties(after), expected);

        // The server's card, read as the address book reads a card, says what ours says.
        QVERIFY(QDir().mkpath(path("fromserver")));
        QFile copy(path("fromserver/alice.vcf"));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(after);
        copy.close();
        VCardAddressBook fromServer({path("fromserver")});
        const ABPersonPtr theirs = fromServer.recordForUniqueId(AliceUid);
        const ABPersonPtr ours = book().recordForUniqueId(AliceUid);
        QVERIFY(theirs && ours);
        for (const QString& property :
             {kABFirstNameProperty, kABMiddleNameProperty, kABLastNameProperty,
              kABNicknameProperty, kABFirstNamePhoneticProperty, kABLastNamePhoneticProperty,
              kABBirthdayComponentsProperty, kABEmailProperty, QMBirthday::LockedProperty,
              QMBirthday::ActiveProperty})
            QCOMPARE(theirs->valueForProperty(property), ours->valueForProperty(property));
        QCOMPARE(datesOf(fromServer).filter(QStringLiteral("Alice")),
                 datesOf(book()).filter(QStringLiteral("Alice")));
        QVERIFY(QMBirthday::eventWithABPerson(*theirs)->locked());
    }

    // Another client moves the birthday on the server: one sync later the running address book
    // says so, and our lock is still on the card.
    void aBirthdayChangedOnTheServerShowsAtOnce()
    {
        const QString file = AliceOnServer;
        QByteArray card = serverCard(file);
        QVERIFY(card.contains("BDAY;X-APPLE-OMIT-YEAR=1604:1604-05-04"));
        card.replace("BDAY;X-APPLE-OMIT-YEAR=1604:1604-05-04", "BDAY:1852-05-06");
        // Radicale answers an update with 201 where 204 is as good.
        const int status = m_server->request("PUT", Collection + file, card, "text/vcard").status;
        QVERIFY2(status == 201 || status == 204, qPrintable(QString::number(status)));

        QSignalSpy changed(&book(), &AddressBook::changedExternally);
        QVERIFY2(m_sync->sync() == 0, qPrintable(m_sync->output()));
        QVERIFY2(m_sync->output().contains(QStringLiteral("Copying (updating) item ") + AliceUid),
                 qPrintable(m_sync->output()));
        QVERIFY(changed.wait(1000));
        const auto alice = QMBirthday::eventWithABPerson(*book().recordForUniqueId(AliceUid));
        QCOMPARE(alice->dateComponents()->toString(), QStringLiteral("1852-05-06"));
        QVERIFY(alice->locked());
    }
};

QTEST_GUILESS_MAIN(TestCardDavRoundTrip)
#include "tst_carddavroundtrip.moc"
