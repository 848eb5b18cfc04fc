/*
 * Builds archives in memory with TypedStreamWriter, reads them back with TypedStream and compares
 * the result with what was written. sampleRecords supplies two records and readRecords turns a
 * whole file into a list of maps, so the round-trip and damage tests share the same input and the
 * same reading path. The smaller tests write single values or deliberately broken streams straight
 * through the writer. Reading goes in two steps: TypedStream::read parses the bytes, then
 * plainValue or a decoder converts the parsed values while spending from a budget.
 */
#include "formats/archive/typedstream.h"
#include "typedstreamwriter.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>

namespace {

using Record = TypedStreamWriter::Record;

// Each field pairs a key with a lambda that writes its value later, after this function has
// returned, so the date is captured by value. The second record leaves out two keys, and its date,
// 20000 days before 3 May 1975, is 30 July 1920.
QList<Record> sampleRecords()
{
    const QDateTime may3(QDate(1975, 5, 3), QTime(0, 0), QTimeZone::utc());
    return {
        {{"name", [](TypedStreamWriter& w) { w.string(QStringLiteral("Alice")); }},
         {"active", [](TypedStreamWriter& w) { w.number(1, 'c'); }},
         {"locked", [](TypedStreamWriter& w) { w.number(0, 'c'); }},
         {"date", [=](TypedStreamWriter& w) { w.date(may3); }},
         {"noYear", [](TypedStreamWriter& w) { w.number(1, 'c'); }}},
        {{"name", [](TypedStreamWriter& w) { w.string(QStringLiteral("Jürgen")); }},
         {"active", [](TypedStreamWriter& w) { w.number(0, 'c'); }},
         {"date", [=](TypedStreamWriter& w) { w.date(may3.addDays(-20000)); }}},
    };
}

// Gives nullopt when parsing fails, when there is no top-level value, or when any element is not a
// Birthday that decodes. One bad record therefore rejects the whole list. Only TypedStream::read
// is handed the reason, so a failure in a later step adds nothing to it.
std::optional<QList<QVariantMap>> readRecords(const QByteArray& data, QString* reason = nullptr)
{
    QString why;
    const auto values = TypedStream::read(data, reason ? reason : &why);
    if (!values || values->isEmpty())
        return std::nullopt;
    const auto elements = TypedStream::arrayElements(values->constFirst());
    if (!elements)
        return std::nullopt;
    // One budget of 1048576 is declared outside the loop and passed by pointer to every decoder,
    // so the records share it.
    qint64 budget = 1 << 20;
    QList<QVariantMap> maps;
    for (const TypedStreamValue& e : *elements) {
        if (!e.isObjectOfClass(QStringLiteral("Birthday")))
            return std::nullopt;
        TypedStreamObjectDecoder decoder(*e.object, &budget);
        const auto map = decoder.decodeDictionary();
        if (!map)
            return std::nullopt;
        maps.append(*map);
    }
    return maps;
}

} // namespace

class TestTypedStream : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsRecordsInBothByteOrders_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("streamtyped (little-endian)") << false;
        QTest::newRow("typedstream (big-endian)") << true;
    }

    void readsRecordsInBothByteOrders()
    {
        QFETCH(bool, bigEndian);
        const auto maps = readRecords(TypedStreamWriter::birthdayFile(sampleRecords(), bigEndian));
        QVERIFY(maps);
        QCOMPARE(maps->size(), 2);
        const QVariantMap& a = maps->at(0);
        QCOMPARE(a.value("name").toString(), QStringLiteral("Alice"));
        QCOMPARE(a.value("active").toLongLong(), 1);
        QCOMPARE(a.value("locked").toLongLong(), 0);
        QCOMPARE(a.value("noYear").toLongLong(), 1);
        QCOMPARE(a.value("date").toDateTime(),
                 QDateTime(QDate(1975, 5, 3), QTime(0, 0), QTimeZone::utc()));
        const QVariantMap& b = maps->at(1);
        // The second record's keys are references to the first record's key objects.
        QCOMPARE(b.value("name").toString(), QStringLiteral("Jürgen"));
        QCOMPARE(b.value("active").toLongLong(), 0);
        QVERIFY(!b.contains("locked"));
        QCOMPARE(b.value("date").toDateTime().date(), QDate(1975, 5, 3).addDays(-20000));
    }

    // The values sit at the edges of the stored sizes: -110 is the last negative that fits in one
    // byte and -111 the first that needs two. The type letter varies separately from the size, as
    // 32767 is written with type i.
    void readsEveryIntegerAndRealForm_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<char>("type");
        QTest::newRow("zero") << qint64(0) << 'i';
        QTest::newRow("largest one-byte") << qint64(127) << 'i';
        QTest::newRow("smallest one-byte") << qint64(-110) << 'i';
        QTest::newRow("two bytes") << qint64(-111) << 's';
        QTest::newRow("two bytes, large") << qint64(32767) << 'i';
        QTest::newRow("four bytes") << qint64(70000) << 'l';
        QTest::newRow("eight bytes") << (qint64(1) << 40) << 'q';
        QTest::newRow("eight bytes, negative") << -(qint64(1) << 50) << 'q';
    }

    void readsEveryIntegerAndRealForm()
    {
        QFETCH(qint64, value);
        QFETCH(char, type);
        for (const bool big : {false, true}) {
            TypedStreamWriter w(big);
            w.number(value, type);
            // The added half keeps the real from being a whole number, which could be stored in
            // integer form. Even the largest magnitude here, 2 to the power 50, leaves a double
            // enough bits to hold the half exactly.
            w.realNumber(double(value) + 0.5);
            QString reason;
            const auto values = TypedStream::read(w.data(), &reason);
            QVERIFY2(values, qPrintable(reason));
            QCOMPARE(values->size(), 2);
            qint64 budget = 100;
            QCOMPARE(TypedStream::plainValue(values->at(0), &budget)->toLongLong(), value);
            QCOMPARE(TypedStream::plainValue(values->at(1), &budget)->toDouble(),
                     double(value) + 0.5);
        }
    }

    void readsADateWrittenAsAnInteger()
    {
        // Doubles with an integral value may be stored as plain integers.
        TypedStreamWriter w;
        w.group("@");
        w.beginObject({QStringLiteral("NSDate"), QStringLiteral("NSObject")});
        w.group("d");
        // NSDate counts seconds from 1 January 2001 UTC, so 86400, one day, must come back as 2
        // January 2001.
        w.integer(86400);
        w.endObject();
        const auto values = TypedStream::read(w.data(), nullptr);
        QVERIFY(values);
        qint64 budget = 10;
        QCOMPARE(TypedStream::plainValue(values->at(0), &budget)->toDateTime(),
                 QDateTime(QDate(2001, 1, 2), QTime(0, 0), QTimeZone::utc()));
    }

    void refusesMalformedStreams_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        // The length is given explicitly because the literal contains a zero byte, where the
        // constructor would otherwise stop.
        QTest::newRow("keyed archive") << QByteArray("bplist00\x00\x01", 10);
        QTest::newRow("unknown streamer version")
            << QByteArray("\x03\x0bstreamtyped\x81\xe8\x03", 16);
        QTest::newRow("unknown signature") << QByteArray("\x04\x0bstreamtypo\x81\xe8\x03", 16);
        {
            // An object whose only value refers to the object itself.
            TypedStreamWriter w;
            w.group("@");
            // beginObject returns the number that reference accepts, so the object can name itself
            // before endObject has closed it.
            const int self = w.beginObject({QStringLiteral("NSArray"), QStringLiteral("NSObject")});
            w.group("i");
            w.integer(1);
            w.group("@");
            w.reference(self);
            w.endObject();
            QTest::newRow("object contains itself") << w.data();
        }
        {
            TypedStreamWriter w;
            w.group("@");
            w.reference(40);
            QTest::newRow("object reference out of range") << w.data();
        }
        {
            TypedStreamWriter w;
            w.group("@");
            w.byte(0x84);
            w.byte(0x84);
            // The string announces five characters, but a single A is all that follows.
            w.integer(5);
            w.byte('A');
            QTest::newRow("string longer than the data") << w.data();
        }
        {
            TypedStreamWriter w;
            // No object is ever closed, so the depth keeps growing to 10000. A reader that
            // recursed for each level without a limit could run out of stack.
            for (int i = 0; i < 10000; ++i) {
                w.group("@");
                w.beginObject({QStringLiteral("Wrapper"), QStringLiteral("NSObject")});
            }
            QTest::newRow("objects nested 10000 deep") << w.data();
        }
        {
            TypedStreamWriter w;
            // Three nested arrays of 60000 ask for 216 million million empty structures from a
            // type of 23 characters, so the refusal cannot wait until the elements have been
            // walked.
            w.group("[60000[60000[60000{}]]]");
            QTest::newRow("array types that multiply") << w.data();
        }
        {
            TypedStreamWriter w;
            w.group("v");
            QTest::newRow("unknown type") << w.data();
        }
    }

    // Every row must fail with a reason that could be shown to a user; its wording is left open.
    void refusesMalformedStreams()
    {
        QFETCH(QByteArray, data);
        QString reason;
        QVERIFY(!TypedStream::read(data, &reason));
        QVERIFY(!reason.isEmpty());
    }

    void damagedStreamsNeverCrash()
    {
        const QByteArray good = TypedStreamWriter::birthdayFile(sampleRecords());
        QVERIFY(readRecords(good));
        // Every proper prefix, from no bytes to all but the last, must be refused. The intact file
        // was read just above, so a failure here comes from the cut alone.
        for (qsizetype cut = 0; cut < good.size(); ++cut)
            QVERIFY2(!readRecords(good.left(cut)), qPrintable(QString::number(cut)));
        // The fixed seed repeats the same damage on every run, which makes a crash reproducible.
        // Each round changes one byte of a fresh copy, and the new byte may happen to equal the
        // old one.
        QRandomGenerator random(1975);
        for (int round = 0; round < 5000; ++round) {
            QByteArray bad = good;
            bad[qsizetype(random.bounded(quint32(bad.size())))] = char(random.bounded(256));
            readRecords(bad); // may read or not; must not crash or hang
        }
    }

    void plainValuesAreBudgeted()
    {
        // A dictionary whose value is a list holding one list many times: each reference counts.
        TypedStreamWriter w;
        w.array(1, [&](int) {
            w.group("@");
            const int inner =
                w.beginObject({QStringLiteral("NSArray"), QStringLiteral("NSObject")});
            w.group("i");
            w.integer(0);
            w.endObject();
            Q_UNUSED(inner);
        });
        const auto values = TypedStream::read(w.data(), nullptr);
        QVERIFY(values);
        // The value is an outer list holding one empty inner list. A budget of 10 covers both,
        // while a budget of 1 runs out and plainValue returns nothing instead of a partial result.
        qint64 plenty = 10;
        QVERIFY(TypedStream::plainValue(values->at(0), &plenty));
        qint64 none = 1;
        QVERIFY(!TypedStream::plainValue(values->at(0), &none));
    }
};

// Supplies a main with a QCoreApplication, so no display is needed. The moc output included next
// refers to the test class and has to stay below it.
QTEST_GUILESS_MAIN(TestTypedStream)
#include "tst_typedstream.moc"
