#include "formats/vcard/vcardcontact.h"
#include "vcardtestfiles.h"

#include <QTest>

namespace {

// Lines are joined as they are, without folding or escaping, so a test can pass a property that
// already contains its own line breaks. The version goes in front because the same property is
// read differently in 2.1, 3.0 and 4.0.
VCardFile cardOf(const QByteArray& version, const QByteArrayList& lines)
{
    return VCardFile::parse("BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + lines.join("\r\n") +
                            "\r\nEND:VCARD\r\n");
}

// Shows the notation as well as the date, since two spellings of one day must stay
// distinguishable: BDAY:--0415 gives "--04-15 basic dashes" and BDAY:1604-04-15 gives "--04-15
// extended apple". The suffix +param marks a year that was declared absent by a parameter and not
// just by a placeholder.
QString dateText(const VCardDate& d)
{
    QString form =
        d.style == VCardDateStyle::Basic ? QStringLiteral("basic") : QStringLiteral("extended");
    if (d.noYearForm == VCardNoYearForm::Dashes)
        form += QStringLiteral(" dashes");
    if (d.noYearForm == VCardNoYearForm::Apple)
        form += d.appleParameter ? QStringLiteral(" apple+param") : QStringLiteral(" apple");
    return d.date.toString() + u' ' + form;
}

// Joins eleven fields with bars: first, middle and last name, nickname, the three phonetic names,
// birthday, other dates, e-mails and picture. Empty fields keep their bar, so
// "Mad||Hatter|||||--10-06" has no middle name, nickname or phonetic names. A change in this order
// breaks every row of fixtures_data.
QString summary(const VCardContact& c)
{
    QStringList dates;
    // A number after the plus sign counts further lines that state the same date and were merged
    // into this entry; without any, nothing is added.
    for (const VCardOtherDate& d : c.otherDates)
        dates.append(
            d.label + u'=' + d.date.date.toString() +
            (d.mirrors.isEmpty() ? QString() : QStringLiteral("+%1").arg(d.mirrors.size())));
    QStringList emails;
    // A star marks the address whose identifier equals primaryEmail. Labels are printed raw, so an
    // address without one ends in empty brackets.
    for (const VCardEmail& e : c.emails)
        emails.append((e.identifier == c.primaryEmail ? QStringLiteral("*") : QString()) +
                      e.address + u'(' + e.label + u')');
    QStringList parts{c.firstName,         c.middleName,         c.lastName,        c.nickname,
                      c.firstNamePhonetic, c.middleNamePhonetic, c.lastNamePhonetic};
    parts.append(c.birthday ? c.birthday->date.toString() : QStringLiteral("no birthday"));
    parts.append(dates.join(u','));
    parts.append(emails.join(u','));
    // photoLine is the index of the picture's line, and -1 means the card has none; 0 or more
    // counts as a picture.
    parts.append(c.photoLine >= 0 ? QStringLiteral("photo") : QStringLiteral("no photo"));
    return parts.join(u'|');
}

} // namespace

class TestVCardContact : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row holds one BDAY line and the text dateText should make of it, or "none" when no date
    // can be taken from the value. Most rows come in pairs that fix a boundary, such as 1900 as a
    // placeholder beside 1901 as a real year.
    void dates_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("basic") << QByteArray("BDAY:19960415") << "1996-04-15 basic";
        QTest::newRow("extended, VALUE=DATE")
            << QByteArray("BDAY;VALUE=DATE:1996-04-15") << "1996-04-15 extended";
        // Converted to UTC, 23:10 at twelve hours behind would fall on 16 October. The date is
        // kept as written, because a birthday must not move with a time zone.
        QTest::newRow("time part is not converted")
            << QByteArray("BDAY:1953-10-15T23:10:00-1200") << "1953-10-15 extended";
        QTest::newRow("basic time part")
            << QByteArray("BDAY:19531015T231000Z") << "1953-10-15 basic";
        QTest::newRow("--MMDD") << QByteArray("BDAY:--0415") << "--04-15 basic dashes";
        QTest::newRow("--MM-DD") << QByteArray("BDAY;VALUE=date:--04-15")
                                 << "--04-15 extended dashes";
        // Without a year there is no way to tell a leap year, so 29 February is accepted here,
        // while the row below with the year 2001 is refused.
        QTest::newRow("29 February without year")
            << QByteArray("BDAY:--0229") << "--02-29 basic dashes";
        QTest::newRow("Apple, parameter") << QByteArray("BDAY;X-APPLE-OMIT-YEAR=1604:1604-04-15")
                                          << "--04-15 extended apple+param";
        QTest::newRow("iOS, bare 1604")
            << QByteArray("BDAY:1604-04-15") << "--04-15 extended apple";
        // The parameter only says which year stands for none. The date says 1990, not 1604, so the
        // year is kept.
        QTest::newRow("parameter, but a real year")
            << QByteArray("BDAY;X-APPLE-OMIT-YEAR=1604:1990-04-15") << "1990-04-15 extended";
        QTest::newRow("khard's placeholder 1900")
            << QByteArray("BDAY:1900-04-15") << "--04-15 extended apple";
        QTest::newRow("year 0000") << QByteArray("BDAY:00000415") << "--04-15 basic apple";
        // Without the parameter 1900 counts as no year. Once the parameter names 1604 as the
        // placeholder, 1900 is an ordinary year again.
        QTest::newRow("parameter names another year: 1900 is real")
            << QByteArray("BDAY;X-APPLE-OMIT-YEAR=1604:1900-04-15") << "1900-04-15 extended";
        QTest::newRow("1901 is a year") << QByteArray("BDAY:1901-04-15") << "1901-04-15 extended";
        QTest::newRow("text value") << QByteArray("BDAY;VALUE=text:circa 1800") << "none";
        // A year and month alone, or a day alone, give no date at all; nothing is filled in for
        // the missing part.
        QTest::newRow("no day") << QByteArray("BDAY:1996-04") << "none";
        QTest::newRow("no month") << QByteArray("BDAY:---15") << "none";
        QTest::newRow("30 February") << QByteArray("BDAY:1996-02-30") << "none";
        QTest::newRow("29 February of a common year") << QByteArray("BDAY:2001-02-29") << "none";
        QTest::newRow("garbage") << QByteArray("BDAY:soon") << "none";
    }

    void dates()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        const VCardFile file = cardOf("3.0", {line});
        const VCardContact c = VCardContact::read(file, file.cards().first());
        QCOMPARE(c.birthday ? dateText(*c.birthday) : QStringLiteral("none"), expected);
        // Holds for the "none" rows too: the line of an unreadable BDAY is still recorded, so a
        // caller can tell it from a card without a birthday.
        QCOMPARE(c.birthdayLine, 1);
    }

    // What each real-world-shaped card says: names, phonetics, birthday, other dates with
    // labels (and merged duplicates), e-mails with labels and the primary one, the picture.
    void fixtures_data()
    {
        // The card column is a zero-based index into the file, which lets three rows read
        // different cards of export.vcf.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("expected");
        // Apple's built-in labels keep their _$!< and >!$_ wrapping, while a label typed by the
        // user, such as Tea party, stands bare. Adjacent literals join into one string, so a line
        // may break in the middle of a word.
        QTest::newRow("Apple Mac")
            << "apple-mac.vcf" << 0
            << "Alice|Marie|Liddell|Ally|Ahlis||Lidl|--05-04|_$!<Anniversary>!$_=1890-11-26,Tea "
               "party=1898-01-14|"
               "*alice@example.org(_$!<Other>!$_),alice@work.example(_$!<Work>!$_)|photo";
        QTest::newRow("iOS") << "ios.vcf" << 0
                             << "Mad||Hatter|||||--10-06|_$!<Anniversary>!$_=2020-02-29||no photo";
        // The second address has no label and is still listed, with empty brackets. Neither
        // address is starred.
        QTest::newRow("Google")
            << "google.vcf" << 0
            << "Bob||Marley|||||--02-06|_$!<Other>!$_=1966-02-10,Peace concert=1978-04-22|"
               "bob@example.com(_$!<Home>!$_),bob@other.example()|no photo";
        QTest::newRow("khard") << "khard.vcf" << 0
                               << "Ada||Byron|||||1815-12-10|_$!<Anniversary>!$_=1835-07-08|ada@"
                                  "example.org(_$!<Home>!$_)|no photo";
        QTest::newRow("KDE") << "kde.vcf" << 0
                             << "Jürgen||Müller|||||1970-09-21|_$!<Anniversary>!$_=1995-06-17|*"
                                "jurgen@example.de(),j.mueller@example.de()|no photo";
        QTest::newRow("Evolution")
            << "evolution.vcf" << 0
            << "John||Doe|Johnny||||1980-03-22|_$!<Anniversary>!$_=2005-08-13|johndoe@abc.example(_"
               "$!<Work>!$_),thejoe@abc.example(_$!<Home>!$_)|no photo";
        QTest::newRow("Outlook 2.1") << "outlook21.vcf" << 0
                                     << "Sören||Olsén|||||1975-11-20|_$!<Anniversary>!$_=2001-09-"
                                        "15|*soren@example.no(),s.olsen@example.no()|photo";
        // Two anniversaries on different days stay two entries. The star is on the second address,
        // so being primary does not depend on coming first.
        QTest::newRow("vCard 4")
            << "v4.vcf" << 0
            << "太郎||山田||Taro||Yamada|--05-09|_$!<Anniversary>!$_=2010-06-12,_$!<Anniversary>!$_"
               "=2015-01-01|"
               "taro@work.example(_$!<Work>!$_),*taro@home.example(_$!<Home>!$_)|photo";
        QTest::newRow("export, lower case")
            << "export.vcf" << 0 << "Lewis||Carroll|||||1832-01-27|||no photo";
        // A birthday given as text counts as no birthday in the summary, but the rest of the card
        // is read as usual.
        QTest::newRow("export, text birthday")
            << "export.vcf" << 1 << "John||Tenniel|||||no birthday|||no photo";
        QTest::newRow("export, anniversary only")
            << "export.vcf" << 2
            << "Charles||Dodgson|||||no birthday|_$!<Anniversary>!$_=1850-05-24||no photo";
        // Android's 2.1 export: quoted-printable names, bare PREF, contact events for the
        // birthday and the other dates, a base64 picture that ends in a blank line.
        QTest::newRow("Android 2.1")
            << "android.vcf" << 0
            << "Björn||Österberg|||||1979-02-17|_$!<Anniversary>!$_=2008-06-21,Namnsdag=--04-30|"
               "*bjorn@example.se(_$!<Home>!$_),b.osterberg@work.example(_$!<Work>!$_)|photo";
        QTest::newRow("vCard 4, --MM-DD and X-ANNIVERSARY")
            << "v4-forms.vcf" << 0
            << "Marta||Kowalska|||||--03-14|_$!<Anniversary>!$_=2012-09-01|"
               "marta@example.pl(_$!<Home>!$_)|no photo";
        // The birthday and the anniversary both lack a year, so the leading dashes have to survive
        // in other dates as well.
        QTest::newRow("vCard 4, VALUE=DATE and an escaped data URI")
            << "v4-forms.vcf" << 1
            << "Paul||Martin|||||--12-24|_$!<Anniversary>!$_=--07-04|*paul@example.fr()|photo";
        QTest::newRow("khard, 1900 for no year")
            << "khard-noyear.vcf" << 0
            << "Kim||Park|||||--07-09|_$!<Anniversary>!$_=--11-11|"
               "kim@example.kr(_$!<Work>!$_)|no photo";
        // The phonetic names fill all three of their fields, and the address label Studio is a
        // custom one without wrapping.
        QTest::newRow("phonetic names, SORT-STRING, PHOTO;BASE64")
            << "phonetic.vcf" << 0
            << "Yui|Hana|Nakamura||Yui|Hana|Nakamura|1992-08-03|_$!<Other>!$_=2019-04-01|"
               "yui@example.jp(Studio)|photo";
    }

    void fixtures()
    {
        QFETCH(QString, file);
        QFETCH(int, card);
        QFETCH(QString, expected);
        const VCardFile parsed =
            VCardFile::parse(VCardTestFiles::read(VCardTestFiles::fixture(file)));
        // Checked first because at() asserts on an index past the end, which would stop the whole
        // run instead of failing one row.
        QVERIFY(card < parsed.cards().size());
        QCOMPARE(summary(VCardContact::read(parsed, parsed.cards().at(card))), expected);
    }

    void otherDates_data()
    {
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<QString>("expected");
        // Each property has its own year, so nothing merges and the output shows the order of the
        // lines. Without a label, X-ABDATE becomes Other and the five anniversary spellings become
        // Anniversary. The lower-case line shows that the case of a property name does not matter.
        QTest::newRow("every spelling") << QByteArrayList{"ANNIVERSARY:20000101",
                                                          "X-EVOLUTION-ANNIVERSARY:2001-01-01",
                                                          "x-kaddressbook-x-anniversary:2002-01-01",
                                                          "X-MS-ANNIVERSARY:20030101",
                                                          "X-ANNIVERSARY:2004-01-01",
                                                          "X-ABDATE:2005-01-01"}
                                        << "_$!<Anniversary>!$_=2000-01-01,_$!<Anniversary>!$_="
                                           "2001-01-01,_$!<Anniversary>!$_=2002-01-01,"
                                           "_$!<Anniversary>!$_=2003-01-01,_$!<Anniversary>!$_="
                                           "2004-01-01,_$!<Other>!$_=2005-01-01";
        // Dates are compared by value and not by text: 20100612 equals 2010-06-12. The first line
        // gives the entry and the other two become its mirrors, hence +2.
        QTest::newRow("one date in two spellings is one entry")
            << QByteArrayList{"ANNIVERSARY:20100612", "X-ANNIVERSARY:2010-06-12",
                              "X-EVOLUTION-ANNIVERSARY:2010-06-12"}
            << "_$!<Anniversary>!$_=2010-06-12+2";
        // A label in the same group replaces the default, so an X-ANNIVERSARY can be called
        // Wedding. Group names match regardless of case, as ITEM5 and item5 do here.
        QTest::newRow("grouped label names any date property")
            << QByteArrayList{"item4.X-ANNIVERSARY:1999-09-09", "item4.X-ABLabel:Wedding",
                              "ITEM5.X-ABDATE:--0101", "item5.X-ABLABEL:New year"}
            << "Wedding=1999-09-09,New year=--01-01";
        // After the item type come the date, a kind and an optional label. Kind 1 gives
        // Anniversary and 2 gives Other; kind 0 takes the label, or Other when that is missing.
        // The usual rules still apply: the quoted-printable label is decoded and 1900 means no
        // year. Seven lines give five dates, since "soon" is no date and a nickname is no event.
        QTest::newRow("Android's contact events")
            << QByteArrayList{
                   "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;1999-07-10;1;;;;;;;;;;;;;",
                   "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;2001-02-03;2;;;;;;;;;;;;;",
                   "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;--05-06;0;Name day;;;;;;;;;;;;",
                   "X-ANDROID-CUSTOM;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:vnd.android.cursor.item/"
                   "contact_event;2005-06-07;0;=C3=9Cbergabe;;;;;;;;;;;;",
                   "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;1900-08-09;0;;;;;;;;;;;;;",
                   "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;soon;1;;;;;;;;;;;;;",
                   "X-ANDROID-CUSTOM:vnd.android.cursor.item/nickname;1999-07-10;1;;;;;;;;;;;;;"}
            << "_$!<Anniversary>!$_=1999-07-10,_$!<Other>!$_=2001-02-03,Name day=--05-06,"
               "Übergabe=2005-06-07,_$!<Other>!$_=--08-09";
        // All three are skipped: a death date is not offered as another date, and the other two
        // lines hold text that cannot be read as a day.
        QTest::newRow("not other dates")
            << QByteArrayList{"DEATHDATE:19990101", "ANNIVERSARY;VALUE=text:our day",
                              "X-ABDATE:soon"}
            << "";
    }

    void otherDates()
    {
        QFETCH(QByteArrayList, lines);
        QFETCH(QString, expected);
        const VCardFile file = cardOf("3.0", lines);
        QStringList dates;
        for (const VCardOtherDate& d : VCardContact::read(file, file.cards().first()).otherDates)
            dates.append(
                d.label + u'=' + d.date.date.toString() +
                (d.mirrors.isEmpty() ? QString() : QStringLiteral("+%1").arg(d.mirrors.size())));
        QCOMPARE(dates.join(u','), expected);
    }

    // Android's birthday event stands in for a missing BDAY, never for one that is there.
    void androidBirthday()
    {
        // Kind 3 is the birthday, which is why this event must never show up among the other
        // dates.
        const QByteArray event =
            "X-ANDROID-CUSTOM:vnd.android.cursor.item/contact_event;1985-07-15;3;;;;;;;;;;;;;";
        VCardFile file = cardOf("2.1", {"N:Droid;Andy;;;", event});
        VCardContact c = VCardContact::read(file, file.cards().first());
        QVERIFY(c.birthday);
        QCOMPARE(c.birthday->date.toString(), QStringLiteral("1985-07-15"));
        // The birthday came from an event and not from a BDAY line, so it has no line to point to
        // and the index stays -1.
        QCOMPARE(c.birthdayLine, -1);
        QVERIFY(c.otherDates.isEmpty());
        // The event comes before BDAY here and still loses, so the choice does not depend on line
        // order. The losing event is dropped and not turned into another date.
        file = cardOf("2.1", {"N:Droid;Andy;;;", event, "BDAY:1985-07-16"});
        c = VCardContact::read(file, file.cards().first());
        QCOMPARE(c.birthday->date.toString(), QStringLiteral("1985-07-16"));
        QVERIFY(c.otherDates.isEmpty());
    }

    // Reads a card before and after another program has reordered its lines, renumbered its groups
    // and changed one date. Identifiers must follow the content of an entry, since line positions
    // and group names do not survive such an edit.
    void entryIdentifiersAreStable()
    {
        const VCardFile before =
            cardOf("3.0", {"item1.X-ABDATE:1990-01-01", "item1.X-ABLabel:_$!<Anniversary>!$_",
                           "item2.X-ABDATE:2000-02-02", "item2.X-ABLabel:Graduation",
                           "X-ANNIVERSARY;PROP-ID=kept-1:2010-03-03", "X-ABDATE:2020-04-04",
                           "X-ABDATE:2020-04-04"});
        // Another program adds a date in front and renumbers the groups.
        const VCardFile after =
            cardOf("3.0", {"X-ABDATE:1970-05-05", "item7.X-ABDATE:2000-02-02",
                           "item7.X-ABLabel:Graduation", "item8.X-ABDATE:1990-01-01",
                           "item8.X-ABLabel:_$!<Anniversary>!$_",
                           "X-ANNIVERSARY;PROP-ID=kept-1:2011-03-03", "X-ABDATE:2020-04-04",
                           "X-ABDATE:2020-04-04"});
        // Returns the identifiers twice: by date and label, to find an entry wherever it has
        // moved, and as a list in card order. The list is needed for the two identical 2020-04-04
        // lines, which share one key in the hash, where the later one overwrites the earlier.
        auto ids = [](const VCardFile& f) {
            QHash<QString, QString> byDate;
            QStringList all;
            for (const VCardOtherDate& d : VCardContact::read(f, f.cards().first()).otherDates) {
                byDate.insert(d.date.date.toString() + d.label, d.identifier);
                all.append(d.identifier);
            }
            return std::make_pair(byDate, all);
        };
        const auto [a, allA] = ids(before);
        const auto [b, allB] = ids(after);
        QCOMPARE(b.value("1990-01-01_$!<Anniversary>!$_"),
                 a.value("1990-01-01_$!<Anniversary>!$_"));
        QCOMPARE(b.value("2000-02-02Graduation"), a.value("2000-02-02Graduation"));
        // An explicit PROP-ID is used unchanged, so the entry keeps its identifier even though its
        // date moves from 2010 to 2011.
        QCOMPARE(a.value("2010-03-03_$!<Anniversary>!$_"), QStringLiteral("kept-1"));
        QCOMPARE(b.value("2011-03-03_$!<Anniversary>!$_"), QStringLiteral("kept-1"));
        // The two identical X-ABDATE lines count separately here. Only the same date under
        // different property names merges into one entry.
        QCOMPARE(allA.size(), 5);
        QCOMPARE(QSet<QString>(allA.begin(), allA.end()).size(), 5);
        // Equal content would derive equal identifiers, so the second one gets the suffix -2. In
        // the later card the pair sits at positions 4 and 5 instead of 3 and 4, and both keep
        // theirs.
        QCOMPARE(allA.at(4), allA.at(3) + QStringLiteral("-2"));
        QCOMPARE(allB.at(4), allA.at(3));
        QCOMPARE(allB.at(5), allA.at(4));
        // Derived identifiers must also pass the PROP-ID syntax check, the suffixed one included.
        for (const QString& id : allA)
            QVERIFY2(VCardIds::isValidPropId(id.toLatin1()), qPrintable(id));
    }

    // An e-mail address's PROP-ID is claimed before any date gets a derived identifier, so a
    // date whose derived one an address already names gets the next; read for its dates
    // alone, the card gives every date the same identifier as read whole.
    void datesAloneKeepTheIdentifiersOfTheWholeCard()
    {
        const QByteArray date = "X-ABDATE:2020-04-04";
        // The identifier is learned from a card holding nothing but the date, so the test does not
        // depend on how it is computed. It is copied into a string before the temporary files are
        // destroyed at the end of the statement.
        const QString derived =
            VCardContact::read(cardOf("3.0", {date}), cardOf("3.0", {date}).cards().first())
                .otherDates.first()
                .identifier;
        // The address that claims the identifier stands after the date. Handing out identifiers in
        // a single pass over the lines would give it to the date first and then meet it again.
        const VCardFile file =
            cardOf("3.0", {"EMAIL;TYPE=HOME:a@example.org", date,
                           "EMAIL;PROP-ID=" + derived.toLatin1() + ":b@example.org",
                           "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgo="});
        const VCardContact whole = VCardContact::read(file, file.cards().first());
        // Reading only the dates skips addresses and the picture, so both look absent although the
        // card has them. An empty list from such a read says nothing about the card.
        const VCardContact dates =
            VCardContact::read(file, file.cards().first(), VCardReading::Dates);
        QCOMPARE(whole.otherDates.first().identifier, derived + QStringLiteral("-2"));
        QCOMPARE(dates.otherDates.first().identifier, whole.otherDates.first().identifier);
        QCOMPARE(whole.emails.size(), 2);
        QVERIFY(dates.emails.isEmpty());
        QVERIFY(whole.photoLine >= 0);
        QCOMPARE(dates.photoLine, -1);
    }

    void primaryEmail_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<QString>("primary");
        // Without a preference mark no address becomes primary; the first one is not promoted in
        // its place.
        QTest::newRow("none marked")
            << QByteArray("3.0") << QByteArrayList{"EMAIL:a@x", "EMAIL:b@x"} << "";
        QTest::newRow("3.0 type=pref, repeated TYPE")
            << QByteArray("3.0")
            << QByteArrayList{"EMAIL;type=INTERNET:a@x", "EMAIL;type=INTERNET;type=pref:b@x"}
            << "b@x";
        QTest::newRow("2.1 bare PREF")
            << QByteArray("2.1") << QByteArrayList{"EMAIL;INTERNET:a@x", "EMAIL;PREF;INTERNET:b@x"}
            << "b@x";
        // PREF is a rank in which 1 is the highest, so 3 beats 7 and 50. The winner is in the
        // middle, so neither the first nor the last line would pass by luck.
        QTest::newRow("4.0 lowest PREF wins")
            << QByteArray("4.0")
            << QByteArrayList{"EMAIL;PREF=50:a@x", "EMAIL;PREF=3:b@x", "EMAIL;PREF=7:c@x"} << "b@x";
    }

    void primaryEmail()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArrayList, lines);
        QFETCH(QString, primary);
        const VCardFile file = cardOf(version, lines);
        const VCardContact c = VCardContact::read(file, file.cards().first());
        QString found;
        // primaryEmail holds an identifier and not an address, so the address is looked up through
        // the list. When nothing matches, found stays empty.
        for (const VCardEmail& e : c.emails)
            if (e.identifier == c.primaryEmail)
                found = e.address;
        QCOMPARE(found, primary);
    }

    // Every encoding of an embedded picture gives the same bytes; a link is no picture.
    void pictures()
    {
        const QByteArray png =
            QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8A"
                                   "AAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
        const QByteArray b64 = png.toBase64();
        // Pairs a version with one spelling of the same picture. Folded 3.0 lines continue with a
        // leading space, while the second 2.1 form wraps without one and ends in a blank line. The
        // last form escapes the comma of the data URI with a backslash, which must be removed
        // before decoding.
        const QList<std::pair<QByteArray, QByteArray>> forms = {
            {"3.0", "PHOTO;ENCODING=b;TYPE=PNG:" + b64},
            {"3.0", "PHOTO;TYPE=PNG;ENCODING=b:\r\n " + b64.first(20) + "\r\n " + b64.sliced(20)},
            {"2.1", "PHOTO;ENCODING=BASE64;TYPE=PNG:\r\n" + b64.first(30) + "\r\n" +
                        b64.sliced(30) + "\r\n"},
            {"2.1", "PHOTO;PNG;BASE64:" + b64},
            {"4.0", "PHOTO:data:image/png;base64," + b64},
            {"4.0", "PHOTO:data:image/png;base64\\," + b64},
        };
        for (const auto& [version, line] : forms) {
            const VCardFile file = cardOf(version, {"N:P;Q;;;", line, "TEL:1"});
            const VCard& card = file.cards().first();
            const VCardContact c = VCardContact::read(file, card);
            QVERIFY2(c.photoLine == 2, line.constData());
            QCOMPARE(VCardContact::pictureData(file, card, c.photoLine), png);
            // The picture can also be decoded from the raw bytes of its line alone. The version is
            // then passed in, because the bytes do not carry it.
            QCOMPARE(
                VCardContact::pictureDataFromLine(file.lineBytes(card.lines.at(2)), card.version),
                png);
        }
        // A link is no picture, with or without VALUE=uri, and neither is an encoded PHOTO with an
        // empty value. In each case the line exists but photoLine stays -1.
        for (const QByteArray& line :
             {QByteArray("PHOTO;VALUE=uri:https://example.com/p.jpg"),
              QByteArray("PHOTO:https://example.com/p.jpg"), QByteArray("PHOTO;ENCODING=b:")}) {
            const VCardFile file = cardOf("3.0", {line});
            QCOMPARE(VCardContact::read(file, file.cards().first()).photoLine, -1);
        }
    }

    void textInCharsets()
    {
        // The bytes are Shift JIS and are only readable through the CHARSET parameter on the
        // property itself.
        const VCardFile sjis = cardOf("2.1", {"N;CHARSET=SHIFT_JIS:\x88\xc0\x93\xa1;\x97\xb2;;;"});
        const VCardContact a = VCardContact::read(sjis, sjis.cards().first());
        QCOMPARE(a.lastName, QStringLiteral("安藤"));
        // The comma in the third part of N separates two middle names, which are joined with a
        // space. In NICKNAME the escaped comma belongs to the text and the plain one ends the
        // first name, so ",Jo" is kept and Johnny is dropped. SORT-AS on the second N line must
        // leave the phonetic last name empty.
        const VCardFile escaped =
            cardOf("3.0", {"N:Doe;John;Richter,James;Mr.;Sr.", "FN:x", "NICKNAME:\\,Jo,Johnny",
                           "N;SORT-AS=\"ignored\":x"});
        const VCardContact b = VCardContact::read(escaped, escaped.cards().first());
        QCOMPARE(b.middleName, QStringLiteral("Richter James"));
        QCOMPARE(b.nickname, QStringLiteral(",Jo"));
        QVERIFY(b.lastNamePhonetic.isEmpty());
        // SORT-STRING has no field of its own and is read as the phonetic last name.
        const VCardFile sortString = cardOf("3.0", {"N:Doe;John;;;", "SORT-STRING:Dough"});
        QCOMPARE(VCardContact::read(sortString, sortString.cards().first()).lastNamePhonetic,
                 QStringLiteral("Dough"));
    }

    // Three lines give two extensions, because a repeated name keeps its first value, 0, and
    // ignores the later 1. Names are found in upper case even when the card writes them in lower
    // case. The value is unescaped as a whole and not split at commas, so the reader of a list
    // sees "a,b,c".
    void extensions()
    {
        const VCardFile file =
            cardOf("3.0", {"X-QUILLMERE-ACTIVE:0", "x-quillmere-inactive-dates:a\\,b,c",
                           "X-QUILLMERE-ACTIVE:1"});
        const VCardContact c = VCardContact::read(file, file.cards().first());
        QCOMPARE(c.extensions.size(), 2);
        QCOMPARE(c.extension("X-QUILLMERE-ACTIVE")->value, QStringLiteral("0"));
        QCOMPARE(c.extension("X-QUILLMERE-INACTIVE-DATES")->value, QStringLiteral("a,b,c"));
    }
};

// None of these tests needs a window system, so the generated main creates only a
// QCoreApplication.
QTEST_GUILESS_MAIN(TestVCardContact)
#include "tst_vcardcontact.moc"
