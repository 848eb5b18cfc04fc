// The events of Thunderbird's people, as the list window and the announcement use them: the
// Active and Locked boxes work as on every other book (the flags land in our own file and
// come back after a restart), a date stays Thunderbird's, the book keeps its bytes.

#include "addressbook/sourceflagstore.h"
#include "model/qmanniversary.h"
#include "model/qmbirthday.h"
#include "thunderbird/thunderbirdaddressbook.h"
#include "thunderbirdbooks.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray hashOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

} // namespace

class TestThunderbirdEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flagsAsEverywhereDatesStayThunderbirds();
};

void TestThunderbirdEvents::flagsAsEverywhereDatesStayThunderbirds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abook.sqlite"));
    const QString location = QStringLiteral("thunderbird:") + path;
    {
        ThunderbirdBooks::Book book(path, ThunderbirdBooks::Layout::Current);
        book.addVCardCard(QStringLiteral("ann"),
                          ThunderbirdBooks::vcard(QStringLiteral("ann"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                                                  {"BDAY:19800512", "ANNIVERSARY;PROP-ID=wed:20100612",
                                                   "X-ANNIVERSARY;PROP-ID=met:20050101"}));
    }
    const QByteArray bytes = hashOf(path);
    const QString flagFile = dir.filePath(QStringLiteral("data/Quillmere/read-only-sources.flags"));
    {
        SourceFlagStore flags(flagFile);
        ThunderbirdAddressBook ab(location, flags);
        const ABPersonPtr ann = ab.recordForUniqueId(QStringLiteral("ann"));
        QVERIFY(ann);
        const auto birthday = QMBirthday::eventWithABPerson(*ann);
        const auto wedding = QMAnniversary::anniversaryWithABPerson(*ann, QStringLiteral("wed"));
        const auto met = QMAnniversary::anniversaryWithABPerson(*ann, QStringLiteral("met"));
        QCOMPARE(birthday->name(), QStringLiteral("Ann Lee"));
        QVERIFY(birthday->active() && !birthday->locked());
        birthday->setLocked(true);
        wedding->setActive(false);
        met->setLocked(true);
        QVERIFY(birthday->locked());
        QVERIFY(!wedding->active() && !wedding->locked());
        QVERIFY(met->active() && met->locked());
        QVERIFY(!ab.hasUnsavedChanges()); // each box saves at once
        // A date is Thunderbird's to change.
        birthday->setDateComponents(DateComponents(1981, 1, 1, Calendar::gregorian()));
        QCOMPARE(birthday->dateComponents()->year, 1980);
    }
    QCOMPARE(hashOf(path), bytes);
    // After a restart the flags come from our file.
    SourceFlagStore flags(flagFile);
    ThunderbirdAddressBook ab(location, flags);
    const ABPersonPtr ann = ab.recordForUniqueId(QStringLiteral("ann"));
    QVERIFY(QMBirthday::eventWithABPerson(*ann)->locked());
    QVERIFY(!QMAnniversary::anniversaryWithABPerson(*ann, QStringLiteral("wed"))->active());
    QVERIFY(QMAnniversary::anniversaryWithABPerson(*ann, QStringLiteral("met"))->locked());
    // Unlocked again, nothing of the person is left in the file.
    QMBirthday::eventWithABPerson(*ann)->setLocked(false);
    QMAnniversary::anniversaryWithABPerson(*ann, QStringLiteral("wed"))->setActive(true);
    QMAnniversary::anniversaryWithABPerson(*ann, QStringLiteral("met"))->setLocked(false);
    const QHash<QString, QVariant> left = SourceFlagStore(flagFile).flagsOf(location, QStringLiteral("ann"));
    QCOMPARE(left, (QHash<QString, QVariant>{{QStringLiteral("harbordyne.Quillmere.locked"), qint64(0)}}));
    QCOMPARE(hashOf(path), bytes);
}

QTEST_GUILESS_MAIN(TestThunderbirdEvents)
#include "tst_thunderbirdevents.moc"
