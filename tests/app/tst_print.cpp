// The headless print: the same rows as the announcement model, one line each, from the real
// program without any display; errors on standard error; nothing written anywhere.

#include "announce/announceselection.h"
#include "announce/announcetablemodel.h"
#include "app/printcommand.h"
#include "model/birthday.h"
#include "platform/addressbook/vcardaddressbook.h"
#include "platform/clock.h"
#include "platform/localization.h"
#include "platform/settingsstore.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "store/addressbookeventsource.h"
#include "store/birthdaylistlocation.h"
#include "store/qmevents.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

const QDate Today(2024, 3, 14);

// A tiny PNG, so that the picture column has something it must not print.
const QByteArray Png = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlE"
                                              "QVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

// Everything under a folder: relative path -> size, modification time and content hash.
QMap<QString, QString> snapshot(const QString& root)
{
    QMap<QString, QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(
            QDir(root).relativeFilePath(path),
            QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch()) + u' ' +
                QString::fromLatin1(
                    QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()));
    }
    return files;
}

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

    QString config() const { return m_root->filePath(QStringLiteral("config")); }
    QString data() const { return m_root->filePath(QStringLiteral("data")); }
    QString settingsPath() const { return config() + QStringLiteral("/Quillmere/Quillmere.conf"); }
    QString listPath() const { return data() + QStringLiteral("/Quillmere/Quillmere.birthdays"); }
    QString vdir() const { return data() + QStringLiteral("/contacts"); }

    // The program as a user runs it: over ssh or from cron, no display of any kind.
    Run runProgram(const QStringList& arguments)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "NO_COLOR"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        env.insert(QStringLiteral("XDG_DATA_HOME"), data());
        env.insert(QStringLiteral("HOME"), m_root->path());
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QM_QUILLMERE_BINARY), arguments);
        if (!p.waitForFinished(60000))
            return {};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // The same rows computed here, through the announcement model, on the same files.
    QStringList modelLines(bool withKind)
    {
        auto previousSettings =
            SettingsStore::installStandard(std::make_unique<SettingsStore>(settingsPath()));
        Defaults::registerDefaults();
        auto previousBook = AddressBook::installSharedAddressBook(
            std::make_unique<VCardAddressBook>(QStringList{vdir()}));
        auto previousSource = AddressBookEventSource::installShared(nullptr);
        QStringList lines;
        {
            QMEvents store;
            if (!store.openFilename(listPath(), false))
                return {QStringLiteral("list file not read")};
            AnnounceTableModel model;
            model.makeColumns(AnnounceSelection::birthdaysToAnnounce(
                store, QMEvent::currentDateComponents(),
                SettingsStore::standard().dateForKey(Keys::LastLaunch)));
            lines = PrintCommand::lines(model, withKind);
        }
        AddressBookEventSource::installShared(std::move(previousSource));
        AddressBook::installSharedAddressBook(std::move(previousBook));
        SettingsStore::installStandard(std::move(previousSettings));
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        Localization::install(QLocale(QStringLiteral("en_US")));
        Clock::setFixedNow(QDateTime(Today, QTime(10, 0), Clock::localTimeZone()));
    }

    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QDir().mkpath(vdir());
        QDir().mkpath(QFileInfo(settingsPath()).path());
        QDir().mkpath(QFileInfo(listPath()).path());
        {
            SettingsStore settings(settingsPath());
            settings.setDate(QDateTime(Today.addDays(-3), QTime(20, 0), Clock::localTimeZone()),
                             Keys::LastLaunch);
            settings.setObject(QStringList{"%n", "%N", "<QMSpecialColumn:AddressBookImage>", "%Y"},
                               Keys::AnnounceColumns);
            QVERIFY(settings.synchronize());
        }
        auto previous = SettingsStore::installStandard(
            std::make_unique<SettingsStore>(m_root->filePath("scratch.conf")));
        QMEvents list(false);
        list.addBirthdays({
            Birthday::birthdayWithName("Bob", DateComponents(1970, 3, 12), true, false),
            Birthday::birthdayWithName("Tab\tName", DateComponents(1980, 3, 15), true, false),
            Birthday::birthdayWithName(
                "Line\nBreak", DateComponents(DateComponents::Undefined, 3, 20), true, false),
            Birthday::birthdayWithName("Locked", DateComponents(1990, 8, 1), true, true),
            Birthday::birthdayWithName("Esc\x1b]0;owned\x07"
                                       "ape",
                                       DateComponents(1985, 3, 16), true, false),
            Birthday::birthdayWithName("Quiet", DateComponents(1985, 3, 16), false, false),
        });
        QVERIFY(list.saveFilename(listPath()));
        SettingsStore::installStandard(std::move(previous));
        QFile card(vdir() + QStringLiteral("/ann.vcf"));
        QVERIFY(card.open(QIODevice::WriteOnly));
        card.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ann\r\nN:Lee;Ann;;;\r\nBDAY:1990-03-14\r\n"
                   "item1.X-ABDATE:2010-03-17\r\nitem1.X-ABLabel:_$!<Anniversary>!$_\r\n"
                   "PHOTO;ENCODING=b;TYPE=PNG:" +
                   Png.toBase64() + "\r\nEND:VCARD\r\n");
    }

    void printsTheModelsRowsAndWritesNothing()
    {
        const QMap<QString, QString> before = snapshot(m_root->path());
        const Run run =
            runProgram({"--print", "--with-kind", "--date", Today.toString(Qt::ISODate)});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        const QStringList printed = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(printed, modelLines(true));
        QCOMPARE(printed, (QStringList{
                              "missed\tBob\t2 days ago\t\t1970",
                              "today\tAnn Lee\ttoday\t\t1990",
                              "standard\tTab Name\ttomorrow\t\t1980",
                              "standard\tEsc ]0;owned ape\tin 2 days\t\t1985",
                              "standard\tAnn Lee (Anniversary)\tin 3 days\t\t2010",
                              "standard\tLine Break\tin 6 days\t\t ",
                              "locked\tLocked\tin 140 days\t\t1990",
                          }));
        QVERIFY(!run.out.contains(QChar(0x1b))); // piped: no colours
        // Not LastLaunch, not the list file, not the address book: nothing at all.
        QCOMPARE(snapshot(m_root->path()), before);

        const Run plain = runProgram({"--print", "--date", Today.toString(Qt::ISODate)});
        QCOMPARE(plain.status, 0);
        QCOMPARE(plain.out.split(u'\n', Qt::SkipEmptyParts), modelLines(false));
        QCOMPARE(plain.out.split(u'\n').first(), QStringLiteral("Bob\t2 days ago\t\t1970"));
    }

    void unreadableSourcesAreReportedAndTheRestPrinted()
    {
        QFile list(listPath());
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write("bplist00 this is not a birthday list");
        list.close();
        QFile junk(vdir() + QStringLiteral("/junk.vcf"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray("\x00\x01\x02 no card", 12));
        junk.close();
        const QMap<QString, QString> before = snapshot(m_root->path());

        const Run run = runProgram({"--print", "--date", Today.toString(Qt::ISODate)});
        QCOMPARE(run.status, 1);
        const QStringList errors = run.err.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors.at(0).startsWith("quillmere: cannot read the birthday list '" + listPath() +
                                         "': "),
                 qPrintable(run.err));
        QVERIFY(errors.at(0).size() >
                QString("quillmere: cannot read the birthday list '" + listPath() + "': ").size());
        QVERIFY2(errors.at(1).startsWith("quillmere: cannot read the address book: '" + vdir() +
                                         "/junk.vcf'"),
                 qPrintable(run.err));
        QCOMPARE(
            run.out.split(u'\n', Qt::SkipEmptyParts),
            (QStringList{"Ann Lee\ttoday\t\t1990", "Ann Lee (Anniversary)\tin 3 days\t\t2010"}));
        QCOMPARE(snapshot(m_root->path()), before);
    }

    void emptySelectionAndFirstRun()
    {
        // No settings file, no list file, no cards: the first run ever.
        QFile::remove(settingsPath());
        QFile::remove(listPath());
        QFile::remove(vdir() + QStringLiteral("/ann.vcf"));
        const Run run = runProgram({"--print", "--with-kind"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QStringLiteral("today\tno birthdays pending\n"));
        QVERIFY(!QFile::exists(settingsPath()));
    }

    void badOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown option") << QStringList{"--print", "--bogus"};
        QTest::newRow("not a date") << QStringList{"--print", "--date", "2024-02-30"};
        QTest::newRow("kind without print") << QStringList{"--with-kind"};
        QTest::newRow("files with print") << QStringList{"--print", "some.birthdays"};
    }

    void badOptions()
    {
        QFETCH(QStringList, arguments);
        const Run run = runProgram(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.contains(QStringLiteral("Usage:")));
    }

    void coloursFollowTheStyles()
    {
        auto previousSettings =
            SettingsStore::installStandard(std::make_unique<SettingsStore>(settingsPath()));
        Defaults::registerDefaults();
        auto previousBook = AddressBook::installSharedAddressBook(
            std::make_unique<VCardAddressBook>(QStringList{vdir()}));
        auto previousSource = AddressBookEventSource::installShared(nullptr);
        SettingsStore::standard().setObject(
            BirthdayListLocation::bookmarkDataForPath(listPath(), nullptr).value(),
            Keys::BirthdayListAlias);
        char* buffer = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        std::FILE* err = std::tmpfile();
        QCOMPARE(PrintCommand::run({false, true}, out, err), 0);
        std::fclose(out);
        std::fclose(err);
        const QStringList lines =
            QString::fromUtf8(buffer, qsizetype(size)).split(u'\n', Qt::SkipEmptyParts);
        std::free(buffer);
        AddressBookEventSource::installShared(std::move(previousSource));
        AddressBook::installSharedAddressBook(std::move(previousBook));
        SettingsStore::installStandard(std::move(previousSettings));

        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.at(0),
                 QStringLiteral("\x1b[38;2;255;0;0mBob\t2 days ago\t\t1970\x1b[0m")); // missed: red
        QCOMPARE(lines.at(1),
                 QStringLiteral("\x1b[1mAnn Lee\ttoday\t\t1990\x1b[0m"));    // today: bold
        QCOMPARE(lines.at(2), QStringLiteral("Tab Name\ttomorrow\t\t1980")); // standard: black
        QCOMPARE(
            lines.at(6),
            QStringLiteral("\x1b[38;2;0;0;255mLocked\tin 140 days\t\t1990\x1b[0m")); // locked: blue
    }
};

QTEST_GUILESS_MAIN(TestPrint)
#include "tst_print.moc"
