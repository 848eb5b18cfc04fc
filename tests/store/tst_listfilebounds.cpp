// The list readers' worst cases: files made so that reading them takes far more memory or time
// than their size, a reader running out of memory, the one reading of a leading U+FEFF in every
// form, and the files we refuse though libplist reads them.

#include "craftedlists.h"
#include "formats/archive/keyedunarchiver.h"
#include "formats/archive/plistcheck.h"
#include "store/listfilecoding.h"
#include "typedstreamwriter.h"

#include <QTest>
#include <new>
#include <plist/plist.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList namesOf(const ListFileCoding::Decoded& decoded)
{
    QStringList names;
    for (const auto& b : decoded.birthdays)
        names.append(b->name());
    return names;
}

// The same property list in libplist's XML form.
QByteArray asXml(const QByteArray& binary)
{
    plist_t tree = nullptr;
    plist_from_bin(binary.constData(), uint32_t(binary.size()), &tree);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(tree, &xml, &length);
    QByteArray out(xml, qsizetype(length));
    free(xml);
    plist_free(tree);
    return out;
}

bool libplistReads(const QByteArray& data)
{
    plist_t tree = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &tree);
    const bool read = tree != nullptr;
    plist_free(tree);
    return read;
}

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

class TestListFileBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 2,000,000 record numbers pointing at one record's bytes, each built on its own with a
    // name of 250 characters: 36 MB that would take gigabytes. Every copy is counted, so the
    // file is refused when the copies pass its size; outside the sanitizers the whole read
    // stays within 200 MB of address space.
    void aRecordReachedOverAndOverIsRefused()
    {
        const QByteArray crafted = crowdedList(2000000, 250);
        qInfo("crafted file of %.1f MB", double(crafted.size()) / 1e6);
        QString reason;
        QVERIFY2(PlistCheck::isSafeToParse(crafted, &reason), qPrintable(reason));
        QMError error;
        QVERIFY(!ListFileCoding::decodeKeyed(crafted, &error));
        QCOMPARE(error.code, qint64(4864));
        QVERIFY2(error.toString().contains(QLatin1String("reached over and over")),
                 qPrintable(error.toString()));
        if (sanitized())
            return; // the sanitizers' own memory is no measure
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit limit{200u << 20, 200u << 20};
            ::setrlimit(RLIMIT_AS, &limit);
            QMError e;
            ::_exit(ListFileCoding::decodeKeyed(crafted, &e) || e.code != 4864 ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "not refused within 200 MB");
    }

    // Real files copy each record's bytes once: their own names, or the names the other
    // platform's archiver shares between records with the same one.
    void realFilesStayWithinTheBound_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<bool>("sharedName");
        QTest::newRow("20,000 names of their own") << 20000 << 250 << false;
        QTest::newRow("one short name shared by 20,000") << 20000 << 24 << true;
    }
    void realFilesStayWithinTheBound()
    {
        QFETCH(int, records);
        QFETCH(int, nameLength);
        QFETCH(bool, sharedName);
        const QByteArray data = sharedName ? crowdedList(records, nameLength, true) : [&] {
            ListFileCoding::BirthdayList list;
            for (int i = 0; i < records; ++i)
                list.append(Birthday::birthdayWithName(QString(nameLength - 6, u'x') +
                                                           QString::number(100000 + i),
                                                       DateComponents(), true, false));
            return ListFileCoding::encode(list);
        }();
        QMError error;
        const auto decoded = ListFileCoding::decodeKeyed(data, &error);
        QVERIFY2(decoded, qPrintable(error.toString()));
        QCOMPARE(decoded->birthdays.size(), records);
        QCOMPARE(decoded->birthdays.first()->name().size(), nameLength);
    }

    // The older spelling of the list's elements, "NS.object.0", "NS.object.1", …, read in one
    // pass over the dictionary (bench_listbounds times 80,000): in order, up to the first
    // number missing, each key as a look-up finds it; both readers alike.
    void theOlderSpellingIsReadInOrder()
    {
        const QByteArray data = crowdedList(80000, 12, true);
        QMError error;
        const auto decoded = ListFileCoding::decodeKeyed(data, &error);
        QVERIFY2(decoded, qPrintable(error.toString()));
        QCOMPARE(decoded->birthdays.size(), 80000);
        QVERIFY(decoded->rootIsList);
        const auto throughXml =
            ListFileCoding::decodeKeyed(asXml(crowdedList(300, 12, true)), &error);
        QVERIFY2(throughXml, qPrintable(error.toString()));
        QCOMPARE(throughXml->birthdays.size(), 300);
    }

    // Running out of memory anywhere in a read is a damaged file, in either form: the read
    // fails with the read-corrupt error and nothing of the file is used.
    void runningOutOfMemoryIsADamagedFile_data()
    {
        QTest::addColumn<bool>("xml");
        QTest::newRow("binary") << false;
        QTest::newRow("XML") << true;
    }
    void runningOutOfMemoryIsADamagedFile()
    {
        QFETCH(bool, xml);
        QByteArray data = crowdedList(50, 10, true);
        if (xml)
            data = asXml(data);
        int built = 0;
        QMError error;
        const auto root = KeyedUnarchiver::decodeRoot(
            data, QStringLiteral("Birthday"),
            [&](KeyedDecoder&) {
                if (++built == 20)
                    throw std::bad_alloc();
            },
            &error);
        QVERIFY(!root);
        QCOMPARE(built, 20);
        QCOMPARE(error.code, qint64(4864));
        QVERIFY2(error.toString().contains(QLatin1String("memory")), qPrintable(error.toString()));
    }

    // A name that begins with U+FEFF keeps it, whatever else it holds and whichever form and
    // reader reads it: it is part of the name, not a byte order mark.
    void aLeadingByteOrderMarkIsPartOfTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("before a name") << QStringLiteral("\uFEFFAda");
        QTest::newRow("with a surrogate pair") << QStringLiteral("\uFEFFAda \U0001F382");
        QTest::newRow("alone") << QStringLiteral("\uFEFF");
        QTest::newRow("twice") << QStringLiteral("\uFEFF\uFEFFAda");
        QTest::newRow("in the middle only") << QStringLiteral("A\uFEFFda");
    }
    void aLeadingByteOrderMarkIsPartOfTheName()
    {
        QFETCH(QString, name);
        const QByteArray binary = ListFileCoding::encode(
            {Birthday::birthdayWithName(name, DateComponents(), true, false)});
        QMError error;
        for (const QByteArray& form : {binary, asXml(binary)}) {
            const auto decoded = ListFileCoding::decodeKeyed(form, &error);
            QVERIFY2(decoded, qPrintable(error.toString()));
            QCOMPARE(namesOf(*decoded), QStringList{name});
            const auto libplist = KeyedUnarchiver::decodeRootThroughLibplist(
                form, QStringLiteral("Birthday"),
                [&](KeyedDecoder& d) {
                    QCOMPARE(d.decodeStringForKey(QStringLiteral("name")), std::optional(name));
                },
                &error);
            QVERIFY(libplist);
        }
        using W = TypedStreamWriter;
        const QByteArray older = W::birthdayFile(
            {{{"name", [&](W& w) { w.string(name); }}, {"active", [](W& w) { w.number(1, 'c'); }}}},
            false);
        QString reason;
        const auto decoded = ListFileCoding::decodeOlderForm(older, &reason);
        QVERIFY2(decoded, qPrintable(reason));
        QCOMPARE(namesOf(*decoded), QStringList{name});
    }

    // Files that libplist reads but we refuse: the safe direction, each kept so on purpose
    // (docs/reliability.md): an object inside the header, references wider than eight bytes,
    // a length written as a 16-byte integer.
    void refusedThoughLibplistReadsThem_data()
    {
        QTest::addColumn<QByteArray>("data");
        {
            WidePlist p(1, 1);
            const int inHeader = p.add(WidePlist::ascii("x"));
            const int top = p.add(p.refs(0xA, {inHeader}));
            p.setOffset(inHeader, 0); // "bp": a UTF-16 text of two units, "pl" and "is"
            QTest::newRow("an object inside the header") << p.finish(top);
        }
        for (const int width : {9, 255}) {
            WidePlist p(width, 1);
            const int text = p.add(WidePlist::ascii("x"));
            const int top = p.add(p.refs(0xA, {text}));
            QTest::newRow(qPrintable(QStringLiteral("references of %1 bytes").arg(width)))
                << p.finish(top);
        }
        {
            WidePlist p(1, 1);
            const int text =
                p.add(QByteArray(1, char(0x5F)) + char(0x14) + WidePlist::sized(3, 16) + "abc");
            const int top = p.add(p.refs(0xA, {text}));
            QTest::newRow("a length as a 16-byte integer") << p.finish(top);
        }
    }
    void refusedThoughLibplistReadsThem()
    {
        QFETCH(QByteArray, data);
        QVERIFY(libplistReads(data));
        QString reason;
        QVERIFY(!PlistCheck::isSafeToParse(data, &reason));
        QVERIFY(!reason.isEmpty());
        QMError error;
        QVERIFY(!ListFileCoding::decodeKeyed(data, &error));
        QCOMPARE(error.code, qint64(4864));
    }
};

QTEST_GUILESS_MAIN(TestListFileBounds)
#include "tst_listfilebounds.moc"
