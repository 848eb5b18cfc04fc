// khard as a real peer: cards it creates or edits in a vdir show up through the address book,
// and cards we wrote a flag into stay readable by it with all their fields.

#include "addressbook/vcardaddressbook.h"
#include "khard.h"
#include "platform/datecomponents.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <memory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Lets khard and VCardAddressBook work on the same folder of cards and checks that each reads what
// the other wrote. initTestCase sets up the folder and the Khard runner, which the tests share
// through the members. The first test takes one card through changes from both sides; the second
// writes its own cards and checks the saved bytes and khard's output. The folder is not emptied in
// between, so the order of the slots matters: the first test expects to find exactly one person.
class TestKhardPeer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first, while the folder still exists. It is created
    // in initTestCase.
    std::unique_ptr<Khard> m_khard;

    QString vdir() const { return m_dir.filePath(QStringLiteral("contacts")); }
    // Returns what khard printed. A caller that passes no exitCode has to notice a failure from
    // the output.
    QString khard(const QStringList& arguments, const QByteArray& input = {},
                  int* exitCode = nullptr)
    {
        return m_khard->run(arguments, input, exitCode);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The folder has to exist before khard or an address book is pointed at it.
        QDir().mkpath(vdir());
        m_khard = std::make_unique<Khard>(m_dir.path(), vdir());
        if (!m_khard->isInstalled())
            QSKIP("khard is not installed");
    }

    void khardAndWeShareTheCards()
    {
        VCardAddressBook book({vdir()});
        book.setQuietPeriod(100);
        // Attached before khard writes, so that the signal for the new card is recorded.
        QSignalSpy changed(&book, &AddressBook::changedExternally);

        // Starts as a failure value, so a run that leaves it untouched does not pass for success.
        int rc = -1;
        khard({QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("test")},
              "First name : Ada\nLast name : Byron\nNickname : Enchantress\nBirthday : 1815-12-10\n"
              "Anniversary : 1835-07-08\nEmail :\n    home : ada@example.org\nPhone :\n    cell : "
              "+44 20 7946 0000\n",
              &rc);
        QCOMPARE(rc, 0);
        // Returns as soon as the signal comes; the ten seconds are an upper limit for a slow
        // machine, not a delay.
        QVERIFY(changed.wait(10000));
        QCOMPARE(book.people().size(), 1);
        ABPersonPtr ada = book.people().first();
        // The id is the handle that lasts through the rewrites below. The person is looked up by
        // it again after an outside change.
        const QString uid = ada->uniqueId();
        QCOMPARE(ada->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Ada"));
        QCOMPARE(
            ada->valueForProperty(kABBirthdayComponentsProperty).value<DateComponents>().toString(),
            QStringLiteral("1815-12-10"));
        // khard's anniversary arrives as an entry of the list of other dates, not as a property of
        // its own.
        ABMultiValue dates =
            ada->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
        QCOMPARE(dates.count(), 1);
        QCOMPARE(dates.valueAtIndex(0).value<DateComponents>().toString(),
                 QStringLiteral("1835-07-08"));

        // khard edits the card: we see the new date after its outside-change signal.
        changed.clear();
        QCOMPARE(m_khard->editField(uid, QStringLiteral("Birthday"), QStringLiteral("'1815-12-11'")), 0);
        QVERIFY(changed.wait(10000));
        ada = book.recordForUniqueId(uid);
        QCOMPARE(
            ada->valueForProperty(kABBirthdayComponentsProperty).value<DateComponents>().toString(),
            QStringLiteral("1815-12-11"));

        // Our flags go in; khard still reads the card with every field it had.
        const QString shownBefore = khard({QStringLiteral("show"), QStringLiteral("-u"), uid});
        QVERIFY(shownBefore.contains(QStringLiteral("ada@example.org")));
        // Read again after khard's rewrite, because the identifier of the entry is stored in a
        // flag next and compared at the end.
        dates = ada->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
        // Zero is a value here and not the same as no flag: an absent property would not compare
        // equal to the qint64 0 checked further down.
        QVERIFY(ada->setValue(qint64(0), QStringLiteral("harbordyne.Quillmere.active")));
        QVERIFY(ada->setValue(QStringList{dates.identifierAtIndex(0)},
                              QStringLiteral("harbordyne.Quillmere.lockedOtherDates")));
        // Cleared before the save, so the count further down covers our own write from its start.
        changed.clear();
        QVERIFY(book.save());
        const QString shownAfter =
            khard({QStringLiteral("show"), QStringLiteral("-u"), uid}, {}, &rc);
        QCOMPARE(rc, 0);
        // The outputs must match as a whole, which also means that khard shows nothing of our
        // flags.
        QCOMPARE(shownAfter, shownBefore);
        // Guards against two outputs that are equal but both lack a field.
        for (const char* field :
             {"Ada Byron", "Enchantress", "ada@example.org", "+44 20 7946 0000"})
            QVERIFY2(shownAfter.contains(QString::fromUtf8(field)), field);
        const QString birthdays = khard({QStringLiteral("birthdays")}, {}, &rc);
        QCOMPARE(rc, 0);
        QVERIFY(birthdays.contains(QStringLiteral("Ada Byron")));
        // The result is ignored because a timeout is what we hope for: it gives a wrong signal
        // half a second to arrive. Our own save must not be reported as a change from outside.
        changed.wait(500);
        QCOMPARE(changed.count(), 0);

        // khard edits the card we wrote to: our flags survive its rewrite.
        changed.clear();
        QCOMPARE(m_khard->editField(uid, QStringLiteral("Nickname"), QStringLiteral("Countess")), 0);
        QVERIFY(changed.wait(10000));
        ada = book.recordForUniqueId(uid);
        QCOMPARE(ada->valueForProperty(kABNicknameProperty).toString(), QStringLiteral("Countess"));
        QCOMPARE(ada->valueForProperty(QStringLiteral("harbordyne.Quillmere.active")),
                 QVariant(qint64(0)));
        // The flag refers to the date by its identifier, so it is of use only if the identifier
        // outlives khard's rewrite too, as the next check demands.
        QCOMPARE(ada->valueForProperty(QStringLiteral("harbordyne.Quillmere.lockedOtherDates"))
                     .toStringList(),
                 QStringList{dates.identifierAtIndex(0)});
        QCOMPARE(ada->valueForProperty(kABOtherDateComponentsProperty)
                     .value<ABMultiValue>()
                     .identifierAtIndex(0),
                 dates.identifierAtIndex(0));
    }

    // A birthday set to "no year" is written so that khard shows no year either (it takes year
    // 1900 and --MMDD for none, and shows any other year, Apple's 1604 too); every other line
    // of the card stays as it was.
    void noYearIsNoYearForKhard_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("birthday");
        QTest::addColumn<QByteArray>("expected");
        // The written form follows the one found: with dashes 1980-08-13 becomes --08-13, without
        // them 19800813 becomes --0813.
        QTest::newRow("3.0, extended") << QByteArray("3.0") << QByteArray("BDAY:1980-08-13")
                                       << QByteArray("BDAY:--08-13");
        QTest::newRow("3.0, basic") << QByteArray("3.0") << QByteArray("BDAY:19800813")
                                    << QByteArray("BDAY:--0813");
        QTest::newRow("4.0") << QByteArray("4.0") << QByteArray("BDAY:19800813")
                             << QByteArray("BDAY:--0813");
    }

    void noYearIsNoYearForKhard()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, birthday);
        QFETCH(QByteArray, expected);
        // Both 3.0 rows get the id noyear-3.0 and so the same file; the second replaces the first.
        const QByteArray uid = "noyear-" + version;
        const QByteArray head = "BEGIN:VCARD\r\nVERSION:" + version + "\r\nUID:" + uid +
                                "\r\nFN:Carl Nohr\r\nN:Nohr;Carl;;;\r\n";
        // The note with its escaped comma would show a writer that decodes and re-encodes lines it
        // was not asked to change.
        const QByteArray tail = "\r\nNOTE:Keeps\\, every byte\r\nEND:VCARD\r\n";
        QFile file(vdir() + u'/' + QString::fromLatin1(uid) + QStringLiteral(".vcf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head + birthday + tail);
        file.close();

        // Opened after the card is on disk, so the record can be fetched at once without waiting
        // for a change signal.
        VCardAddressBook book({vdir()});
        const ABPersonPtr carl = book.recordForUniqueId(QString::fromLatin1(uid));
        QVERIFY(carl);
        // Undefined in place of the year is what makes this a birthday without one; month and day
        // stay 8 and 13.
        QVERIFY(carl->setValue(QVariant::fromValue(DateComponents(DateComponents::Undefined, 8, 13,
                                                                  Calendar::gregorian())),
                               kABBirthdayComponentsProperty));
        QVERIFY(book.save());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compares the whole file byte by byte, line ends and order included, so the birthday line
        // is the only one that may differ.
        QCOMPARE(file.readAll(), head + expected + tail);

        // What khard's user sees: the card and the list of birthdays say --08-13.
        int rc = -1;
        const QString shown =
            khard({QStringLiteral("show"), QStringLiteral("-u"), QString::fromLatin1(uid)}, {}, &rc);
        QCOMPARE(rc, 0);
        // khard prints --08-13 for the short form --0813 as well, so one pattern fits the three
        // rows. The multiline option lets ^ and $ match at the line's ends within the output.
        QVERIFY2(shown.contains(QRegularExpression(QStringLiteral("^\\s*Birthday: --08-13$"),
                                                   QRegularExpression::MultilineOption)),
                 qPrintable(shown));
        const QString birthdays = khard({QStringLiteral("birthdays"), QStringLiteral("Nohr")}, {}, &rc);
        QCOMPARE(rc, 0);
        QVERIFY2(birthdays.contains(QRegularExpression(QStringLiteral("^Carl Nohr\\s+--08-13\\s*$"),
                                                       QRegularExpression::MultilineOption)),
                 qPrintable(birthdays));
    }
};

// Needs no display, but still provides the application object whose event loop the signal waits
// rely on.
QTEST_GUILESS_MAIN(TestKhardPeer)
#include "tst_khardpeer.moc"
