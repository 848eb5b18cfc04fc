// The print of a first run in a home that has khard's book, a vdirsyncer collection and a
// Thunderbird profile, and no settings at all: people from all three, the flags the
// application keeps for Thunderbird's people honoured, and not a byte of the books changed.

#include "addressbook/sourceflagstore.h"
#include "thunderbird/thunderbirdaddressbook.h"
#include "thunderbirdbooks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the real program as a child process in a temporary home and compares what it prints.
// initTestCase() fills the home once with three books, and both tests share it, so their order
// counts: the first expects Dee to be missing, the second locks her and leaves the flag behind.
// hashOf() before and after shows that the Thunderbird book stays the same. The child gets this
// day as its --date, so the expected text does not depend on when the test runs.
const QDate Today(2024, 3, 14);

QByteArray card(const QByteArray& uid, const QByteArray& n, const QByteArray& bday)
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nN:" + n + "\r\nBDAY:" + bday +
           "\r\nEND:VCARD\r\n";
}

// A file that cannot be opened gives an empty array, which no real SHA-256 hash of 32 bytes can
// equal.
QByteArray hashOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

} // namespace

class TestPrintSources : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString path(const QString& relative) const { return QDir(m_home.path()).filePath(relative); }
    QString book() const { return path(QStringLiteral(".thunderbird/x1.default-release/abook.sqlite")); }

    void write(const QString& relative, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile f(path(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Returns standard output only after a clean end. A timeout, an exit code other than 0 or any
    // text on standard error gives a message instead, which fails the caller's comparison and
    // shows the reason there.
    QString run()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without the XDG variables the child falls back to folders below HOME such as .config and
        // .local/share, where the test puts its files. Without the display variables the print has
        // to manage with no window system.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME",
                              "XDG_DATA_HOME", "XDG_CACHE_HOME", "VDIRSYNCER_CONFIG"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QM_QUILLMERE_BINARY),
                {QStringLiteral("--print"), QStringLiteral("--with-kind"), QStringLiteral("--date"),
                 Today.toString(Qt::ISODate)});
        if (!p.waitForFinished(60000))
            return QStringLiteral("did not finish");
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (!err.isEmpty() || p.exitCode() != 0)
            return QStringLiteral("status %1: %2").arg(p.exitCode()).arg(err);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private Q_SLOTS:
    void initTestCase()
    {
        write(QStringLiteral(".contacts/family/ann.vcf"), card("ann", "Lee;Ann;;;", "1990-03-15"));
        write(QStringLiteral(".config/khard/khard.conf"),
              "[addressbooks]\n[[family]]\npath = ~/.contacts/family/\n");
        write(QStringLiteral(".local/share/vdirsyncer/contacts/work/bo.vcf"),
              card("bo", "Berg;Bo;;;", "1985-03-16"));
        write(QStringLiteral(".config/vdirsyncer/config"),
              "[storage contacts_local]\ntype = \"filesystem\"\n"
              "path = \"~/.local/share/vdirsyncer/contacts/\"\nfileext = \".vcf\"\n");
        // IsRelative=1 makes Path count from the folder of profiles.ini, so it has to match the
        // profile folder in book().
        write(QStringLiteral(".thunderbird/profiles.ini"),
              "[Profile0]\nName=default-release\nIsRelative=1\nPath=x1.default-release\nDefault=1\n");
        QDir().mkpath(QFileInfo(book()).absolutePath());
        ThunderbirdBooks::Book thunderbird(book(), ThunderbirdBooks::Layout::Current);
        thunderbird.addVCardCard(QStringLiteral("cy"),
                                 ThunderbirdBooks::vcard(QStringLiteral("cy"), QStringLiteral("Cy"),
                                                         QStringLiteral("Cole"), {"BDAY:19700317"}));
        // Dee has no vCard, only separate properties. Her 1 September is too far off for the first
        // test's print, which therefore leaves her out.
        thunderbird.addCard(QStringLiteral("dee"), {{QStringLiteral("DisplayName"), QStringLiteral("Dee Dunn")},
                                                    {QStringLiteral("BirthYear"), QStringLiteral("1960")},
                                                    {QStringLiteral("BirthMonth"), QStringLiteral("9")},
                                                    {QStringLiteral("BirthDay"), QStringLiteral("1")}});
    }

    void aFirstRunPrintsThePeopleOfEveryBookFound()
    {
        const QByteArray before = hashOf(book());
        QCOMPARE(run(), QStringLiteral("standard\tAnn Lee\ttomorrow\n"
                                       "standard\tBo Berg\tin 2 days\n"
                                       "standard\tCy Cole\tin 3 days\n"));
        QCOMPARE(hashOf(book()), before);
        QVERIFY(!QFile::exists(path(QStringLiteral(".config/Quillmere/Quillmere.conf"))));
    }

    // Locked as the window locks: the flag lands in our own file, never in the book, and the
    // print of the next run announces the locked person from afar.
    void aLockedThunderbirdPersonIsAnnounced()
    {
        const QByteArray before = hashOf(book());
        {
            // This must be the path the child works out for itself from HOME. Both objects end
            // with this block, before run() starts the child that reads the flag.
            SourceFlagStore flags(path(QStringLiteral(".local/share/Quillmere/read-only-sources.flags")));
            ThunderbirdAddressBook thunderbird(QStringLiteral("thunderbird:") + book(), flags);
            const ABPersonPtr dee = thunderbird.recordForUniqueId(QStringLiteral("dee"));
            QVERIFY(dee);
            QVERIFY(dee->setValue(qint64(1), QStringLiteral("harbordyne.Quillmere.locked")));
            QVERIFY(thunderbird.save());
        }
        QCOMPARE(hashOf(book()), before);
        // From 14 March it is 17 days to the end of the month, then 30 + 31 + 30 + 31 + 31 = 153
        // to the end of August, and 1 more: 171. Only the end of the text is compared, as the
        // three nearer people come first.
        QVERIFY(run().endsWith(QStringLiteral("locked\tDee Dunn\tin 171 days\n")));
        QCOMPARE(hashOf(book()), before);
    }
};

QTEST_GUILESS_MAIN(TestPrintSources)
#include "tst_printsources.moc"
