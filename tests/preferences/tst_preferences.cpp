/*
 * Drives a preferences window through its own widgets and checks what reaches the settings store,
 * which notifications and signals go out, and what the window shows or tells a screen reader. The
 * tests build a controller over a scoped store, in many cases seeded by a callback, act on a
 * control and then read the store back. Slots ending in _data fill a table, and the slot of the
 * same name runs once per row with a fresh fixture. The interface language is shared by the whole
 * process: English is installed before the first test and put back after the German one, because
 * the other tests compare English text.
 */
#include "platform/localization.h"
#include "preferences/addressbooklocations.h"
#include "preferences/fontfields.h"
#include "preferences/qmcolorwell.h"
#include "preferencestestsupport.h"
#include "settings/archiving.h"
#include "settings/guivalues.h"
#include "settings/settingskeys.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QListView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

// How a table row operates its control. Check, Uncheck and Mixed act on a check box and ignore the
// row's input; the other kinds take the input as a number or as text to type.
enum class Change
{
    Check,
    Uncheck,
    // The partly checked state, set on a box that was switched on first, so that a stored false is
    // a real change and not the value it started from.
    Mixed,
    Value, // spin box, slider or combo box index
    Radio, // the button of that id in the group
    Text,
};

// The controller signal a row expects exactly once. The other one must stay silent, and with None
// both must.
enum class Signal
{
    None,
    Corner,
    DockBlink,
};

} // namespace

// QTest columns and QFETCH need a metatype for the types they carry. The macro specialises a Qt
// template, so it has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Signal)

class TestPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other slots, so expected texts and number formats do not
    // depend on the language of the machine.
    void initTestCase() { Localization::install(QLocale(QStringLiteral("en_US"))); }

    // Finds the controls by walking the widget tree instead of using a list, so a control added
    // later without an accessible name fails here by itself.
    void theWindowIsTitledAndEveryControlNamed()
    {
        PreferencesFixture f;
        QWidget* window = f.controller.window();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Preferences"));
        int controls = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Base classes are tested where possible, so push buttons, radio buttons and check
            // boxes all pass as QAbstractButton, and each kind of list or table as
            // QAbstractItemView.
            const bool isControl =
                qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) ||
                qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractItemView*>(w);
            // The parts Qt builds inside a control are named through the control.
            if (!isControl || qobject_cast<QScrollBar*>(w) ||
                qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                qobject_cast<QComboBox*>(w->parentWidget()) ||
                qobject_cast<QAbstractScrollArea*>(w->parentWidget()) ||
                w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            ++controls;
            QVERIFY2(!w->accessibleName().isEmpty(),
                     qPrintable(QStringLiteral("%1 %2").arg(w->metaObject()->className(),
                                                            w->objectName())));
        }
        // Guards the loop itself: if the filter skipped everything, the name checks would pass
        // without having looked at a single control.
        QVERIFY(controls > 30);
        // Showing it again keeps the one window.
        f.controller.showWindow();
        // Compares addresses, so a second window with the same content would fail.
        QCOMPARE(f.controller.window(), window);
    }

    // As a screen reader reads it: a dialog, the screen list called "Screen" with its current
    // item as the value, and colour wells as buttons that say their colour.
    void aScreenReaderHearsWhatEachControlIs()
    {
        PreferencesFixture f([](SettingsStore& s) {
            // The channels 1e, 90 and ff are what the well must read out below as #1E90FF.
            Archiving::archiveObject(fromQColor(QColor(0x1e, 0x90, 0xff)), Keys::StyleTodayColor, s);
            // An alpha of 204 out of 255 is 0.8, which the background well must read out as
            // "opacity 80%".
            Archiving::archiveObject(fromQColor(QColor(0, 0, 0, 204)), Keys::StyleBackgroundColor,
                                     s);
        });
        const PreferencesUi& ui = f.controller.ui();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f.controller.window());
        QCOMPARE(window->role(), QAccessible::Dialog);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Preferences"));

        QAccessibleInterface* screen = QAccessible::queryAccessibleInterface(ui.announceScreen);
        QCOMPARE(screen->role(), QAccessible::ComboBox);
        QCOMPARE(screen->text(QAccessible::Name), QStringLiteral("Screen"));
        // The expected value is taken from the combo box and not written out, since the first
        // entry depends on the stored choice. The check after it keeps two empty strings from
        // passing as equal.
        QCOMPARE(screen->text(QAccessible::Value), ui.announceScreen->currentText());
        QVERIFY(!screen->text(QAccessible::Value).isEmpty());
        QCOMPARE(screen->childCount(), 1);
        // Assistive tools open the list through this action, so the role and the name alone would
        // not be enough to operate it.
        QVERIFY(screen->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()));

        // The name says which colour the well sets and the description says its present value. An
        // opaque colour is read as the hex code alone, while one with transparency adds its
        // opacity.
        QAccessibleInterface* today = QAccessible::queryAccessibleInterface(ui.styleTodayColor);
        QCOMPARE(today->role(), QAccessible::Button);
        QCOMPARE(today->text(QAccessible::Name), QStringLiteral("Today colour"));
        QCOMPARE(today->text(QAccessible::Description), QStringLiteral("#1E90FF"));
        QCOMPARE(QAccessible::queryAccessibleInterface(ui.styleBackgroundColor)
                     ->text(QAccessible::Description),
                 QStringLiteral("#000000, opacity 80%"));
        // The well the panel's picks go to is told apart without a checked state.
        ui.styleTodayColor->click();
        QVERIFY(ui.styleTodayColor->isActive());
        QVERIFY(!today->state().checkable);
    }

    // The window opens no larger than the screen, whatever frame was kept, with its sections as
    // tabs that scroll where the screen is too small.
    void theWindowFitsTheScreen()
    {
        // The available geometry leaves out space reserved by the desktop, such as panels, so it
        // is a tighter limit than the full screen size.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        PreferencesFixture f([](SettingsStore& s) {
            // A throwaway widget produces the saved frame in Qt's own geometry format. At 2995
            // pixels high it is meant to be taller than the screen, so the restored window has to
            // be cut down to pass.
            QWidget tall;
            tall.resize(914, 2995);
            s.setObject(tall.saveGeometry(), PreferencesController::FrameKey);
        });
        QWidget* window = f.controller.window();
        QVERIFY2(window->height() <= available.height() && window->width() <= available.width(),
                 qPrintable(QStringLiteral("%1x%2").arg(window->width()).arg(window->height())));
        auto* sections = window->findChild<QTabWidget*>(QStringLiteral("sections"));
        QVERIFY(sections);
        QStringList titles;
        for (int i = 0; i < sections->count(); ++i)
            titles.append(sections->tabText(i));
        // The order counts as well as the titles: speaksGerman picks the address book tab by its
        // index, 3.
        QCOMPARE(titles, (QStringList{"Announcement", "Window", "Style", "Address Book", "General"}));
        // Every setting's control is on one of them.
        for (QWidget* control : {static_cast<QWidget*>(f.controller.ui().startAtLogin),
                                 static_cast<QWidget*>(f.controller.ui().addressBookEditor),
                                 static_cast<QWidget*>(f.controller.ui().styleMissedFontButton)}) {
            // Stays null when no tab holds the control. The search uses isAncestorOf because a
            // control can sit several levels below its page, inside layouts' containers and scroll
            // areas.
            QWidget* page = nullptr;
            for (int i = 0; i < sections->count(); ++i)
                if (sections->widget(i)->isAncestorOf(control))
                    page = sections->widget(i);
            QVERIFY(page);
        }
        // QApplication reports a focus widget only while one of its windows is active, so the
        // focus check has to wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::focusWidget(), f.controller.ui().announceDays);
    }

    // Installs German before the fixture is built, so that the controller creates its window and
    // fills its lists in that language.
    void speaksGerman()
    {
        Localization::install(QLocale(QStringLiteral("de_DE")));
        PreferencesFixture f;
        QCOMPARE(f.controller.window()->windowTitle(), QStringLiteral("Einstellungen"));
        QCOMPARE(f.controller.ui().announceScreen->itemText(0), QStringLiteral("Hauptbildschirm"));
        QCOMPARE(f.controller.ui().startAtLogin->text(), QStringLiteral("Beim Anmelden starten"));
        QCOMPARE(f.controller.window()->findChild<QTabWidget*>(QStringLiteral("sections"))->tabText(3),
                 QStringLiteral("Adressbuch"));
        // Puts English back for the tests that run after this one, since the installed language
        // outlives the fixture.
        Localization::install(QLocale(QStringLiteral("en_US")));
    }

    // Each row names the control to operate, the change and its input, the key to read back, the
    // value expected there, the notifications expected in order, and the signal. In these rows the
    // control is looked up by the same string as the setting's key.
    void eachControlStoresItsSetting_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("posted");
        QTest::addColumn<Signal>("signal");

        const QStringList prefs{QStringLiteral("PrefsChangedNotification")};
        const QStringList none;
        // Keeps the rows short and makes "no signal" the default. Rows for check boxes pass {} as
        // input, which becomes an invalid QVariant that the test does not read.
        auto row = [](const char* name, const QString& control, Change change,
                      const QVariant& input, const QString& key, const QVariant& stored,
                      const QStringList& posted, Signal signal = Signal::None) {
            QTest::newRow(name) << control << change << input << key << stored << posted << signal;
        };
        row("days", Keys::AnnounceDays, Change::Value, 14, Keys::AnnounceDays, 14, prefs);
        // Asks for more than the spin box allows: 400 is cut to 365 by the control, and the store
        // must hold the cut value and not the one asked for.
        row("days at the top", Keys::AnnounceDays, Change::Value, 400, Keys::AnnounceDays, 365,
            prefs);
        // The input of a radio row is the button's id, and the same number is what gets stored.
        // The corner is reported by its own signal, so no notification is expected.
        row("corner bottom left", Keys::AnnounceCorner, Change::Radio, 2, Keys::AnnounceCorner, 2,
            none, Signal::Corner);
        row("corner top left", Keys::AnnounceCorner, Change::Radio, 0, Keys::AnnounceCorner, 0,
            none, Signal::Corner);
        row("initial show", Keys::AnnounceInitialShow, Change::Uncheck, {},
            Keys::AnnounceInitialShow, false, none);
        row("close quits", Keys::AnnounceCloseQuits, Change::Check, {}, Keys::AnnounceCloseQuits,
            true, none);
        row("don't show if empty", Keys::AnnounceDontShowIfEmpty, Change::Check, {},
            Keys::AnnounceDontShowIfEmpty, true, none);
        row("bounce", Keys::AnnounceBounceDockIcon, Change::Uncheck, {},
            Keys::AnnounceBounceDockIcon, false, none);
        // Like the corner, this setting is reported by a signal of the controller and posts no
        // notification.
        row("dock badge off", Keys::DockShowTodays, Change::Uncheck, {}, Keys::DockShowTodays,
            false, none, Signal::DockBlink);
        row("missed off", Keys::AnnounceShowMissed, Change::Uncheck, {}, Keys::AnnounceShowMissed,
            false, prefs);
        row("layering floating", Keys::AnnounceLayering, Change::Radio, 1, Keys::AnnounceLayering,
            1, prefs);
        row("layering hidden", Keys::AnnounceLayering, Change::Radio, 2, Keys::AnnounceLayering, 2,
            prefs);
        row("row height", Keys::AnnounceAddToRowHeight, Change::Value, 7,
            Keys::AnnounceAddToRowHeight, 7, prefs);
        // The same limit check for the row height: 25 is cut to 20 before it is stored.
        row("row height at the top", Keys::AnnounceAddToRowHeight, Change::Value, 25,
            Keys::AnnounceAddToRowHeight, 20, prefs);
        row("februarian", Keys::Februarian, Change::Check, {}, Keys::Februarian, true, prefs);
        // Only a fully checked box counts as on. The box starts on with true stored, goes to
        // partly checked, and the store must then hold false.
        row("februarian mixed", Keys::Februarian, Change::Mixed, {}, Keys::Februarian, false,
            prefs);
        row("nickname", Keys::UseNickname, Change::Check, {}, Keys::UseNickname, true, prefs);
        row("nickname mixed", Keys::UseNickname, Change::Mixed, {}, Keys::UseNickname, false,
            prefs);
        row("deceased", Keys::AnnounceDeceased, Change::Check, {}, Keys::AnnounceDeceased, true,
            prefs);
        row("calendar feed", Keys::CalendarFeedPath, Change::Text, "/tmp/birthdays.ics",
            Keys::CalendarFeedPath, "/tmp/birthdays.ics", none);
        row("sound", Keys::AnnouncePlaySound, Change::Check, {}, Keys::AnnouncePlaySound, true,
            none);
        row("ignore address book", Keys::IgnoreAddressBook, Change::Check, {},
            Keys::IgnoreAddressBook, true, none);
        row("updates", Updater::AutomaticallyCheckKey, Change::Check, {},
            Updater::AutomaticallyCheckKey, true, none);
        row("editor", Keys::AddressBookEditor, Change::Text, "khard edit {uid}",
            Keys::AddressBookEditor, "khard edit {uid}", none);
        // The list position and the stored number differ by one here. Entry 0 is the primary
        // screen, so position 1 is the first numbered screen and stores 0.
        row("first screen", Keys::AnnounceScreen, Change::Value, 1, Keys::AnnounceScreen, 0, none,
            Signal::Corner);
    }

    // Works through one row: set up the spies, bring a Mixed box to its starting state, start
    // recording notifications, make the change, then check the store, the notifications and the
    // signals. The recorder must come after the starting state and before the change.
    void eachControlStoresItsSetting()
    {
        QFETCH(QString, control);
        QFETCH(Change, change);
        QFETCH(QVariant, input);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QStringList, posted);
        QFETCH(Signal, signal);

        PreferencesFixture f;
        // The spies also see the step that switches a Mixed box on, which is harmless because
        // those rows expect no signal at all.
        QSignalSpy corner(&f.controller, &PreferencesController::cornerChanged);
        QSignalSpy blink(&f.controller, &PreferencesController::dockShowTodaysChanged);
        if (change == Change::Mixed) {
            // From a box that is on.
            f.control<QCheckBox>(control)->setChecked(true);
            // Makes sure the starting state reached the store; otherwise the false read back later
            // would not show that the partly checked state was written.
            QVERIFY(f.settings.store().boolForKey(key));
        }
        // Created only now, so that switching a Mixed box on does not add a name to the list
        // compared with the row's expectation.
        PostedNotifications notifications;
        switch (change) {
        case Change::Check:
            // click() takes the path of a user's click and emits clicked as well as toggled,
            // whereas setChecked would emit only toggled.
            f.control<QCheckBox>(control)->click();
            QVERIFY(f.control<QCheckBox>(control)->isChecked());
            break;
        case Change::Uncheck:
            // The box has to be on by default. If it were off, the click would switch it on and
            // the row would test the opposite change.
            QVERIFY(f.control<QCheckBox>(control)->isChecked());
            f.control<QCheckBox>(control)->click();
            break;
        case Change::Mixed:
            f.control<QCheckBox>(control)->setCheckState(Qt::PartiallyChecked);
            break;
        case Change::Value:
            // Value covers three widget classes, so the lookup is tried as a spin box, then as a
            // slider, and what remains is taken to be a combo box. The setters limit the number to
            // the control's range, which the "at the top" rows rely on.
            if (auto* spin = f.control<QSpinBox>(control))
                spin->setValue(input.toInt());
            else if (auto* slider = f.control<QSlider>(control))
                slider->setValue(input.toInt());
            else
                f.control<QComboBox>(control)->setCurrentIndex(input.toInt());
            break;
        case Change::Radio:
            f.control<QButtonGroup>(control)->button(input.toInt())->click();
            break;
        case Change::Text:
            // Clears the default text first, then types key by key so that the line edit reports
            // each edit as it would for a user, and ends with Return to finish the entry.
            f.control<QLineEdit>(control)->clear();
            QTest::keyClicks(f.control<QLineEdit>(control), input.toString());
            QTest::keyClick(f.control<QLineEdit>(control), Qt::Key_Return);
            break;
        }
        // Reading a key can give a default that happens to equal the expected value, so the test
        // first asks whether something was really written.
        QVERIFY2(f.settings.store().hasStoredValue(key), qPrintable(key));
        // Both sides are compared as text, so a number or a boolean matches whichever QVariant
        // type the store hands back, for instance 14 and "14".
        QCOMPARE(f.settings.store().objectForKey(key).toString(), stored.toString());
        if (change == Change::Text) // one store per keystroke, and nothing announced
            QVERIFY(notifications.names().isEmpty());
        else
            QCOMPARE(notifications.names(), posted);
        // Exactly one emission is expected, so a control that reports its change twice fails too.
        QCOMPARE(corner.size(), signal == Signal::Corner ? 1 : 0);
        QCOMPARE(blink.size(), signal == Signal::DockBlink ? 1 : 0);
    }

    // The reverse direction: values are put into the store first and the controls must show them.
    // Settings that are not seeded must show their defaults, and opening the window must not write
    // anything back.
    void fillsTheControlsFromTheSettings()
    {
        PreferencesFixture f([](SettingsStore& s) {
            // A corner of 7 has to end up on button 3, while the store keeps the 7 as the end of
            // this test checks.
            s.setInteger(7, Keys::AnnounceCorner);
            s.setInteger(21, Keys::AnnounceDays);
            s.setInteger(5, Keys::AnnounceAddToRowHeight);
            s.setInteger(2, Keys::AnnounceLayering);
            s.setBool(true, Keys::UseNickname);
            s.setBool(false, Keys::DockShowTodays);
            // The number of a screen that the test machine is not expected to have, so the list
            // must add an entry for it.
            s.setInteger(4, Keys::AnnounceScreen);
            s.setObject(QStringLiteral("edit {file}"), Keys::AddressBookEditor);
            Archiving::archiveObject(fromQColor(QColor(Qt::green)), Keys::StyleMissedColor, s);
        });
        const PreferencesUi& ui = f.controller.ui();
        QVERIFY(ui.corner->button(3)->isChecked());
        QCOMPARE(ui.corner->checkedId(), 3);
        QCOMPARE(ui.announceDays->value(), 21);
        QCOMPARE(ui.announceAddToRowHeight->value(), 5);
        QCOMPARE(ui.layering->checkedId(), 2);
        QVERIFY(ui.nickname->isChecked());
        QVERIFY(!ui.dockShowTodays->isChecked());
        // Not seeded above, so this is the default. The same goes for the blue of the locked
        // colour and the opacity of the background below.
        QVERIFY(ui.announceInitialShow->isChecked());
        QCOMPARE(ui.styleMissedColor->color(), QColor(Qt::green));
        QCOMPARE(ui.styleLockedColor->color(), QColor(Qt::blue));
        // The default opacity is 0.7, but a colour keeps its channels as whole numbers. In 8 bits
        // 0.7 becomes 178 or 179 of 255, about 0.698 or 0.702, so the check allows a difference of
        // 0.01.
        QVERIFY(qAbs(ui.styleBackgroundColor->color().alphaF() - 0.7) < 0.01);
        QVERIFY(ui.styleBackgroundColor->allowsAlpha());
        QVERIFY(!ui.styleTodayColor->allowsAlpha());
        QCOMPARE(ui.addressBookEditor->text(), QStringLiteral("edit {file}"));
        // A screen that is not connected keeps its place in the list.
        QCOMPARE(ui.announceScreen->itemText(0), QStringLiteral("Primary screen"));
        // The item's data carries the screen number, which is independent of the entry's position
        // in the list.
        QCOMPARE(ui.announceScreen->currentData().toInt(), 4);
        QVERIFY(ui.announceScreen->currentText().contains(QLatin1String("not connected")));
        // Filling writes nothing.
        QCOMPARE(f.settings.store().integerForKey(Keys::AnnounceCorner), 7);
        // This key was not seeded, so a stored value could only have come from filling its check
        // box.
        QVERIFY(!f.settings.store().hasStoredValue(Keys::AnnounceShowMissed));
    }

    // Typing and stepping are two ways into the same spin box, and the step has to start from the
    // typed number: 14 becomes 15.
    void typedDaysThenOneStepUp()
    {
        PreferencesFixture f;
        QSpinBox* days = f.controller.ui().announceDays;
        PostedNotifications notifications;
        // Selects the old number so that the typed digits replace it instead of being added to it.
        days->selectAll();
        QTest::keyClicks(days, QStringLiteral("14"));
        QCOMPARE(days->value(), 14);
        QCOMPARE(f.settings.store().integerForKey(Keys::AnnounceDays), 14);
        // Only checks that something was posted, because typing "14" passes through 1 and may
        // announce more than one value. The list is then emptied so that the single step can be
        // checked for exactly one notification.
        QVERIFY(!notifications.names().isEmpty());
        notifications.clear();
        days->stepUp();
        QCOMPARE(days->text(), QStringLiteral("15 days"));
        QCOMPARE(f.settings.store().integerForKey(Keys::AnnounceDays), 15);
        QCOMPARE(notifications.names(), QStringList{QStringLiteral("PrefsChangedNotification")});
    }

    // The alpha column is what must remain of the 128 that the test picks for every well: 255
    // where the well drops opacity, 128 where it keeps it.
    void colourWellsStoreTheirColour_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<int>("alpha");
        for (const QString* key : {&Keys::StyleStandardColor, &Keys::StyleTodayColor,
                                   &Keys::StyleLockedColor, &Keys::StyleMissedColor})
            QTest::newRow(qPrintable(*key)) << *key << "PrefsChangedNotification" << 255;
        // Only the background keeps its opacity, and only the window's alpha follows it.
        QTest::newRow("background")
            << Keys::StyleBackgroundColor << "WindowAlphaNotification" << 128;
    }

    // Follows a colour from the panel to the store: a click makes the well active and opens the
    // shared panel, and the panel's current colour then goes to the well and to its key.
    void colourWellsStoreTheirColour()
    {
        QFETCH(QString, key);
        QFETCH(QString, posted);
        QFETCH(int, alpha);
        PreferencesFixture f;
        auto* well = f.control<QMColorWell>(key);
        well->click();
        QVERIFY(well->isActive());
        QColorDialog* panel = f.controller.ui().colorPanel->dialog();
        QVERIFY(panel && panel->isVisible());
        // The panel is shared between wells, so its opacity field has to be switched for the well
        // that opened it.
        QCOMPARE(panel->testOption(QColorDialog::ShowAlphaChannel), well->allowsAlpha());
        PostedNotifications notifications;
        // Half transparent for each row, so that an opaque well has to discard the alpha to pass.
        panel->setCurrentColor(QColor(10, 20, 30, 128));
        QCOMPARE(Archiving::colorForKey(key, f.settings.store()),
                 fromQColor(QColor(10, 20, 30, alpha)));
        QCOMPARE(well->color(), QColor(10, 20, 30, alpha));
        // The panel may report the colour and its opacity one after the other.
        QStringList names = notifications.names();
        // Repeats of the expected name are allowed, but a different name would survive this step
        // and fail the comparison.
        names.removeDuplicates();
        QCOMPARE(names, QStringList{posted});
    }

    // The wells share one panel, so activating the second must deactivate the first; otherwise one
    // pick would change both colours.
    void onlyTheLastWellClickedTakesThePanelsColour()
    {
        PreferencesFixture f;
        const PreferencesUi& ui = f.controller.ui();
        ui.styleTodayColor->click();
        ui.styleLockedColor->click();
        QVERIFY(!ui.styleTodayColor->isActive());
        f.controller.ui().colorPanel->dialog()->setCurrentColor(QColor(Qt::magenta));
        QCOMPARE(Archiving::colorForKey(Keys::StyleLockedColor, f.settings.store()),
                 fromQColor(QColor(Qt::magenta)));
        // Black is the default of the today colour, so this shows that the magenta did not reach
        // it.
        QCOMPARE(Archiving::colorForKey(Keys::StyleTodayColor, f.settings.store()),
                 fromQColor(QColor(Qt::black)));
    }

    // Follows the font panel through its states: no font chosen yet, one chosen by its button, the
    // choice kept for later picks, and the window hidden.
    void aBoldTodayFont()
    {
        // A plain today font, so that picking bold is a change.
        PreferencesFixture f([](SettingsStore& s) {
            Archiving::archiveObject(FontDescription{}, Keys::StyleTodayFont, s);
        });
        const PreferencesUi& ui = f.controller.ui();
        PostedNotifications notifications;
        // Before any font button, the panel's picks go nowhere.
        f.controller.changeFont(QFont(QStringLiteral("DejaVu Serif"), 20));
        QVERIFY(!f.settings.store().hasStoredValue(Keys::StyleStandardFont));
        QVERIFY(notifications.names().isEmpty());

        ui.styleTodayFontButton->click();
        QCOMPARE(f.controller.defaultKeyForFontToChange(), Keys::StyleTodayFont);
        QVERIFY(f.controller.fontPanel()->isVisible());
        // Changing the panel's current font makes it emit its signal just as a user's pick does,
        // so this tests the connection as well as changeFont, which is called directly elsewhere
        // in this test.
        f.controller.fontPanel()->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold));
        const std::optional<FontDescription> stored =
            Archiving::fontForKey(Keys::StyleTodayFont, f.settings.store());
        QVERIFY(stored);
        // QFont::Bold has the weight 700, and the description stores that number.
        QCOMPARE(stored->weight, 700);
        QCOMPARE(stored->pointSize, 12.0);
        // The label ends in the size with one decimal, so 12 points reads " - 12.0".
        QVERIFY2(ui.styleTodayFont->text().endsWith(QLatin1String(" - 12.0")),
                 qPrintable(ui.styleTodayFont->text()));
        QVERIFY2(ui.styleTodayFont->text().contains(QLatin1String("Bold")),
                 qPrintable(ui.styleTodayFont->text()));
        // Checked first because last() must not be called on an empty list. Only the last name is
        // compared, since the panel may report one pick in several steps.
        QVERIFY(!notifications.names().isEmpty());
        QCOMPARE(notifications.names().last(), QStringLiteral("PrefsChangedNotification"));

        // The key stays chosen; the other fonts are left alone.
        f.controller.changeFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        QCOMPARE(Archiving::fontForKey(Keys::StyleTodayFont, f.settings.store())->pointSize, 14.0);
        QVERIFY(ui.styleTodayFont->text().endsWith(QLatin1String(" - 14.0")));
        QVERIFY(!f.settings.store().hasStoredValue(Keys::StyleStandardFont));

        // While the window is hidden the panel changes nothing.
        f.controller.window()->hide();
        f.controller.changeFont(QFont(QStringLiteral("DejaVu Sans"), 30));
        QCOMPARE(Archiving::fontForKey(Keys::StyleTodayFont, f.settings.store())->pointSize, 14.0);
    }

    // The default today font is the desktop's font in bold, known by an alias ("Sans Serif")
    // that has no bold style: the panel must open on the face shown, and a pick of only a size
    // must keep the weight.
    void aBoldDefaultFontKeepsBoldWhenOnlyTheSizeChanges()
    {
        PreferencesFixture f;
        const PreferencesUi& ui = f.controller.ui();
        // Nothing was seeded, so this is the default font, and it must be bold before the panel is
        // opened for the final weight check to mean anything.
        QCOMPARE(Archiving::fontForKey(Keys::StyleTodayFont, f.settings.store())->weight, 700);
        ui.styleTodayFontButton->click();
        QFontDialog* panel = f.controller.fontPanel();
        const QFont opened = panel->currentFont();
        // The style has to be one that the font database lists for this family. With an alias that
        // has no such style, the panel would have no matching entry to select.
        QVERIFY2(QFontDatabase::styles(opened.family()).contains(opened.styleName()),
                 qPrintable(opened.family() + u'/' + opened.styleName()));
        QVERIFY2(QFontDatabase::weight(opened.family(), opened.styleName()) >= 700,
                 qPrintable(opened.styleName()));

        // QFontDialog gives no access to its size list, so it is recognised by content: the list
        // view with a row that reads exactly "16". The search starts at row 0 and does not wrap,
        // so it covers the whole list.
        QListView* sizes = nullptr;
        for (QListView* list : panel->findChildren<QListView*>()) {
            if (!list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
                                      QStringLiteral("16"), 1, Qt::MatchExactly)
                     .isEmpty())
                sizes = list;
        }
        QVERIFY(sizes);
        const QModelIndex sixteen = sizes->model()->match(
            sizes->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("16"), 1,
            Qt::MatchExactly).first();
        // Selects only the size, as a user would. The dialog then reports a complete font put
        // together from family, style and size, which is where a wrong style would lose the bold.
        sizes->setCurrentIndex(sixteen);

        const std::optional<FontDescription> stored =
            Archiving::fontForKey(Keys::StyleTodayFont, f.settings.store());
        QVERIFY(stored);
        QCOMPARE(stored->pointSize, 16.0);
        QCOMPARE(stored->weight, 700);
        // The stored family is the face that the panel opened on, so the label, the panel and the
        // store agree.
        QCOMPARE(stored->family, opened.family());
        QVERIFY2(ui.styleTodayFont->text().contains(QLatin1String("Bold")) &&
                     ui.styleTodayFont->text().endsWith(QLatin1String(" - 16.0")),
                 qPrintable(ui.styleTodayFont->text()));
    }

    // Without a style of the face's own name the nearest one stands in, of the right slant first.
    void closestStyle_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bold") << 700 << false << QStringLiteral("Bold");
        QTest::newRow("semibold") << 600 << false << QStringLiteral("Bold");
        QTest::newRow("normal") << 400 << false << QStringLiteral("Book");
        // Bold has the exact weight too but is upright, so the slanted style must be preferred.
        QTest::newRow("bold italic") << 700 << true << QStringLiteral("Bold Oblique");
        // ExtraLight matches the weight 200 exactly but is upright. Among the slanted styles,
        // Oblique at 400 is 200 away and Bold Oblique at 700 is 500 away, so Oblique is expected.
        QTest::newRow("light italic: slant before weight")
            << 200 << true << QStringLiteral("Oblique");
    }

    void closestStyle()
    {
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(QString, expected);
        // Each candidate is a style name, a weight and whether it is slanted. "Condensed Bold"
        // stands before "Bold" with the same weight and slant, so taking the first equal match
        // would fail the bold row.
        const QList<FontFields::StyleCandidate> styles = {
            {QStringLiteral("Condensed Bold"), 700, false}, {QStringLiteral("Oblique"), 400, true},
            {QStringLiteral("Bold"), 700, false},           {QStringLiteral("ExtraLight"), 200, false},
            {QStringLiteral("Bold Oblique"), 700, true},    {QStringLiteral("Book"), 400, false}};
        QCOMPARE(FontFields::closestStyle(styles, weight, italic), expected);
        // With no candidates there is nothing to stand in, and the result is an empty name.
        QCOMPARE(FontFields::closestStyle({}, weight, italic), QString());
    }

    // The buttons are given by index because the data slot runs before a fixture, and so before
    // the widgets, exist.
    void fontButtonsChooseTheirKey_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("key");
        QTest::newRow("standard") << 0 << Keys::StyleStandardFont;
        QTest::newRow("today") << 1 << Keys::StyleTodayFont;
        QTest::newRow("locked") << 2 << Keys::StyleLockedFont;
        QTest::newRow("missed") << 3 << Keys::StyleMissedFont;
    }

    void fontButtonsChooseTheirKey()
    {
        QFETCH(int, button);
        QFETCH(QString, key);
        PreferencesFixture f;
        const PreferencesUi& ui = f.controller.ui();
        // The order must match the indexes in the data slot, or a row would press one button and
        // expect another's key.
        QPushButton* buttons[] = {ui.styleStandardFontButton, ui.styleTodayFontButton,
                                  ui.styleLockedFontButton, ui.styleMissedFontButton};
        buttons[button]->click();
        QCOMPARE(f.controller.defaultKeyForFontToChange(), key);
        f.controller.fontPanel()->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 17));
        // A size of 17 read back under the row's key shows that the pick was stored for the font
        // whose button was pressed.
        QCOMPARE(Archiving::fontForKey(key, f.settings.store())->pointSize, 17.0);
    }

    // Builds the controller by hand, because the updater has to be switched on before the
    // controller exists for the check box to show it.
    void theUpdaterSwitchIsReadFromTheUpdater()
    {
        ScopedSettings settings;
        Updater updater{settings.store()};
        updater.setAutomaticallyChecksForUpdates(true);
        // These objects are declared before the controller that is handed them, so they are
        // destroyed after it.
        MemoryAddressBook book;
        ScriptedDialogs dialogs;
        PreferencesController controller(
            PreferencesParts{updater, book, settings.store(), testHub(), dialogs});
        controller.showWindow();
        QVERIFY(controller.ui().automaticallyCheckForUpdate->isChecked());
        // The box is on, so the click switches it off, and the updater itself must report the
        // change.
        controller.ui().automaticallyCheckForUpdate->click();
        QVERIFY(!updater.automaticallyChecksForUpdates());
    }

    // The check box stands for a file on disk: checking it creates the desktop entry and
    // unchecking it removes the entry. The last part makes creation fail.
    void startAtLoginWritesTheAutostartEntry()
    {
        PreferencesFixture f;
        QCheckBox* box = f.controller.ui().startAtLogin;
        const QString entry =
            f.autostartDir.filePath(QStringLiteral("autostart/quillmere.desktop"));
        QVERIFY(!box->isChecked());
        box->click();
        QVERIFY(QFile::exists(entry));
        box->click();
        QVERIFY(!QFile::exists(entry));

        // A folder that cannot be made: the box shows what is on disk and says why.
        QFile blocker(f.autostartDir.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Ownership of the new Autostart passes to the controller, whose check box works on the
        // blocked path from here on.
        f.controller.setAutostart(std::make_unique<Autostart>(
            blocker.fileName() + QStringLiteral("/autostart"), QStringLiteral("quillmere")));
        box->click();
        QVERIFY(!box->isChecked());
        // isHidden asks only whether the label itself was hidden, while isVisible would also be
        // false if the label's parent were not on show.
        QVERIFY(!f.controller.ui().problem->isHidden());
        QVERIFY(f.controller.ui().problem->text().contains(QLatin1String("Start at login")));
    }

    // Changes a setting and the size, closes the window, and then opens a second controller on the
    // same store to see both come back.
    void closingFlushesTheSettingsAndKeepsTheFrame()
    {
        PreferencesFixture f;
        f.controller.ui().februarian->click();
        // The size has to fit the screen, because a kept frame larger than that is cut down when
        // the window opens and the comparison below would fail.
        f.controller.window()->resize(720, 640);
        QVERIFY(f.controller.window()->close());
        // Reads the text of the settings file and not the store, which could answer from memory,
        // so this shows that closing wrote the value out.
        QVERIFY(f.settings.fileText().contains(QLatin1String("Februarian=true")));
        QVERIFY(f.settings.store().hasStoredValue(PreferencesController::FrameKey));

        PreferencesController again(
            PreferencesParts{f.updater, f.book, f.settings.store(), testHub(), f.dialogs});
        again.showWindow();
        QCOMPARE(again.window()->size(), QSize(720, 640));
        QVERIFY(again.ui().februarian->isChecked());
    }

    // The list window's empty state leads here: the locations in view, the keyboard on them.
    void theAddressBookSectionOpensWithTheKeyboardOnIt()
    {
        PreferencesFixture f;
        // Hidden first, so that the call has to show the window as well as choose the section.
        f.controller.window()->hide();
        f.controller.showAddressBookSection();
        QVERIFY(QTest::qWaitForWindowExposed(f.controller.window()));
        QListWidget* list = f.controller.ui().addressBookLocations->list();
        // Focus may arrive only after further events are handled, so the comparison is retried
        // while the event loop runs.
        QTRY_COMPARE(QApplication::focusWidget(), list);
        // A widget on a tab that is not current, or scrolled out of sight, has an empty visible
        // region, so this shows that the list can really be seen.
        QVERIFY(!list->visibleRegion().isEmpty());
    }
};

// Supplies main() with an application object and runs the slots. The moc output is included below
// because a class with Q_OBJECT that is defined in a .cpp file needs its generated code in the
// same file.
QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
