/*
 * Builds the preferences window when it is first shown, fills its controls from the settings and
 * writes changes back as they are made, with no step to apply them. awakeFromNib() builds, fills
 * and only then connects the controls; m_filling marks later changes made by code, so that they
 * are not stored as the user's. Actions store a value before they announce it, so a listener that
 * reads the settings finds the new one. The font buttons share one panel, and m_fontKey says which
 * setting it edits. Closing the window saves its frame and writes the settings out.
 */
#include "preferences/preferencescontroller.h"

#include "addressbook/contactdiscovery.h"

#include "desktop/autostart.h"
#include "platform/dialogs.h"
#include "platform/logging.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "preferences/addressbooklocations.h"
#include "preferences/announcepreview.h"
#include "preferences/columneditor.h"
#include "preferences/fontfields.h"
#include "preferences/qmcolorwell.h"
#include "settings/archiving.h"
#include "settings/guivalues.h"
#include "settings/settingskeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QSlider>
#include <QSpinBox>

namespace {

using Then = PreferencesController::Then;

// Ties a check box to its key and to what follows the write: Notify posts PrefsChanged, DockBlink
// emits dockShowTodaysChanged(), and Nothing just stores. The box is a pointer to member, so that
// the table can exist before any window does. The key is held by address, so building the table
// does not read a string that may not be initialised yet.
struct CheckBoxSetting
{
    QCheckBox* PreferencesUi::*box;
    const QString* key;
    Then then;
};

// In the order in which they are filled.
const CheckBoxSetting checkBoxSettings[] = {
    {&PreferencesUi::announceInitialShow, &Keys::AnnounceInitialShow, Then::Nothing},
    {&PreferencesUi::dockShowTodays, &Keys::DockShowTodays, Then::DockBlink},
    {&PreferencesUi::announceCloseQuits, &Keys::AnnounceCloseQuits, Then::Nothing},
    {&PreferencesUi::announceMissed, &Keys::AnnounceShowMissed, Then::Notify},
    {&PreferencesUi::februarian, &Keys::Februarian, Then::Notify},
    {&PreferencesUi::announceBounceDockIcon, &Keys::AnnounceBounceDockIcon, Then::Nothing},
    {&PreferencesUi::announceDontShowIfEmpty, &Keys::AnnounceDontShowIfEmpty, Then::Nothing},
    {&PreferencesUi::nickname, &Keys::UseNickname, Then::Notify},
    {&PreferencesUi::announceDeceased, &Keys::AnnounceDeceased, Then::Notify},
    {&PreferencesUi::announcePlaySound, &Keys::AnnouncePlaySound, Then::Nothing},
    // The event store follows this key by itself.
    {&PreferencesUi::ignoreAddressBook, &Keys::IgnoreAddressBook, Then::Nothing},
};

struct ColorWellSetting
{
    QMColorWell* PreferencesUi::*well;
    const QString* key;
};

// In the order in which they are filled.
const ColorWellSetting colorWellSettings[] = {
    {&PreferencesUi::styleStandardColor, &Keys::StyleStandardColor},
    {&PreferencesUi::styleTodayColor, &Keys::StyleTodayColor},
    {&PreferencesUi::styleMissedColor, &Keys::StyleMissedColor},
    {&PreferencesUi::styleLockedColor, &Keys::StyleLockedColor},
    {&PreferencesUi::styleBackgroundColor, &Keys::StyleBackgroundColor},
};

// A check box counts as on only when fully checked; the mixed state is off.
bool isOn(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

const QString PreferencesController::FrameKey = QStringLiteral("Preferences");

PreferencesController::PreferencesController(const PreferencesParts& parts, QObject* parent)
    : QObject(parent), m_updater(&parts.updater), m_parts(parts), m_settings(parts.settings),
      m_autostart(std::make_unique<Autostart>())
{
}

PreferencesController::~PreferencesController() = default;

// The updater must not be null, since fillInDefaults() asks it for the state of the check box
// without testing the pointer. It is not owned here.
void PreferencesController::setUpdaterController(Updater* updater)
{
    Q_ASSERT_X(updater, "setUpdaterController",
               "Invalid parameter not satisfying: updaterController");
    m_updater = updater;
}

void PreferencesController::setAutostart(std::unique_ptr<Autostart> autostart)
{
    m_autostart = std::move(autostart);
    if (m_window) {
        // Without the blocker, showing the new object's state would arrive at startAtLoginAction()
        // as if the user had clicked.
        const QSignalBlocker blocker(m_ui.startAtLogin);
        m_ui.startAtLogin->setChecked(m_autostart->isEnabled());
    }
}

void PreferencesController::showWindow()
{
    // The window is built once and kept; later calls just bring it to the front with the controls
    // as they are.
    if (!m_window)
        awakeFromNib();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void PreferencesController::setAddressBookDiscovery(std::function<DiscoveryResult()> discover)
{
    m_discover = std::move(discover);
    // Before the window is built there is no list to hand the function to; awakeFromNib() then
    // passes m_discover on.
    if (m_ui.addressBookLocations)
        m_ui.addressBookLocations->setDiscovery(m_discover);
}

void PreferencesController::showAddressBookSection()
{
    // This comes first because the pointers in m_ui are set when the window is built.
    showWindow();
    QWidget* section = m_ui.addressBookLocations;
    // Whatever holds the section (a page of tabs, a scrolled area) brings it into view.
    for (QWidget* w = section; w && w != m_window.get(); w = w->parentWidget()) {
        // A page is recognised by its parent being the stack, so w is the page to raise. A scroll
        // area is w itself, with the section somewhere inside it.
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            stack->setCurrentWidget(w);
        if (auto* scroll = qobject_cast<QScrollArea*>(w))
            scroll->ensureWidgetVisible(section);
    }
    m_ui.addressBookLocations->list()->setFocus(Qt::OtherFocusReason);
}

void PreferencesController::awakeFromNib()
{
    // A dialog, as desktops' preferences are, also for a screen reader; Escape closes it.
    auto* dialog = new QDialog;
    m_window.reset(dialog);
    // Escape ends a dialog through finished(), while closing the window is caught in
    // eventFilter(). Where both arrive, windowWillClose() merely saves the same frame again.
    connect(dialog, &QDialog::finished, this, &PreferencesController::windowWillClose);
    m_window->setWindowTitle(tr("Preferences"));
    m_window->setObjectName(QStringLiteral("Preferences"));
    m_window->setAccessibleName(tr("Preferences"));
    m_ui = buildPreferencesWindow(m_window.get(), m_parts);
    // Nothing here is the dialog's answer: Return in a field must not press a button.
    for (QPushButton* button : m_window->findChildren<QPushButton*>())
        button->setAutoDefault(false);
    if (m_discover)
        m_ui.addressBookLocations->setDiscovery(m_discover);
    // The filter lets the controller see the window's close event without a subclass of QDialog.
    m_window->installEventFilter(this);
    auto* close = new QShortcut(QKeySequence::Close, m_window.get());
    connect(close, &QShortcut::activated, m_window.get(), &QWidget::close);
    const QByteArray frame = m_settings.dataForKey(FrameKey);
    const QScreen* screen = m_window->screen();
    // With no screen to ask, 1366 by 768 is assumed, so that the sizes below still have a bound.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    // restoreGeometry() returns false for data it cannot read, and such a frame is treated like
    // none.
    if (frame.isEmpty() || !m_window->restoreGeometry(frame))
        m_window->resize(preferencesWindowSize(m_window.get(), available));
    else
        // A frame kept from a larger screen (or the older, taller window) fits this one.
        m_window->resize(fittedWindowSize(m_window.get(), m_window->size(), available));

    // The order matters: the columns must exist before their widths are set, and the controls are
    // connected last, so that filling them sets off no action.
    m_ui.columns->setNumberOfColumns();
    fillInDefaults();
    m_ui.columns->updateAnnounceColumnWidths();
    connectControls();
    // The first control has the keyboard, not the row of section tabs.
    m_ui.announceDays->setFocus();
}

// Copies the settings into the controls. m_filling is on throughout, so an action set off by a
// value put in here returns before it writes or announces anything.
void PreferencesController::fillInDefaults()
{
    m_filling = true;
    m_ui.announceDays->setValue(int(m_settings.integerForKey(Keys::AnnounceDays)));
    m_ui.announceAddToRowHeight->setValue(
        int(m_settings.integerForKey(Keys::AnnounceAddToRowHeight)));

    const qint64 corner = m_settings.integerForKey(Keys::AnnounceCorner);
    m_ui.corner->button(0)->setChecked(false);
    // Stored values 0 to 2 pick their own button and everything else picks button 3: 1 gives 1,
    // while 3, 7 and -1 all give 3.
    m_ui.corner->button(corner >= 0 && corner <= 2 ? int(corner) : 3)->setChecked(true);

    for (const CheckBoxSetting& s : checkBoxSettings)
        (m_ui.*s.box)->setChecked(m_settings.boolForKey(*s.key));
    m_ui.automaticallyCheckForUpdate->setChecked(m_updater->automaticallyChecksForUpdates());
    // button() is null for an id the group does not have, so an unknown stored value leaves the
    // choice as the window was built.
    if (QAbstractButton* layer =
            m_ui.layering->button(int(m_settings.integerForKey(Keys::AnnounceLayering))))
        layer->setChecked(true);
    for (const ColorWellSetting& s : colorWellSettings)
        (m_ui.*s.well)
            ->setColor(toQColor(Archiving::colorForKey(*s.key, m_settings).value_or(RgbaColor{})));
    setFontFields();

    fillScreens();
    m_ui.addressBookEditor->setText(m_settings.stringForKey(Keys::AddressBookEditor));
    m_ui.calendarFeedPath->setText(m_settings.stringForKey(Keys::CalendarFeedPath));
    m_ui.startAtLogin->setChecked(m_autostart->isEnabled());
    m_filling = false;
}

// Also run after every pick in the font panel, to keep the texts in step with the settings. A font
// that cannot be read from them leaves its field empty.
void PreferencesController::setFontFields()
{
    const std::pair<QLineEdit*, const QString*> fields[] = {
        {m_ui.styleStandardFont, &Keys::StyleStandardFont},
        {m_ui.styleTodayFont, &Keys::StyleTodayFont},
        {m_ui.styleMissedFont, &Keys::StyleMissedFont},
        {m_ui.styleLockedFont, &Keys::StyleLockedFont},
    };
    for (const auto& [field, key] : fields) {
        const std::optional<FontDescription> font = Archiving::fontForKey(*key, m_settings);
        field->setText(font ? FontFields::fieldText(*font) : QString());
    }
}

void PreferencesController::notify()
{
    m_parts.notifications.post(Notifications::PrefsChanged, this);
}

void PreferencesController::connectControls()
{
    connect(m_ui.announceDays, &QSpinBox::valueChanged, this,
            &PreferencesController::announceDaysAction);
    // A change of corner toggles two buttons, one off and one on. Reacting to the one going on
    // stores the choice once.
    connect(m_ui.corner, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            cornerAction();
    });
    connect(m_ui.announceScreen, &QComboBox::currentIndexChanged, this,
            &PreferencesController::announceScreenAction);
    // The lambda may keep s by reference beyond the loop, because it refers to an element of a
    // table with static storage.
    for (const CheckBoxSetting& s : checkBoxSettings) {
        QCheckBox* box = m_ui.*s.box;
        connect(box, &QCheckBox::stateChanged, this,
                [this, box, &s] { checkBoxAction(box, *s.key, s.then); });
    }
    connect(m_ui.layering, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            changeAnnounceWindowLayeringAction();
    });
    connect(m_ui.announceAddToRowHeight, &QSlider::valueChanged, this,
            &PreferencesController::announceAddToRowHeightAction);
    for (const ColorWellSetting& s : colorWellSettings) {
        QMColorWell* well = m_ui.*s.well;
        // The background has an action of its own, since it posts WindowAlpha where the other
        // colours post PrefsChanged.
        if (well == m_ui.styleBackgroundColor)
            connect(well, &QMColorWell::colorChanged, this,
                    &PreferencesController::backgroundColorChangedAction);
        else
            connect(well, &QMColorWell::colorChanged, this,
                    [this, well, &s] { styleColorChangedAction(well, *s.key); });
    }
    const std::pair<QPushButton*, const QString*> fontButtons[] = {
        {m_ui.styleStandardFontButton, &Keys::StyleStandardFont},
        {m_ui.styleTodayFontButton, &Keys::StyleTodayFont},
        {m_ui.styleLockedFontButton, &Keys::StyleLockedFont},
        {m_ui.styleMissedFontButton, &Keys::StyleMissedFont},
    };
    for (const auto& [button, key] : fontButtons)
        connect(button, &QPushButton::clicked, this, [this, key = *key] { fontChangeAction(key); });
    connect(m_ui.automaticallyCheckForUpdate, &QCheckBox::stateChanged, this,
            &PreferencesController::automaticallyCheckForUpdateAction);
    connect(m_ui.startAtLogin, &QCheckBox::stateChanged, this,
            &PreferencesController::startAtLoginAction);
    connect(m_ui.addressBookEditor, &QLineEdit::textChanged, this,
            &PreferencesController::addressBookEditorAction);
    // Taken when the field is left: a path half typed is no file to write.
    connect(m_ui.calendarFeedPath, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling)
            m_settings.setObject(m_ui.calendarFeedPath->text().trimmed(), Keys::CalendarFeedPath);
    });
    // The editor has already written the columns when it emits this, so what remains is to tell
    // the others.
    connect(m_ui.columns, &ColumnEditor::columnsChanged, this, &PreferencesController::notify);
    // The list of screens follows the screens that come and go.
    auto refillScreens = [this] {
        m_filling = true;
        fillScreens();
        m_filling = false;
    };
    connect(qApp, &QGuiApplication::screenAdded, this, refillScreens);
    connect(qApp, &QGuiApplication::screenRemoved, this, refillScreens);
    connect(m_ui.announceAddToRowHeight, &QSlider::valueChanged, m_ui.preview, [this] {
        m_ui.announceAddToRowHeight->setToolTip(
            QString::number(m_ui.announceAddToRowHeight->value()));
    });
}

void PreferencesController::announceDaysAction()
{
    if (m_filling)
        return;
    m_settings.setInteger(m_ui.announceDays->value(), Keys::AnnounceDays);
    notify();
}

void PreferencesController::cornerAction()
{
    if (m_filling)
        return;
    // checkedId() is -1 while no button is checked; that is stored as 0.
    m_settings.setInteger(std::max(m_ui.corner->checkedId(), 0), Keys::AnnounceCorner);
    Q_EMIT cornerChanged();
}

void PreferencesController::checkBoxAction(const QCheckBox* box, const QString& key, Then then)
{
    if (m_filling)
        return;
    m_settings.setBool(isOn(box), key);
    // The setting is written by now, so whoever reacts reads the new state.
    if (then == Then::Notify)
        notify();
    else if (then == Then::DockBlink)
        Q_EMIT dockShowTodaysChanged();
}

void PreferencesController::changeAnnounceWindowLayeringAction()
{
    if (m_filling)
        return;
    m_settings.setInteger(std::max(m_ui.layering->checkedId(), 0), Keys::AnnounceLayering);
    notify();
}

void PreferencesController::announceAddToRowHeightAction()
{
    if (m_filling)
        return;
    m_settings.setInteger(m_ui.announceAddToRowHeight->value(), Keys::AnnounceAddToRowHeight);
    notify();
}

void PreferencesController::styleColorChangedAction(const QMColorWell* well, const QString& key)
{
    if (m_filling)
        return;
    Archiving::archiveObject(fromQColor(well->color()), key, m_settings);
    notify();
}

void PreferencesController::backgroundColorChangedAction()
{
    if (m_filling)
        return;
    // The colour is stored in archived form, the one that fillInDefaults() reads back with
    // colorForKey().
    Archiving::archiveObject(fromQColor(m_ui.styleBackgroundColor->color()),
                             Keys::StyleBackgroundColor, m_settings);
    m_parts.notifications.post(Notifications::WindowAlpha, this);
}

// Opens the panel for one of the four fonts. The key is set before anything else, as changeFont()
// stores under whatever key is current; a click on another font's button while the panel is open
// turns the same panel to that font.
void PreferencesController::fontChangeAction(const QString& fontKey)
{
    m_fontKey = fontKey;

    if (!m_fontPanel) {
        m_fontPanel = new QFontDialog(m_window.get());
        // Without buttons there is nothing to confirm or cancel: each pick goes to changeFont()
        // and is stored at once.
        m_fontPanel->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        m_fontPanel->setWindowTitle(tr("Fonts"));
        connect(m_fontPanel, &QFontDialog::currentFontChanged, this,
                &PreferencesController::changeFont);
    }
    {
        // setCurrentFont() would otherwise emit currentFontChanged(), and merely opening the panel
        // would overwrite the setting, for example "Sans Serif" with the "DejaVu Sans" it resolves
        // to. The blocker ends with this scope, so the user's picks are heard.
        const QSignalBlocker blocker(m_fontPanel);
        m_fontPanel->setCurrentFont(FontFields::panelFont(
            Archiving::fontForKey(*m_fontKey, m_settings).value_or(FontDescription())));
    }
    m_fontPanel->show();
    m_fontPanel->raise();
}

void PreferencesController::changeFont(const QFont& font)
{
    // A pick counts only while a key is set and the window is visible; a panel signal that comes
    // after closing changes nothing.
    if (!m_fontKey || !m_window || !m_window->isVisible())
        return;
    Archiving::archiveObject(FontFields::descriptionFromFont(font), *m_fontKey, m_settings);
    setFontFields();
    notify();
}

// Saves on the window's close event but does not consume it: the base class returns false, so the
// window goes on to close.
bool PreferencesController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}

// Stores the frame under the key that awakeFromNib() reads for the next window. A failed write is
// logged and does not keep the window open.
void PreferencesController::windowWillClose()
{
    m_settings.setObject(m_window->saveGeometry(), FrameKey);
    if (!m_settings.synchronize())
        qCWarning(lcPreferences) << "Could not write the settings to" << m_settings.fileName();
}
