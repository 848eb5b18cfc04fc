// People whose cards say they have died, read from real vCard files: the list window shows
// them marked, with the age they reached; the announcement leaves them out unless asked.

#include "addressbook/vcardaddressbook.h"
#include "announce/announceselection.h"
#include "listwindow/allbirthdaysmodel.h"
#include "listwindow/sortkeys.h"
#include "model/qmanniversary.h"
#include "model/qmbirthday.h"
#include "settings/settingskeys.h"
#include "store/addressbookeventsource.h"
#include "store/addressbookpeoplesource.h"
#include "store/qmevents.h"
#include "testenvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// vCard lines end in CR LF, so the plain newlines of the literals are turned into that. The text
// is copied first because replace works in place.
void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(text).replace("\n", "\r\n"));
}

} // namespace

class TestDeceased : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ScopedSettings> m_settings;
    std::unique_ptr<ScopedClock> m_clock;
    std::unique_ptr<VCardAddressBook> m_book;

    // The source the application gives its store: the events of the book.
    std::shared_ptr<AddressBookEventSource> people()
    {
        // The function looks up m_book at each call, so it must be called only between init and
        // cleanup, while there is a book.
        return std::make_shared<AddressBookPeopleSource>(
            [this]() -> AddressBook& { return *m_book; });
    }

    // Gives each person's birthday first and then one anniversary for each further date on the
    // card. The tests rely on this order: lastingIdentities picks events by index.
    QMEventList events()
    {
        QMEventList list;
        for (const ABPersonPtr& person : m_book->people()) {
            list.append(QMBirthday::eventWithABPerson(*person));
            const ABMultiValue dates =
                person->valueForProperty(kABOtherDateComponentsProperty).value<ABMultiValue>();
            for (qsizetype i = 0; i < dates.count(); ++i)
                list.append(
                    QMAnniversary::anniversaryWithABPerson(*person, dates.identifierAtIndex(i)));
        }
        return list;
    }

private Q_SLOTS:
    void init()
    {
        // Born 9 December 1906, married 15 June 1930, died 1 January 1992: a full date of death,
        // from which both ages can be worked out exactly.
        write(m_dir.filePath("grace.vcf"),
              "BEGIN:VCARD\nVERSION:4.0\nUID:grace\nFN:Grace Hopper\nN:Hopper;Grace;;;\n"
              "BDAY:19061209\nANNIVERSARY:19300615\nDEATHDATE:19920101\nEND:VCARD\n");
        // The first card has neither UID nor FN, so its name comes from N. The other two have a
        // death known only by its year and one given as free text.
        write(m_dir.filePath("more.vcf"),
              "BEGIN:VCARD\nVERSION:3.0\nN:Living;Liv;;;\nBDAY:1980-12-10\nEND:VCARD\n"
              "BEGIN:VCARD\nVERSION:4.0\nUID:year\nFN:Year Only\nBDAY:19011215\n"
              "DEATHDATE:1950\nEND:VCARD\n"
              "BEGIN:VCARD\nVERSION:4.0\nUID:text\nFN:Text Only\nBDAY:18001211\n"
              "DEATHDATE;VALUE=text:long ago\nEND:VCARD\n");
        m_settings = std::make_unique<ScopedSettings>();
        m_settings->store().setObject(QStringList{m_dir.path()}, Keys::AddressBookLocations);
        // The four birthdays fall on 9, 10, 11 and 15 December, a few days after this date, while
        // the wedding day in June is far off.
        m_clock = std::make_unique<ScopedClock>(QDate(2025, 12, 5));
        // Made last, when the card files are already in the folder.
        m_book = std::make_unique<VCardAddressBook>(QStringList{m_dir.path()});
    }

    void cleanup()
    {
        // Taken down in the reverse order of init, so the book goes while clock and settings still
        // stand.
        m_book.reset();
        m_clock.reset();
        m_settings.reset();
    }

    void theListShowsThemMarkedWithTheAgeTheyReached()
    {
        AllBirthdaysModel model;
        model.setBirthdays(events());
        QStringList rows;
        // Each row becomes "shown name|age|name for editing", which proves that the mark is in the
        // shown text only.
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row, ListColumn::Name).data().toString() + u'|' +
                        model.index(row, ListColumn::Age).data().toString() + u'|' +
                        model.index(row, ListColumn::Name).data(Qt::EditRole).toString();
        // 9 December 1906 to 1 January 1992 makes 85 full years, 15 June 1930 to the same day 61.
        // The living person turns 45 five days after the clock's date and is still 44. A death
        // given as text leaves the age empty but keeps the mark.
        QCOMPARE(rows, (QStringList{
                           "Grace Hopper \u2020|85|Grace Hopper",
                           // the wedding's years end with her death as well
                           "Grace Hopper (Anniversary) \u2020|61|Grace Hopper (Anniversary)",
                           "Liv Living|44|Liv Living",
                           // died in 1950: at least 48, perhaps 49
                           "Year Only \u2020|48|Year Only",
                           "Text Only \u2020||Text Only",
                       }));
    }

    void theAnnouncementLeavesThemOutUnlessAsked()
    {
        QMEvents store(
            QMEvents::Parts{m_settings->store(), testHub(), people()}); // the address book's people
        // Asks the store afresh on each call, so the second call sees the changed setting without
        // a new store.
        auto announced = [&] {
            QStringList names;
            for (const QMEventPtr& e : AnnounceSelection::birthdaysToAnnounce(
                     store, QMEvent::currentDateComponents(), QDateTime()))
                names << e->name();
            return names;
        };
        QCOMPARE(announced(), QStringList{"Liv Living"});
        m_settings->store().setBool(true, Keys::AnnounceDeceased);
        // The names come in the order of their days, 9, 10, 11 and 15 December, not in the order
        // of the cards.
        QCOMPARE(announced(),
                 (QStringList{"Grace Hopper", "Liv Living", "Text Only", "Year Only"}));
    }

    // Only a card's own UID names the feed's events; a card without one is known by its
    // name and date, which stay the same on every machine.
    void lastingIdentities()
    {
        const QMEventList list = events();
        // The literal is split because a hex escape takes in every hex digit that follows: the B,
        // D and A of BDAY would become part of it. The date below is split off for the same
        // reason.
        QCOMPARE(list[0]->lastingIdentity(), QStringLiteral("card\x1fgrace\x1f" "BDAY"));
        // Only the start is compared; the rest of the anniversary's identity is left open.
        QVERIFY(list[1]->lastingIdentity().startsWith(QStringLiteral("card\x1fgrace\x1fqm")));
        QCOMPARE(list[2]->lastingIdentity(), QStringLiteral("birthday\x1fLiv Living\x1f" "1980-12-10"));
    }
};

QTEST_MAIN(TestDeceased)
#include "tst_deceased.moc"
