// The list of address-book locations in the preferences window, against the real address book.

#include "addressbook/addressbook.h"
#include "app/application.h"
#include "platform/localization.h"
#include "preferences/addressbooklocations.h"
#include "preferences/discoveredaddressbooks.h"
#include "preferences/preferencescontroller.h"
#include "scripteddialogs.h"
#include "settings/defaults.h"
#include "settings/settingskeys.h"
#include "settings/updater.h"
#include "testenvironment.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Drives the locations list through a real Application, so a click travels from the button to the
// settings and on to the address book, whose problems come back as text in the list. The file and
// folder choosers and the search for address books are replaced by lambdas, so no dialog opens and
// the results do not depend on the computer.
class TestAddressBookLocations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected list texts are English, so the language is fixed before a window is built.
    void initTestCase() { Localization::install(QLocale(QStringLiteral("en_US"))); }

    void addressBookLocationsWithTheirProblems()
    {
        ScopedSettings settings;
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("cards")));
        // This file can be read but holds no vCard, so adding it succeeds and then yields a
        // problem to show.
        QFile bad(dir.filePath(QStringLiteral("bad.vcf")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("hello\n");
        bad.close();
        // The real address book, as the application makes it from the settings and keeps it
        // in step with them.
        Application::Parts parts;
        parts.settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("q.conf")));
        Application application(std::move(parts));
        Defaults::registerDefaults(application.settings());
        // A stored empty list wins over a registered default, so the list starts empty whatever
        // the defaults contain.
        application.settings().setObject(QStringList(), Keys::AddressBookLocations);
        {
            Updater updater{application.settings()};
            PreferencesController controller(
                PreferencesParts{updater, application.addressBook(), application.settings(),
                                 application.notifications(), dialogs});
            controller.showWindow();
            AddressBookLocations& locations = *controller.ui().addressBookLocations;
            // Both choosers capture this by reference and read it when a button is clicked, so it
            // has to be set before each click. An empty string stands for a cancelled dialog.
            QString answer;
            locations.setFolderChooser([&](QWidget*) { return answer; });
            locations.setFileChooser([&](QWidget*) { return answer; });

            answer = dir.filePath(QStringLiteral("cards"));
            locations.addFolderButton()->click();
            answer = dir.filePath(QStringLiteral("bad.vcf"));
            locations.addFileButton()->click();
            locations.addFileButton()->click(); // once is enough
            answer.clear();                     // cancelled
            locations.addFolderButton()->click();
            const QStringList both{dir.filePath(QStringLiteral("cards")),
                                   dir.filePath(QStringLiteral("bad.vcf"))};
            // Four clicks leave two entries, in the order they were added: the repeated file and
            // the cancelled folder add nothing.
            QCOMPARE(application.settings().stringArrayForKey(Keys::AddressBookLocations), both);
            QCOMPARE(locations.list()->count(), 2);
            QCOMPARE(locations.list()->item(0)->text(), QStringLiteral("vCard folder: ") + both.at(0));
            // Only the start is compared, because the problem with the file follows the path in
            // the same item.
            QVERIFY(locations.list()->item(1)->text().startsWith(QStringLiteral("vCard file: ") + both.at(1)));
            QVERIFY2(locations.list()->item(1)->text().contains(QLatin1String("holds no vCard")),
                     qPrintable(locations.list()->item(1)->text()));
            QVERIFY(!locations.list()->item(1)->icon().isNull());

            // Nothing is selected yet, so there is nothing to remove; the selection on the next
            // line has to enable the button before the click can work.
            QVERIFY(!locations.removeButton()->isEnabled());
            locations.list()->item(1)->setSelected(true);
            locations.removeButton()->click();
            QCOMPARE(application.settings().stringArrayForKey(Keys::AddressBookLocations),
                     QStringList{both.at(0)});
            // The one problem came from bad.vcf, so an empty list shows that the removal reached
            // the address book and not just the settings.
            QVERIFY(application.addressBook().readProblems().isEmpty());
            QCOMPARE(locations.list()->count(), 1);
        }
    }

    void problemsBelongToTheirLocation_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("mine");
        QTest::newRow("the location") << "'/home/a/contacts': not readable" << true;
        QTest::newRow("inside it") << "'/home/a/contacts/x/1.vcf': holds no vCard" << true;
        // The neighbour's path begins with the same characters, so a plain prefix test would claim
        // it. The match has to end at the closing quote or at a slash: "contacts/x" belongs,
        // "contacts2" does not.
        QTest::newRow("a neighbour") << "'/home/a/contacts2/1.vcf': holds no vCard" << false;
        QTest::newRow("no path") << "something else" << false;
    }

    void problemsBelongToTheirLocation()
    {
        QFETCH(QString, problem);
        QFETCH(bool, mine);
        QCOMPARE(
            AddressBookLocations::problemsForLocation(QStringLiteral("/home/a/contacts"), {problem})
                .size(),
            mine ? 1 : 0);
    }

    // What is found on this computer and not in the list yet is offered with an Add button,
    // whatever its kind; once added it is in the list, marked with its kind, and no longer
    // offered.
    void offersTheAddressBooksFound()
    {
        ScopedSettings settings;
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("family")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("work")));
        Application::Parts parts;
        parts.settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("q.conf")));
        Application application(std::move(parts));
        Defaults::registerDefaults(application.settings());
        // Stored without a trailing slash, while the finder below reports the same folder as
        // "family/".
        application.settings().setObject(QStringList{dir.filePath(QStringLiteral("family"))},
                                         Keys::AddressBookLocations);
        // A Thunderbird location is the file's path behind a "thunderbird:" prefix, and the same
        // string is expected in the settings once it has been added.
        const QString bird = QStringLiteral("thunderbird:") + dir.filePath(QStringLiteral("abook.sqlite"));
        DiscoveryResult found;
        found.sources = {{dir.filePath(QStringLiteral("family/")), LocationKind::VCardFolder,
                          QStringLiteral("family"), QStringLiteral("khard"), {}},
                         {dir.filePath(QStringLiteral("work")), LocationKind::VCardFolder,
                          QStringLiteral("work"), QStringLiteral("vdirsyncer"), {}},
                         {bird, LocationKind::Thunderbird, QStringLiteral("Personal Address Book"),
                          QStringLiteral("Thunderbird"), QStringLiteral("default")}};
        Updater updater{application.settings()};
        PreferencesController controller(
            PreferencesParts{updater, application.addressBook(), application.settings(),
                             application.notifications(), dialogs});
        // Set before the window is shown, so the offers come from the three sources above and not
        // from a search of the computer.
        controller.setAddressBookDiscovery([&] { return found; });
        controller.showWindow();
        AddressBookLocations& locations = *controller.ui().addressBookLocations;
        DiscoveredAddressBooks* offered = locations.found();
        // The folder in use is not offered again, however the finder spells it.
        QCOMPARE(offered->offered().size(), 2);
        QVERIFY(!offered->isHidden());
        QCOMPARE(DiscoveredAddressBooks::textFor(offered->offered().at(1)),
                 QStringLiteral("Thunderbird (default): Personal Address Book — Thunderbird"));
        QPushButton* addBird = offered->addButtons().at(1);
        // Assistive technology announces this name, so it says which address book the button adds.
        QCOMPARE(addBird->accessibleName(), QStringLiteral("Add Thunderbird (default): Personal Address Book"));
        // The button must be reachable with the Tab key, not just with the mouse.
        QVERIFY(addBird->focusPolicy() & Qt::TabFocus);
        addBird->click();
        QCOMPARE(application.settings().stringArrayForKey(Keys::AddressBookLocations),
                 (QStringList{dir.filePath(QStringLiteral("family")), bird}));
        // Only the first line is compared; abook.sqlite was not created here, so a problem may
        // follow on further lines.
        QCOMPARE(locations.list()->item(1)->text().section(u'\n', 0, 0), QStringLiteral("Thunderbird: ") + bird);
        QCOMPARE(offered->offered().size(), 1);
        // The buttons are fetched again because the offers changed with the first click; the
        // remaining one is for "work".
        offered->addButtons().first()->click();
        QVERIFY(offered->offered().isEmpty());
        QVERIFY(offered->isHidden());
        // The family folder, Thunderbird and "work" make three.
        QCOMPARE(application.settings().stringArrayForKey(Keys::AddressBookLocations).size(), 3);
    }
};

QTEST_MAIN(TestAddressBookLocations)
#include "tst_addressbooklocations.moc"
