/*
 * Runs the vCard address book over real card files and checks which people it finds and in what
 * order, what it refuses, and what a save leaves on disk. Each test fills its own VdirFixture,
 * opens a book on it and works on the people the book hands out. A change to a person stays in
 * memory until the book is saved, so file contents are compared both before and after save.
 * LogCapture and QSignalSpy are created or cleared just before the step whose reports are counted.
 * HOME belongs to the whole process, and the test that changes it puts it back itself.
 */
#include "addressbook/vcardaddressbook.h"
#include "platform/datecomponents.h"
#include "settings/settingskeys.h"
#include "testenvironment.h"
#include "vdirfixture.h"

#include <QSignalSpy>
#include <QTest>
#include <unistd.h>

namespace {

const QString Active = QStringLiteral("harbordyne.Quillmere.active");
const QString InactiveDates = QStringLiteral("harbordyne.Quillmere.inactiveOtherDates");

// Keeps the book's own order, so comparing the result checks the order of people as well as who is
// there.
QStringList uids(const AddressBook& book)
{
    QStringList out;
    for (const ABPersonPtr& p : book.people())
        out.append(p->uniqueId());
    return out;
}

QStringList lastNames(const AddressBook& book)
{
    QStringList out;
    for (const ABPersonPtr& p : book.people())
        out.append(p->valueForProperty(kABLastNameProperty).toString());
    return out;
}

// Takes DateComponents::Undefined as the year for a date without one. Impossible dates such as
// 2001-02-29 are passed on as they are, since a test needs them to see setValue refuse them.
DateComponents day(qint64 y, qint64 m, qint64 d)
{
    return DateComponents(y, m, d, Calendar::gregorian());
}

} // namespace

class TestVCardAddressBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Folders of cards, folders of collections (nested too) and single files, in a stable
    // order; what vdir tools leave beside the cards is left alone, a missing location is
    // skipped quietly.
    void locationsAndVdirRules()
    {
        VdirFixture dir;
        dir.write("root/b.vcf", VdirFixture::card("b", "B;;;;"));
        // The ending counts in capitals too, and .vcard is taken like .vcf. The next four files
        // hold valid cards, so only their names or their hidden folder can keep them out.
        dir.write("root/a.VCF", VdirFixture::card("a", "A;;;;"));
        dir.write("root/c.vcard", VdirFixture::card("c", "C;;;;"));
        dir.write("root/d.vcf.tmp", VdirFixture::card("d", "D;;;;"));
        dir.write("root/color", VdirFixture::card("e", "E;;;;"));
        dir.write("root/.hidden.vcf", VdirFixture::card("f", "F;;;;"));
        dir.write("root/.cache/g.vcf", VdirFixture::card("g", "G;;;;"));
        dir.write("root/work/h.vcf", VdirFixture::card("h", "H;;;;"));
        dir.write("root/friends/i.vcf", VdirFixture::card("i", "I;;;;"));
        dir.write("root/friends/deeper/j.vcf", VdirFixture::card("j", "J;;;;"));
        dir.write("home/export.vcf",
                  VdirFixture::card("k", "K;;;;") + VdirFixture::card("l", "L;;;;"));
        // The relative target is resolved from the link's own folder, so this leads to root/b.vcf.
        // B must still appear once, not twice.
        QVERIFY(::symlink("b.vcf", QFile::encodeName(dir.path("root/z-link-to-b.vcf")).constData()) == 0);
        const QByteArray home = qgetenv("HOME");
        // Makes "~/export.vcf" lead into the fixture. The book resolves it while it is
        // constructed, so HOME can be put back right afterwards.
        qputenv("HOME", QFile::encodeName(dir.path("home")));
        LogCapture log;
        VCardAddressBook book({dir.path("root"), QStringLiteral("~/export.vcf"),
                               dir.path("missing"), dir.path("root/work")});
        qputenv("HOME", home);
        QCOMPARE(lastNames(book), (QStringList{"A", "B", "C", "I", "J", "H", "K", "L"}));
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join(u'\n')));
        QCOMPARE(book.fileForPerson(QStringLiteral("k")), dir.path("home/export.vcf"));
        QCOMPARE(book.recordForUniqueId(QStringLiteral("h"))
                     ->valueForProperty(kABLastNameProperty)
                     .toString(),
                 QStringLiteral("H"));
        QVERIFY(!book.recordForUniqueId(QStringLiteral("g")));
        // Each location with the people it gave: a folder read already counts where first read.
        QCOMPARE(book.peopleByLocation(),
                 (QList<std::pair<QString, int>>{{dir.path("root"), 6},
                                                 {QStringLiteral("~/export.vcf"), 2},
                                                 {dir.path("missing"), 0},
                                                 {dir.path("root/work"), 0}}));
    }

    // People are matched by UID; a card without one, or with one an earlier card has, gets an
    // identifier from its file and position, written to the card only when it is saved.
    void uniqueIdentifiers()
    {
        VdirFixture dir;
        dir.write("a.vcf", VdirFixture::card("same", "First;;;;"));
        dir.write("b.vcf",
                  VdirFixture::card("same", "Second;;;;") + VdirFixture::card("", "Third;;;;"));
        // Kept to show that deriving identifiers while reading does not write them into the file.
        const QByteArray before = dir.read("b.vcf");
        QString derived;
        {
            VCardAddressBook book({dir.path()});
            const QStringList ids = uids(book);
            QCOMPARE(ids.size(), 3);
            QCOMPARE(ids.at(0), QStringLiteral("same"));
            QVERIFY(ids.at(1) != u"same" && ids.at(2) != ids.at(1) && !ids.at(2).isEmpty());
            // A second book on the same files derives the same identifier, so it can be relied on
            // between sessions even while the card has no UID.
            QCOMPARE(VCardAddressBook({dir.path()}).people().at(2)->uniqueId(), ids.at(2));
            QCOMPARE(dir.read("b.vcf"), before);
            derived = ids.at(2);
            const ABPersonPtr third = book.recordForUniqueId(derived);
            QVERIFY(third->setValue(qint64(0), Active));
            QVERIFY(book.save());
            // The UID written is the derived identifier itself, so the person keeps both the
            // identifier and the object after the save.
            QCOMPARE(book.recordForUniqueId(derived), third);
        }
        // The new lines go in just before END:VCARD, the flag first and then the UID; the lines
        // already in the card stay in front of them.
        QVERIFY(dir.read("b.vcf").endsWith(
            QByteArray("N:Third;;;;\r\nX-QUILLMERE-ACTIVE:0\r\nUID:" + derived.toLatin1() +
                       "\r\nEND:VCARD\r\n")));
        VCardAddressBook again({dir.path()});
        QCOMPARE(again.recordForUniqueId(derived)->valueForProperty(Active), QVariant(qint64(0)));
    }

    // A flag adds its one line; the file is replaced atomically with its name and mode.
    void savingChangesOnlyTheFlagLine()
    {
        VdirFixture dir;
        const QByteArray original = VdirFixture::card(
            "ada", "Byron;Ada;;;", {"BDAY:1815-12-10", "X-ANNIVERSARY:1835-07-08"});
        // Mode 0600 is set on purpose, so that a replacement file created with ordinary default
        // permissions would be noticed.
        const QString path = dir.write("ada.vcf", original, 0600);
        // A file replaced by renaming a new one over it gets another inode, while one rewritten in
        // place keeps its own. The comparison after the save tells the two apart.
        const auto inodeBefore = VdirFixture::statOf(path).st_ino;
        VCardAddressBook book({dir.path()});
        const ABPersonPtr ada = book.recordForUniqueId(QStringLiteral("ada"));
        QVERIFY(ada);
        QVERIFY(!book.hasUnsavedChanges());
        QVERIFY(ada->setValue(qint64(0), Active));
        QVERIFY(book.hasUnsavedChanges());
        QCOMPARE(dir.read("ada.vcf"), original);
        QVERIFY(book.save());
        QVERIFY(!book.hasUnsavedChanges());
        QByteArray expected = original;
        expected.insert(expected.indexOf("END:VCARD"), "X-QUILLMERE-ACTIVE:0\r\n");
        QCOMPARE(dir.read("ada.vcf"), expected);
        const struct stat after = VdirFixture::statOf(path);
        QCOMPARE(after.st_mode & 07777, mode_t(0600));
        QVERIFY(after.st_ino != inodeBefore);

        // A list flag for the other date writes its PROP-ID with it; a date change keeps it.
        const ABMultiValue dates =
            ada->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
        // The card has no PROP-ID yet, so this identifier was assigned by the book. The flag list
        // names dates by identifier, which is why saving the list must also write the identifier
        // on the date's line; otherwise the list would point at nothing after a restart.
        const QString id = dates.identifierAtIndex(0);
        QVERIFY(ada->setValue(QStringList{id}, InactiveDates));
        ABMultiValue changed = dates;
        // Only the value at index 0 is replaced, so the entry keeps its identifier and the flag
        // list still applies to the date.
        changed.replaceValueAtIndex(0, QVariant::fromValue(day(1835, 7, 9)));
        QVERIFY(ada->setValue(QVariant::fromValue(changed), kABOtherDateComponentsProperty));
        QVERIFY(ada->setValue(QVariant::fromValue(day(DateComponents::Undefined, 12, 10)),
                              kABBirthdayComponentsProperty));
        QVERIFY(book.save());
        // Changed lines keep their places: the birthday without a year becomes --12-10 and the
        // anniversary takes the new day together with its PROP-ID. The flag lines stand at the
        // end, in the order they were first saved.
        QCOMPARE(dir.read("ada.vcf"),
                 VdirFixture::card("ada", "Byron;Ada;;;",
                                   {"BDAY:--12-10",
                                    "X-ANNIVERSARY;PROP-ID=" + id.toLatin1() + ":1835-07-09",
                                    "X-QUILLMERE-ACTIVE:0",
                                    "X-QUILLMERE-INACTIVE-DATES:" + id.toLatin1()}));
        VCardAddressBook again({dir.path()});
        const ABPersonPtr reread = again.recordForUniqueId(QStringLiteral("ada"));
        // What a fresh read of the file gives must equal what the person held in memory,
        // identifiers included.
        QCOMPARE(reread->values(), ada->values());

        // Removing the list takes its line out again.
        QVERIFY(ada->removeValueForProperty(InactiveDates));
        QVERIFY(book.save());
        QVERIFY(!dir.read("ada.vcf").contains("X-QUILLMERE-INACTIVE-DATES"));
    }

    // What the vCard book cannot hold is refused at once, and nothing is written.
    void refusedChanges()
    {
        VdirFixture dir;
        dir.write("a.vcf", VdirFixture::card("a", "A;;;;", {"EMAIL:a@x", "X-ABDATE:2000-01-01"}));
        VCardAddressBook book({dir.path()});
        const ABPersonPtr a = book.recordForUniqueId(QStringLiteral("a"));
        LogCapture log;
        // Each line has its own ground for refusal: a name cannot be changed here, the flag needs
        // an integer, the year 12000 does not fit four digits, and 2001 has no 29 February.
        QVERIFY(!a->setValue(QStringLiteral("B"), kABLastNameProperty));
        QVERIFY(!a->setValue(QStringLiteral("1"), Active));
        QVERIFY(!a->setValue(QVariant::fromValue(day(12000, 1, 1)), kABBirthdayComponentsProperty));
        QVERIFY(!a->setValue(QVariant::fromValue(day(2001, 2, 29)), kABBirthdayComponentsProperty));
        ABMultiValue more =
            a->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
        // Existing dates may be replaced, as the saving test does, but a list with one entry more
        // than the card has is refused.
        more.append(QVariant::fromValue(day(2001, 1, 1)), kABOtherLabel, QStringLiteral("new"));
        QVERIFY(!a->setValue(QVariant::fromValue(more), kABOtherDateComponentsProperty));
        QVERIFY(!a->removeValueForProperty(kABEmailProperty));
        // Six refused calls, six log lines: one report for each refusal.
        QCOMPARE(log.lines().size(), 6);
        QVERIFY(!book.hasUnsavedChanges());
        QCOMPARE(book.typeOfProperty(Active), kABIntegerProperty);
        QCOMPARE(book.typeOfProperty(InactiveDates), kABArrayProperty);
        // A property the book does not know has the error type, and trying to add it gives 0, so
        // the set of properties cannot be extended.
        QCOMPARE(book.typeOfProperty(QStringLiteral("com.example.other")), kABErrorInProperty);
        QCOMPARE(
            book.addPropertiesAndTypes({{QStringLiteral("com.example.other"), kABStringProperty}}),
            0);
    }

    // Two ways to make a save impossible. The folder counts as much as the file, because replacing
    // a file by a rename needs write permission on its folder even when the file itself is
    // writable.
    void readOnlyFilesAndFolders_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::newRow("read-only file") << 0444 << 0755;
        QTest::newRow("read-only folder") << 0644 << 0555;
    }

    void readOnlyFilesAndFolders()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        VdirFixture dir;
        const QByteArray original = VdirFixture::card("a", "A;;;;", {"BDAY:2000-01-01"});
        const QString path = dir.write("book/a.vcf", original, fileMode);
        // Opened while the folder can still be written. In the folder row its mode changes only
        // afterwards, so the refusal cannot come from what was found at opening.
        VCardAddressBook book({dir.path("book")});
        ::chmod(QFile::encodeName(dir.path("book")).constData(), mode_t(folderMode));
        const ABPersonPtr a = book.recordForUniqueId(QStringLiteral("a"));
        LogCapture log;
        QSignalSpy problems(&book, &AddressBook::problemsChanged);
        QVERIFY(!a->setValue(qint64(1), Active));
        QVERIFY(log.contains(QStringLiteral("read-only")));
        // The refusal is reported, not only logged.
        QCOMPARE(problems.count(), 1);
        QCOMPARE(book.writeProblems().size(), 1);
        QVERIFY2(book.writeProblems().first().startsWith("'" + path + "': ") &&
                     book.writeProblems().first().contains(QStringLiteral("read-only")),
                 qPrintable(book.writeProblems().join(u'\n')));
        // The refused value was not kept, neither as a pending change nor in the person, so save
        // has nothing to do and succeeds.
        QVERIFY(book.save());
        QCOMPARE(dir.read("book/a.vcf"), original);
        QVERIFY(!a->values().contains(Active));
        ::chmod(QFile::encodeName(dir.path("book")).constData(), 0755);
        ::chmod(QFile::encodeName(path).constData(), 0644);
        // Clears the problem once the file can be written again. The person fetched before the
        // reload stays in use below.
        book.reload({path}, false); // as the watcher does on the change of the mode
        QVERIFY(book.writeProblems().isEmpty());

        // Made read-only between the change and the save: save fails, says why, and keeps
        // the change pending, shown by the person, until a later save writes it.
        QVERIFY(a->setValue(qint64(0), Active));
        ::chmod(QFile::encodeName(dir.path("book")).constData(), mode_t(folderMode));
        ::chmod(QFile::encodeName(path).constData(), mode_t(fileMode));
        // Log and spy are emptied so that the counts below begin with the failing save.
        log.clear();
        problems.clear();
        QVERIFY(!book.save());
        QVERIFY(log.contains(QStringLiteral("not written")));
        QCOMPARE(dir.read("book/a.vcf"), original);
        QCOMPARE(problems.count(), 1);
        QCOMPARE(book.writeProblems().size(), 1);
        QVERIFY(book.hasUnsavedChanges());
        QCOMPARE(book.recordForUniqueId(QStringLiteral("a"))->valueForProperty(Active), QVariant(qint64(0)));
        ::chmod(QFile::encodeName(dir.path("book")).constData(), 0755);
        ::chmod(QFile::encodeName(path).constData(), 0644);
        QVERIFY(book.save());
        QVERIFY(dir.read("book/a.vcf").contains("X-QUILLMERE-ACTIVE:0"));
        QVERIFY(book.writeProblems().isEmpty());
        // Two signals since the spy was cleared: one when the failed save added the problem, one
        // when the successful save removed it.
        QCOMPARE(problems.count(), 2);
        QVERIFY(!book.hasUnsavedChanges());
    }

    // Bad input is logged and skipped; whatever could be read stays read-only; nothing is
    // written and nothing hangs.
    void aLargeFolderIsReadAtOnceInTheSameOrder()
    {
        // Enough files that the reading is shared out; the result must not depend on that.
        VdirFixture dir;
        QStringList expected;
        for (int i = 0; i < 600; ++i) {
            // Padded to four digits so that the order of names is the order of numbers: without it
            // card-10 would sort before card-2.
            const QByteArray n = QByteArray::number(i).rightJustified(4, '0');
            // Spreads the birthdays while keeping each a valid date: for i = 7 the year is 1957
            // and the day 08.
            QByteArrayList more = {"BDAY:19" + QByteArray::number(50 + i % 50) + "-01-0" + QByteArray::number(1 + i % 9)};
            if (i % 7 == 0)
                more << "item1.X-ABDATE:2001-02-03" << "item1.X-ABLabel:_$!<Anniversary>!$_";
            dir.write(QString::fromLatin1("card-" + n + ".vcf"), VdirFixture::card("uid-" + n, "Last" + n + ";First;;;", more));
            expected << QStringLiteral("uid-") + QString::fromLatin1(n);
        }
        // The length is passed explicitly because the first byte is zero, which would end an
        // ordinary C string.
        dir.write("broken.vcf", QByteArray("\x00\x01 not a card", 14));
        VCardAddressBook book({dir.path()});
        QCOMPARE(uids(book), expected);
        QCOMPARE(book.readProblems().size(), 1);
        // Number 7 is a multiple of 7, so its card also carries the labelled date and shows that
        // grouped lines arrive with the right person.
        const ABPersonPtr p = book.recordForUniqueId(QStringLiteral("uid-0007"));
        QCOMPARE(p->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("Last0007"));
        QCOMPARE(p->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>().count(), 1);
    }

    void badInput()
    {
        VdirFixture dir;
        dir.write("junk.vcf", QByteArray("\x00\x01\x02\xff\xfe\x89PNG\r\n\x1a\n", 12) +
                                  QByteArray(4096, '\x07'));
        // Ends in the middle of the birthday, with no END:VCARD. The name before the break is
        // still read, the incomplete date is left out, and the file is not written.
        dir.write("truncated.vcf",
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:cut\r\nN:Cut;Off;;;\r\nBDAY:1990-0");
        QByteArray huge = VdirFixture::card("huge", "Huge;;;;", {"BDAY:1990-01-01"});
        // Adds a note of 50 MiB. The person is read, but without the note among the values, and
        // the file counts as read-only.
        huge.insert(huge.indexOf("END:VCARD"),
                    "NOTE:" + QByteArray(50 * 1024 * 1024, 'n') + "\r\n");
        dir.write("huge.vcf", huge);
        // The byte 0xfc is ü in Latin-1 but is not valid UTF-8. The person is still listed, and
        // the file is read-only.
        dir.write("latin1.vcf",
                  VdirFixture::card("latin", "M\xfcller;J\xfcrgen;;;", {"BDAY:1970-09-21"}));
        dir.write("good.vcf", VdirFixture::card("good", "Good;;;;", {"BDAY:1980-01-01"}));
        // Opening a pipe for reading normally blocks until something writes to it, so the book
        // must notice that this is no regular file instead of waiting on it.
        QVERIFY(::mkfifo(QFile::encodeName(dir.path("pipe.vcf")).constData(), 0644) == 0);
        QVERIFY(::symlink("/nonexistent/vanished.vcf",
                          QFile::encodeName(dir.path("vanished.vcf")).constData()) == 0);
        // A folder with a card file's name is taken as a folder: being empty it gives no people,
        // and it is not among the problems counted below.
        QDir().mkpath(dir.path("folder.vcf"));
        QMap<QString, QByteArray> before;
        // QDir::Files leaves out the pipe and the dangling link, so the loop neither waits on the
        // one nor tries to read the other.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            before.insert(name, dir.read(name));

        LogCapture log;
        VCardAddressBook book({dir.path()});
        // In order of file name: good, huge, latin1 and truncated, whose card has the UID "cut".
        QCOMPARE(uids(book), (QStringList{"good", "huge", "latin", "cut"}));
        for (const char* expected :
             {"junk.vcf' holds no vCard", "huge.vcf' is read-only", "latin1.vcf' is read-only",
              "truncated.vcf' is read-only", "pipe.vcf' is not a regular file",
              "vanished.vcf' could not be opened"})
            QVERIFY2(log.contains(QString::fromLatin1(expected)), expected);
        // The sources that could not be read at all, for whoever reports them to the user.
        const QStringList problems = book.readProblems();
        // Only sources that gave no people at all count here. The three read-only files gave
        // people, so they appear in the log but not in this list.
        QCOMPARE(problems.size(), 3);
        QVERIFY(problems.at(0).endsWith(QStringLiteral("junk.vcf': holds no vCard")));
        QVERIFY(problems.at(1).contains(QStringLiteral("pipe.vcf': is not a regular file")));
        QVERIFY(problems.at(2).contains(QStringLiteral("vanished.vcf': could not be opened")));
        QCOMPARE(book.recordForUniqueId(QStringLiteral("cut"))
                     ->valueForProperty(kABLastNameProperty)
                     .toString(),
                 QStringLiteral("Cut"));
        QVERIFY(!book.recordForUniqueId(QStringLiteral("cut"))
                     ->values()
                     .contains(kABBirthdayComponentsProperty));
        QVERIFY(!book.recordForUniqueId(QStringLiteral("huge"))
                     ->values()
                     .contains(QStringLiteral("Note")));
        // Tries to flag everyone; only the person from the intact file accepts it.
        for (const ABPersonPtr& p : book.people())
            QCOMPARE(p->setValue(qint64(0), Active), p->uniqueId() == u"good");
        // Succeeds because the refused changes left nothing pending; the one change written is in
        // good.vcf. The other files must match the bytes taken before the book was opened.
        QVERIFY(book.save());
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (it.key() != u"good.vcf")
                QVERIFY2(dir.read(it.key()) == it.value(), qPrintable(it.key()));
        // A source that is gone is no longer a problem.
        QFile::remove(dir.path("junk.vcf"));
        book.reload();
        QCOMPARE(book.readProblems().size(), 2);
    }

    void picturesAreReadWhenAskedFor()
    {
        const QByteArray png =
            QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8A"
                                   "AAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
        VdirFixture dir;
        // The encoded picture is split below after 75 characters, and the next line begins with a
        // space, as vCard folds long lines. The book has to join the parts before decoding.
        const QByteArray photo = "PHOTO;ENCODING=b;TYPE=PNG:" + png.toBase64();
        dir.write("p.vcf",
                  VdirFixture::card("other", "O;;;;") +
                      VdirFixture::card("p", "P;;;;",
                                        {photo.first(75), " " + photo.sliced(75), "TEL:1"}));
        VCardAddressBook book({dir.path()});
        const ABPersonPtr p = book.recordForUniqueId(QStringLiteral("p"));
        QCOMPARE(p->imageData(), png);
        // The card without a picture gives empty data, not the picture of its neighbour in the
        // same file.
        QCOMPARE(book.recordForUniqueId(QStringLiteral("other"))->imageData(), QByteArray());
        // Changed on disk and not read again yet: the picture comes from what is there now.
        book.setQuietPeriod(60000);
        // The card now comes first in the file, has a note before the picture and is no longer
        // folded. A position remembered from the first read would miss the picture, so it has to
        // be found anew.
        dir.write("p.vcf", VdirFixture::card("p", "P;;;;", {"NOTE:moved", photo}));
        QCOMPARE(p->imageData(), png);
    }
};

QTEST_GUILESS_MAIN(TestVCardAddressBook)
#include "tst_vcardaddressbook.moc"
