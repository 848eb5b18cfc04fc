// A save into a file that is as the book last read or wrote it edits only the changed cards and
// updates their records in place. Whichever card changed and however its size changed, the
// book then holds what a fresh read of the file gives (values, identifiers, pictures found by
// their byte positions), the other cards' bytes are untouched, and the next save of other cards
// finds them where they now are.

#include "addressbook/vcardaddressbook.h"
#include "testenvironment.h"
#include "vdirfixture.h"

#include <QTest>

namespace {

const QString Active = QStringLiteral("harbordyne.Quillmere.active");
const QString Locked = QStringLiteral("harbordyne.Quillmere.locked");
const QString InactiveDates = QStringLiteral("harbordyne.Quillmere.inactiveOtherDates");

const QByteArray Png =
    QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8A"
                           "AAAMBAQDJ/pLvAAAAAElFTkSuQmCC");

QByteArrayList photoLines()
{
    const QByteArray photo = "PHOTO;ENCODING=b;TYPE=PNG:" + Png.toBase64();
    return {photo.first(75), " " + photo.sliced(75)};
}

// Pictures after every card that changes, a card without UID, flags to remove, LF endings.
QByteArrayList originalCards()
{
    return {
        VdirFixture::card("first", "One;Ann;;;", {"BDAY:1970-01-01"}),
        VdirFixture::card("second", "Two;Bo;;;", photoLines() << "NOTE:after the picture"),
        VdirFixture::card("", "Three;Cy;;;", {"NOTE:no UID"}),
        VdirFixture::card("middle", "Four;Di;;;", {"X-QUILLMERE-ACTIVE:1", "X-QUILLMERE-LOCKED:1"}),
        VdirFixture::card("fifth", "Five;Ed;;;", photoLines(), "\n"),
        VdirFixture::card("last", "Six;Flo;;;",
                          {"X-ABDATE:2001-02-03", "X-QUILLMERE-INACTIVE-DATES:someid"}),
    };
}

// How the book's people differ from those of a fresh read of its locations; empty if not.
QString differenceFromFreshRead(const VCardAddressBook& book)
{
    const VCardAddressBook fresh(book.locations());
    const QList<ABPersonPtr> ours = book.people();
    const QList<ABPersonPtr> theirs = fresh.people();
    if (ours.size() != theirs.size())
        return QStringLiteral("%1 people instead of %2").arg(ours.size()).arg(theirs.size());
    for (qsizetype i = 0; i < ours.size(); ++i) {
        const ABPerson& a = *ours.at(i);
        const ABPerson& b = *theirs.at(i);
        if (a.uniqueId() != b.uniqueId())
            return QStringLiteral("person %1 is '%2', not '%3'")
                .arg(i)
                .arg(a.uniqueId(), b.uniqueId());
        if (!(a.values() == b.values()))
            return QStringLiteral("the values of '%1' differ").arg(a.uniqueId());
        if (a.imageData() != b.imageData())
            return QStringLiteral("the picture of '%1' differs").arg(a.uniqueId());
        if (book.recordForUniqueId(a.uniqueId()) != ours.at(i))
            return QStringLiteral("'%1' is not found by its identifier").arg(a.uniqueId());
    }
    return {};
}

} // namespace

class TestVCardCardSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBookReadsLikeTheFileAfterwards_data()
    {
        QTest::addColumn<QList<int>>("changed");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");    // invalid: removed
        QTest::addColumn<QList<int>>("growth"); // of each changed card: 1, 0 or -1
        QTest::newRow("the first card grows")
            << QList<int>{0} << Active << QVariant(qint64(0)) << QList<int>{1};
        QTest::newRow("a middle card shrinks")
            << QList<int>{3} << Active << QVariant() << QList<int>{-1};
        QTest::newRow("the last card shrinks")
            << QList<int>{5} << InactiveDates << QVariant() << QList<int>{-1};
        QTest::newRow("a card without UID gets one")
            << QList<int>{2} << Active << QVariant(qint64(1)) << QList<int>{1};
        QTest::newRow("the first and the last card")
            << QList<int>{0, 5} << Locked << QVariant(qint64(1)) << QList<int>{1, 1};
        QTest::newRow("a card with a picture and one of the same size")
            << QList<int>{1, 3} << Locked << QVariant(qint64(0)) << QList<int>{1, 0};
    }

    void theBookReadsLikeTheFileAfterwards()
    {
        QFETCH(QList<int>, changed);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QList<int>, growth);
        const QByteArrayList cards = originalCards();
        VdirFixture dir;
        const QString path = dir.write("all.vcf", cards.join());
        VCardAddressBook book({path});
        QCOMPARE(book.people().size(), cards.size());
        QCOMPARE(differenceFromFreshRead(book), QString());
        const QList<ABPersonPtr> before = book.people();

        for (const int i : changed)
            QVERIFY(before.at(i)->setValue(value, property));
        QVERIFY(book.save());
        QVERIFY(!book.hasUnsavedChanges());
        QCOMPARE(book.writeProblems(), QStringList());
        QVERIFY(book.people() == before); // the same objects
        QCOMPARE(differenceFromFreshRead(book), QString());
        for (const int i : changed)
            QCOMPARE(book.people().at(i)->valueForProperty(property), value);

        // Only the changed cards' bytes changed, each by its own size.
        const VCardFile file = VCardFile::parse(dir.read("all.vcf"));
        QCOMPARE(file.cards().size(), cards.size());
        for (int i = 0; i < cards.size(); ++i) {
            const VCard& card = file.cards().at(i);
            const QByteArray now = file.bytes().sliced(card.begin, card.end - card.begin);
            const qsizetype k = changed.indexOf(i);
            if (k < 0)
                QCOMPARE(now, cards.at(i));
            else
                QCOMPARE((now.size() > cards.at(i).size()) - (now.size() < cards.at(i).size()),
                         growth.at(k));
        }

        // The next save finds every card where it now is, the changed ones included.
        for (const ABPersonPtr& p : book.people())
            QVERIFY(p->setValue(qint64(0), Active));
        QVERIFY(book.save());
        QCOMPARE(differenceFromFreshRead(book), QString());
        const VCardFile again = VCardFile::parse(dir.read("all.vcf"));
        QCOMPARE(again.cards().size(), cards.size());
        for (const VCard& card : again.cards())
            QVERIFY(card.isWritable());
        for (const ABPersonPtr& p : VCardAddressBook({path}).people())
            QCOMPARE(p->valueForProperty(Active), QVariant(qint64(0)));
    }

    // A value set to what the card already says keeps the file's bytes and the book as it was.
    void aValueTheCardHoldsKeepsTheBytes()
    {
        const QByteArray bytes = originalCards().join();
        VdirFixture dir;
        const QString path = dir.write("all.vcf", bytes);
        VCardAddressBook book({path});
        QVERIFY(book.people().at(3)->setValue(qint64(1), Active));
        QVERIFY(book.hasUnsavedChanges());
        QVERIFY(book.save());
        QVERIFY(!book.hasUnsavedChanges());
        QCOMPARE(dir.read("all.vcf"), bytes);
        QCOMPARE(differenceFromFreshRead(book), QString());
    }

    // Another program put a card before ours and the book has not read the file again yet:
    // the byte positions it knows are wrong now, so the whole file is read and edited.
    void aFileChangedMeanwhileIsEditedWhole()
    {
        const QByteArrayList cards = originalCards();
        VdirFixture dir;
        const QString path = dir.write("all.vcf", cards.join());
        VCardAddressBook book({path});
        book.setQuietPeriod(60000);
        const QByteArray added = VdirFixture::card("added", "New;Nia;;;", {"NOTE:first now"});
        dir.write("all.vcf", added + cards.join());
        QVERIFY(book.recordForUniqueId(QStringLiteral("last"))->setValue(qint64(0), Active));
        QVERIFY(book.save());
        QByteArray expected = cards.last();
        expected.insert(expected.indexOf("END:VCARD"), "X-QUILLMERE-ACTIVE:0\r\n");
        QCOMPARE(dir.read("all.vcf"), added + (cards.mid(0, cards.size() - 1) << expected).join());
        QCOMPARE(differenceFromFreshRead(book), QString());
    }
};

QTEST_GUILESS_MAIN(TestVCardCardSave)
#include "tst_vcardcardsave.moc"
