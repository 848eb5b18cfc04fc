// Writes a seeded data set of one size, as a user's folders would hold it:
//
//   bench_dataset OUT PEOPLE [SEED]
//
// OUT/data/Quillmere/Quillmere.birthdays (PEOPLE birthdays in the list file) and
// OUT/data/contacts/ (PEOPLE cards, one file each, as vdirsyncer keeps them), and an empty
// OUT/config; run Quillmere with XDG_DATA_HOME=OUT/data XDG_CONFIG_HOME=OUT/config. Names come
// from many scripts; a seventh of the dates have no year, some fall on 29 February, every card
// has a second date, and every tenth card a photo of about 20 kB. For the peers, the same
// people (the list file's and the cards', with the cards' other dates) in their own forms:
// OUT/birthdays.txt for birthday(1), OUT/remind.txt for remind, and OUT/peers/listcards/, one
// card per list-file birthday, which khard and khal read beside OUT/data/contacts/.

#include "model/birthday.h"
#include "store/listfilecoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// Names are picked by index from the seeded generator, so adding, removing or reordering entries
// here or below changes the data a given seed produces.
const char* const FirstNames[] = {
    "Anna",  "Jürgen", "Zoë",  "Łukasz", "Søren", "Иван",   "Мария",  "Νίκος", "Ελένη", "محمد",
    "فاطمة", "דוד",    "שרה",  "王",     "李娜",  "さくら", "健太",   "민준",  "서연",  "अर्जुन",
    "प्रिया", "สมชาย",  "Ayşe", "Nguyễn", "José",  "Chloé",  "Ólafur", "Kwame", "Amara", "Siân"};
const char* const LastNames[] = {
    "Müller", "García", "Nowak",  "Kowalczyk", "Öztürk", "Иванова", "Παπαδόπουλος", "الحسن",
    "כהן",    "张",     "田中",   "김",        "शर्मा",   "ศรีสุข",    "Trần",         "O'Brien",
    "Smith",  "Dubois", "Jensen", "Rossi",     "Silva",  "Mensah",  "Novák",        "Horváth"};

// Makes a folded PHOTO property from random bytes, not a real image. 20,480 bytes become 27,308
// base64 characters. The property's head is 27 characters, so 48 more fill the first line to 75;
// each later line is a space and up to 74 characters, again 75, the length vCard advises as a
// limit.
QByteArray photo(QRandomGenerator& random)
{
    // Left uninitialised because the loop below sets every byte.
    QByteArray raw(20 * 1024, Qt::Uninitialized);
    for (char& c : raw)
        c = char(random.generate() & 0xff);
    const QByteArray b64 = raw.toBase64();
    QByteArray folded = "PHOTO;ENCODING=b;TYPE=JPEG:" + b64.first(48);
    for (qsizetype i = 48; i < b64.size(); i += 74)
        folded += "\r\n " + b64.mid(i, 74);
    return folded + "\r\n";
}

struct Person
{
    QString first, last;
    qint64 year; // DateComponents::Undefined for none
    int month, day;
    // The card's other date (an anniversary); cards only.
    int otherYear = 0, otherMonth = 0, otherDay = 0;
};

// Draws one person from the shared generator. The order of the draws is part of the data: one more
// or one fewer shifts everybody who follows. The number i goes into the last name because 30 first
// and 24 last names give only 720 pairs.
Person person(QRandomGenerator& random, int i)
{
    Person p;
    p.first = QString::fromUtf8(FirstNames[random.bounded(int(std::size(FirstNames)))]);
    p.last = QString::fromUtf8(LastNames[random.bounded(int(std::size(LastNames)))]) +
             QStringLiteral(" %1").arg(i);
    p.year = random.bounded(7) == 0 ? DateComponents::Undefined : 1925 + random.bounded(95);
    // About one person in 200 is born on 29 February. A known year is then redrawn from 1928, 1932
    // and so on up to 2016, all leap years, so the date exists; a missing year stays missing.
    if (random.bounded(200) == 0) {
        p.month = 2;
        p.day = 29;
        if (p.year != DateComponents::Undefined)
            p.year = 1928 + 4 * random.bounded(23);
    } else {
        p.month = 1 + random.bounded(12);
        // Stops at 28 so that the day exists in every month.
        p.day = 1 + random.bounded(28);
    }
    return p;
}

// Pads to two digits, 3 to "03", as the dates in cards and text files need.
QByteArray two(int n)
{
    return QByteArray::number(n).rightJustified(2, '0');
}

QByteArray bdayValue(const Person& p)
{
    const QByteArray year =
        p.year == DateComponents::Undefined ? QByteArray("--") : QByteArray::number(p.year);
    return year + two(p.month) + two(p.day);
}

QByteArray card(const Person& p, int i, const QByteArray& picture)
{
    const QByteArray n = QByteArray::number(i).rightJustified(8, '0');
    const QByteArray first = p.first.toUtf8(), last = p.last.toUtf8();
    QByteArray c = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:dataset-" + n + "-4e55-9c0d\r\nFN:" + first +
                   " " + last + "\r\nN:" + last + ";" + first + ";;;\r\nEMAIL;TYPE=INTERNET:p" + n +
                   "@example.org\r\nTEL;TYPE=CELL:+49 170 " + n + "\r\nBDAY:" + bdayValue(p) +
                   "\r\nitem1.X-ABDATE:" + QByteArray::number(p.otherYear) + "-" +
                   two(p.otherMonth) + "-" + two(p.otherDay) +
                   "\r\nitem1.X-ABLabel:_$!<Anniversary>!$_\r\n"
                   "ADR;TYPE=HOME:;;Street 1;Town;;12345;Country\r\nREV:20240101T000000Z\r\n";
    if (i % 10 == 0)
        c += picture;
    return c + "END:VCARD\r\n";
}

// A list-file birthday as a card, for the peers that read only cards.
QByteArray listCard(const Person& p, int i)
{
    const QByteArray first = p.first.toUtf8(), last = p.last.toUtf8();
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:list-" +
           QByteArray::number(i).rightJustified(8, '0') + "\r\nFN:" + first + " " + last +
           "\r\nN:" + last + ";" + first + ";;;\r\nBDAY:" + bdayValue(p) + "\r\nEND:VCARD\r\n";
}

const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// birthday(1)'s line: "name=dd/mm[/yyyy]", "ann" for an anniversary.
QByteArray birthdayLine(const QString& name, qint64 year, int month, int day, bool anniversary)
{
    return name.toUtf8() + '=' + two(day) + '/' + two(month) +
           (year == DateComponents::Undefined ? QByteArray() : '/' + QByteArray::number(year)) +
           (anniversary ? " ann\n" : "\n");
}

// remind's: one REM line a date, warned a week ahead.
QByteArray remindLine(const QString& name, int month, int day, const char* what)
{
    return "REM " + QByteArray::number(day) + ' ' + Months[month - 1] + " +7 MSG " +
           name.toUtf8() + "'s " + what + " %b\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.at(2).toInt() <= 0) {
        std::fprintf(stderr, "usage: bench_dataset OUT PEOPLE [SEED]\n");
        return 2;
    }
    const QString out = args.at(1);
    const int people = args.at(2).toInt();
    QRandomGenerator random(args.size() > 3 ? args.at(3).toUInt() : 20261218u);
    const QString data = out + QStringLiteral("/data");
    const QString contacts = data + QStringLiteral("/contacts");
    QDir().mkpath(data + QStringLiteral("/Quillmere"));
    QDir().mkpath(contacts);
    QDir().mkpath(out + QStringLiteral("/config"));
    const QString listCards = out + QStringLiteral("/peers/listcards");
    QDir().mkpath(listCards);

    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    ListFileCoding::BirthdayList list;
    QByteArray text, remind;
    for (int i = 0; i < people; ++i) {
        const Person p = person(random, i);
        const QString name = p.first + u' ' + p.last;
        list.append(Birthday::birthdayWithName(name, DateComponents(p.year, p.month, p.day),
                                               random.bounded(20) != 0, random.bounded(500) == 0));
        text += birthdayLine(name, p.year, p.month, p.day, false);
        remind += remindLine(name, p.month, p.day, "birthday");
        if (!write(listCards + QStringLiteral("/list-%1.vcf").arg(i, 7, 10, QChar(u'0')),
                   listCard(p, i)))
            return 1;
    }
    if (!write(data + QStringLiteral("/Quillmere/Quillmere.birthdays"),
               ListFileCoding::encode(list)))
        return 1;
    const QByteArray picture = photo(random);
    for (int i = 0; i < people; ++i) {
        Person p = person(random, people + i);
        p.otherYear = 1960 + random.bounded(60);
        p.otherMonth = 1 + random.bounded(12);
        p.otherDay = 1 + random.bounded(28);
        const QString name = p.first + u' ' + p.last;
        text += birthdayLine(name, p.year, p.month, p.day, false);
        text += birthdayLine(name + QStringLiteral(" (Anniversary)"), p.otherYear, p.otherMonth,
                             p.otherDay, true);
        remind += remindLine(name, p.month, p.day, "birthday");
        remind += remindLine(name, p.otherMonth, p.otherDay, "anniversary");
        if (!write(contacts + QStringLiteral("/card-%1.vcf").arg(i, 7, 10, QChar(u'0')),
                   card(p, i, picture)))
            return 1;
    }
    if (!write(out + QStringLiteral("/birthdays.txt"), text) ||
        !write(out + QStringLiteral("/remind.txt"), remind))
        return 1;
    std::printf("%s: %d list birthdays, %d cards\n", qPrintable(out), people, people);
    return 0;
}
