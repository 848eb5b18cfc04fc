// Writes the seed inputs no fixture provides into the corpus folders given as arguments:
//   fuzz_seeds KEYED_DIR TYPEDSTREAM_DIR TEMPLATE_DIR TOKENS_DIR
// list files of the current form, list files of the older form, and templates (the template
// target's inputs begin with four bytes that choose the dates).

#include "store/listfilecoding.h"
#include "typedstreamwriter.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <cstdio>

namespace {

// Creates the folder when it is missing and overwrites a file of the same name. A failed open or a
// short write is only reported on stderr: the remaining seeds are still written and the exit code
// stays 0.
void write(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile f(folder + u'/' + name);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(f.fileName()));
}

// The properties follow the index with different periods, so that they mix: i = 0 has no year, a
// nickname and both flags true, while i = 1 is 2 February 1951 with no nickname and both flags
// false.
ListFileCoding::BirthdayList birthdays(int count)
{
    const Calendar gmt = Calendar::gregorian(QTimeZone::utc());
    ListFileCoding::BirthdayList list;
    for (int i = 0; i < count; ++i) {
        const qint64 year = i % 3 == 0 ? DateComponents::Undefined : 1950 + i;
        // 1 + i % 28 stays within 1 to 28, days which exist in every month, so no seed holds an
        // impossible date.
        auto b = Birthday::birthdayWithName(QStringLiteral("Person %1 ü").arg(i),
                                            DateComponents(year, 1 + i % 12, 1 + i % 28, gmt),
                                            i % 2 == 0, i % 5 == 0);
        b->setNickname(i % 4 == 0 ? QStringLiteral("Nick") : QString());
        list.append(b);
    }
    return list;
}

QByteArray olderForm(int count)
{
    using W = TypedStreamWriter;
    QList<W::Record> records;
    for (int i = 0; i < count; ++i) {
        const QDateTime day(QDate(1960 + i, 1 + i % 12, 1 + i % 28), QTime(0, 0), QTimeZone::utc());
        // The functions capture i and day by value, because the records outlive the loop pass that
        // makes them. The date has a real year even where noYear is 1, as for i = 3 with 1963.
        records.append({{"name", [i](W& w) { w.string(QStringLiteral("Name %1").arg(i)); }},
                        {"active", [i](W& w) { w.number(i % 2, 'c'); }},
                        {"locked", [](W& w) { w.number(1, 'c'); }},
                        {"date", [day](W& w) { w.date(day); }},
                        {"noYear", [i](W& w) { w.number(i % 3 == 0, 'c'); }}});
    }
    return W::birthdayFile(records, count % 2 == 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: fuzz_seeds KEYED TYPEDSTREAM TEMPLATE TOKENS\n");
        return 2;
    }
    const QString keyed = QString::fromLocal8Bit(argv[1]);
    const QString typed = QString::fromLocal8Bit(argv[2]);
    const QString templates = QString::fromLocal8Bit(argv[3]);
    const QString tokens = QString::fromLocal8Bit(argv[4]);
    for (int count : {0, 1, 3, 20})
        write(keyed, QStringLiteral("list-%1.birthdays").arg(count),
              ListFileCoding::encode(birthdays(count)));
    for (int count : {0, 1, 2, 5})
        write(typed, QStringLiteral("older-%1.birthdays").arg(count), olderForm(count));

    QStringList texts{QStringLiteral("%n"), QStringLiteral("%N")};
    texts << QStringLiteral("%n %N %D %W %t %T") << QStringLiteral("%a %A %e %d %M %m %b %B %y %Y")
          << QStringLiteral("<QMSpecialColumn:AddressBookImage>")
          << QStringLiteral("<Name> turns %t on %A, %e. %B") << QStringLiteral("%%n%");
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The tokens target reads its whole input as text, so only the template gets the four
        // bytes. There they give a birthday on 16 April 1984 (1900 + 0x54) and the reference day
        // 27 April 2024.
        const QByteArray utf8 = texts.at(i).toUtf8();
        write(templates, QStringLiteral("template-%1").arg(i),
              QByteArray("\x54\x03\x0f\x18", 4) + utf8);
        write(tokens, QStringLiteral("template-%1").arg(i), utf8);
    }
    return 0;
}
