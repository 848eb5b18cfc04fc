// khard as a real peer: cards it creates or edits in a vdir show up through the address book,
// and cards we wrote a flag into stay readable by it with all their fields.

#include "platform/addressbook/vcardaddressbook.h"
#include "platform/datecomponents.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The test method is one long sequence: khard creates a card, edits it, reads it after we saved
// flags into it, and edits it once more. Each step works on the card file the step before left in
// the temporary directory, so the steps cannot be reordered or run alone.
class TestKhardPeer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled by initTestCase(). When khard is not found, the skip there makes Qt Test pass over
    // the test functions too, so khard() does not run with an empty path.
    QString m_khard;

    // The same path goes into khard.conf and into our address book; the two must agree or neither
    // side sees the other's cards.
    QString vdir() const { return m_dir.filePath(QStringLiteral("contacts")); }

    // Runs khard on our own configuration only, never the user's.
    QString khard(const QStringList& arguments, const QByteArray& input = {},
                  int* exitCode = nullptr)
    {
        QProcess p;
        // Starts from the real environment so that PATH and the locale still reach khard, then
        // replaces the variables that lead to the user's own files.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        p.setProcessEnvironment(env);
        p.start(m_khard,
                QStringList{QStringLiteral("-c"), m_dir.filePath(QStringLiteral("khard.conf"))} +
                    arguments);
        p.write(input);
        // Gives khard an end of input, so a read to the end of standard input returns and does not
        // hang until the timeout.
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            qWarning("khard did not finish");
        if (exitCode)
            *exitCode = p.exitCode();
        // Standard error is left out, so warnings cannot get into the YAML that is fed back or
        // into the texts compared below.
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_khard = QStandardPaths::findExecutable(QStringLiteral("khard"));
        if (m_khard.isEmpty())
            QSKIP("khard is not installed");
        QDir().mkpath(vdir());
        QFile conf(m_dir.filePath(QStringLiteral("khard.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // The file is flushed when conf goes out of scope, before khard first runs. /bin/false as
        // editor fails at once, so no run can sit waiting for someone to type.
        conf.write("[addressbooks]\n[[test]]\npath = " + QFile::encodeName(vdir()) +
                   "/\n\n[general]\ndebug = no\ndefault_action = list\neditor = /bin/false\n"
                   "merge_editor = /bin/false\n\n[vcard]\npreferred_version = 3.0\n");
    }

    void khardAndWeShareTheCards()
    {
        // Opened while the directory is still empty, so the first card has to arrive through the
        // outside-change path.
        VCardAddressBook book({vdir()});
        book.setQuietPeriod(100);
        QSignalSpy changed(&book, &AddressBook::changedExternally);

        // Starts at a value the checks refuse, so an exit code that was not stored cannot pass as
        // success.
        int rc = -1;
        khard({QStringLiteral("new"), QStringLiteral("-a"), QStringLiteral("test")},
              "First name : Ada\nLast name : Byron\nNickname : Enchantress\nBirthday : 1815-12-10\n"
              "Anniversary : 1835-07-08\nEmail :\n    home : ada@example.org\nPhone :\n    cell : "
              "+44 20 7946 0000\n",
              &rc);
        QCOMPARE(rc, 0);
        // khard() blocks in waitForFinished(), which runs no event loop; a signal that depends on
        // this thread's events can arrive only during this wait.
        QVERIFY(changed.wait(10000));
        QCOMPARE(book.people().size(), 1);
        ABPersonPtr ada = book.people().first();
        const QString uid = ada->uniqueId();
        QCOMPARE(ada->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Ada"));
        QCOMPARE(
            ada->valueForProperty(kABBirthdayComponentsProperty).value<DateComponents>().toString(),
            QStringLiteral("1815-12-10"));
        // khard's anniversary must come out as the single entry among the other dates.
        ABMultiValue dates =
            ada->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
        QCOMPARE(dates.count(), 1);
        QCOMPARE(dates.valueAtIndex(0).value<DateComponents>().toString(),
                 QStringLiteral("1835-07-08"));

        // khard edits the card: we see the new date after its outside-change signal.
        changed.clear();
        QString yaml = khard({QStringLiteral("show"), QStringLiteral("--format"),
                              QStringLiteral("yaml"), QStringLiteral("-u"), uid});
        // MultilineOption lets the pattern match a line inside the text, and the dot stops at the
        // line end, so the other fields go back unchanged. The quotes keep YAML from reading the
        // value as a date.
        yaml.replace(QRegularExpression(QStringLiteral("^Birthday\\s*:.*$"),
                                        QRegularExpression::MultilineOption),
                     QStringLiteral("Birthday: '1815-12-11'"));
        QFile edit(m_dir.filePath(QStringLiteral("edit.yaml")));
        QVERIFY(edit.open(QIODevice::WriteOnly));
        edit.write(yaml.toUtf8());
        // QFile buffers what it writes; khard would find an incomplete file without this close.
        edit.close();
        khard({QStringLiteral("edit"), QStringLiteral("-u"), uid, QStringLiteral("-i"),
               edit.fileName()},
              "y\n", &rc);
        QCOMPARE(rc, 0);
        QVERIFY(changed.wait(10000));
        // Looked up again by its id, since the object fetched before the edit is not relied on to
        // follow it.
        ada = book.recordForUniqueId(uid);
        QCOMPARE(
            ada->valueForProperty(kABBirthdayComponentsProperty).value<DateComponents>().toString(),
            QStringLiteral("1815-12-11"));

        // Our flags go in; khard still reads the card with every field it had.
        const QString shownBefore = khard({QStringLiteral("show"), QStringLiteral("-u"), uid});
        // Guards the comparison further down: two empty outputs would also be equal.
        QVERIFY(shownBefore.contains(QStringLiteral("ada@example.org")));
        dates = ada->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
        // A stored 0 must stay distinct from a missing property, which would read as an invalid
        // QVariant.
        QVERIFY(ada->setValue(qint64(0), QStringLiteral("harbordyne.Quillmere.active")));
        QVERIFY(ada->setValue(QStringList{dates.identifierAtIndex(0)},
                              QStringLiteral("harbordyne.Quillmere.lockedOtherDates")));
        // Emptied before the save, so the count checked below covers our own write and nothing
        // earlier.
        changed.clear();
        QVERIFY(book.save());
        const QString shownAfter =
            khard({QStringLiteral("show"), QStringLiteral("-u"), uid}, {}, &rc);
        QCOMPARE(rc, 0);
        QCOMPARE(shownAfter, shownBefore);
        for (const char* field :
             {"Ada Byron", "Enchantress", "ada@example.org", "+44 20 7946 0000"})
            QVERIFY2(shownAfter.contains(QString::fromUtf8(field)), field);
        const QString birthdays = khard({QStringLiteral("birthdays")}, {}, &rc);
        QCOMPARE(rc, 0);
        QVERIFY(birthdays.contains(QStringLiteral("Ada Byron")));
        // Expected to time out, so the result is ignored. It gives a wrong report of our own save
        // as an outside change time to show up.
        changed.wait(500);
        QCOMPARE(changed.count(), 0);

        // khard edits the card we wrote to: our flags survive its rewrite.
        changed.clear();
        yaml = khard({QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("yaml"),
                      QStringLiteral("-u"), uid});
        yaml.replace(QRegularExpression(QStringLiteral("^Nickname\\s*:.*$"),
                                        QRegularExpression::MultilineOption),
                     QStringLiteral("Nickname: Countess"));
        QVERIFY(edit.open(QIODevice::WriteOnly | QIODevice::Truncate));
        edit.write(yaml.toUtf8());
        edit.close();
        khard({QStringLiteral("edit"), QStringLiteral("-u"), uid, QStringLiteral("-i"),
               edit.fileName()},
              "y\n", &rc);
        QCOMPARE(rc, 0);
        QVERIFY(changed.wait(10000));
        ada = book.recordForUniqueId(uid);
        QCOMPARE(ada->valueForProperty(kABNicknameProperty).toString(), QStringLiteral("Countess"));
        QCOMPARE(ada->valueForProperty(QStringLiteral("harbordyne.Quillmere.active")),
                 QVariant(qint64(0)));
        QCOMPARE(ada->valueForProperty(QStringLiteral("harbordyne.Quillmere.lockedOtherDates"))
                     .toStringList(),
                 QStringList{dates.identifierAtIndex(0)});
        // The locked list names the date by this identifier, so the flag keeps its meaning only if
        // the identifier survives khard's rewrite too.
        QCOMPARE(ada->valueForProperty(kABOtherDateComponentsProperty)
                     .value<ABMultiValue>()
                     .identifierAtIndex(0),
                 dates.identifierAtIndex(0));
    }
};

QTEST_GUILESS_MAIN(TestKhardPeer)
#include "tst_khardpeer.moc"
