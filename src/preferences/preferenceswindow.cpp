/*
 * Creates the controls of the preferences window and works out the size it opens at.
 * buildPreferencesWindow() first makes the colour panel, because the wells of the style page are
 * constructed on it, then calls one function per page. Each page function records its controls in
 * the shared PreferencesUi and returns a finished box, which a Section wraps and the tab widget
 * shows. PreferencesUi holds plain pointers: the Qt parents own the controls, so the pointers last
 * no longer than the window. The two size functions need a window that is already built, since
 * they ask its layout for size hints.
 */
#include "preferences/preferenceswindow.h"

#include "preferences/addressbooklocations.h"
#include "preferences/announcepreview.h"
#include "preferences/columneditor.h"
#include "preferences/namedcombobox.h"
#include "preferences/qmcolorwell.h"
#include "settings/settingskeys.h"
#include "settings/updater.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The window's texts belong to the controller's translation context.
class Texts
{
    // Gives the free functions below a tr() to call. The context named in each QT_TRANSLATE_NOOP
    // must stay the same as this one, or the lookup misses and the source text is shown.
    Q_DECLARE_TR_FUNCTIONS(PreferencesController)
};

// Returns the widget it was given with its own type, so that creating, naming and assigning fit in
// one expression. An empty key leaves the object name unset, as for radio buttons, whose group
// carries the key instead.
template <typename W>
W* named(W* widget, const QString& accessibleName, const QString& key = QString())
{
    widget->setAccessibleName(accessibleName);
    if (!key.isEmpty())
        widget->setObjectName(key);
    return widget;
}

// Expects the untranslated text, marked with QT_TRANSLATE_NOOP at the call: the extraction tool
// cannot see a literal through the variable passed to tr() here.
QCheckBox* checkBox(QWidget* parent, const char* text, const QString& key)
{
    const QString label = Texts::tr(text);
    return named(new QCheckBox(label, parent), label, key);
}

// The id of a button is its position in the list, counted from 0. Reordering the texts therefore
// changes what a given id means; new choices belong at the end.
QButtonGroup* radioGroup(QWidget* parent, QBoxLayout* layout, const QList<const char*>& texts,
                         const QString& key)
{
    auto* group = new QButtonGroup(parent);
    group->setObjectName(key);
    for (int id = 0; id < texts.size(); ++id) {
        const QString label = Texts::tr(texts.at(id));
        auto* button = named(new QRadioButton(label, parent), label);
        group->addButton(button, id);
        layout->addWidget(button);
    }
    return group;
}

QWidget* announcementPage(QWidget* window, PreferencesUi& ui, const PreferencesParts& parts)
{
    auto* box = new QWidget(window);
    // Has no parent yet; setLayout() at the end of the function hands it to the box. The controls
    // are created with the box as parent, so they don't depend on that moment.
    auto* form = new QFormLayout;
    // Without this the widget style decides whether fields grow, and the page would differ between
    // desktops.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);

    ui.announceDays = named(new QSpinBox(box), Texts::tr("Days ahead"), Keys::AnnounceDays);
    // The spin box clamps to this range: setValue(400) would leave it at 365.
    ui.announceDays->setRange(0, 365);
    ui.announceDays->setSingleStep(1);
    // The leading space is part of the text to translate. The suffix is only displayed; value()
    // still gives the bare number.
    ui.announceDays->setSuffix(Texts::tr(" days"));
    form->addRow(Texts::tr("Announce events up to"), ui.announceDays);

    auto* corners = new QGridLayout;
    corners->setHorizontalSpacing(24);
    ui.corner = new QButtonGroup(box);
    ui.corner->setObjectName(Keys::AnnounceCorner);
    // The order is fixed by the ids described at PreferencesUi::corner, since the loop uses the
    // index as the id.
    const char* cornerTexts[] = {QT_TRANSLATE_NOOP("PreferencesController", "Top left"),
                                 QT_TRANSLATE_NOOP("PreferencesController", "Top right"),
                                 QT_TRANSLATE_NOOP("PreferencesController", "Bottom left"),
                                 QT_TRANSLATE_NOOP("PreferencesController", "Bottom right")};
    for (int id = 0; id < 4; ++id) {
        const QString label = Texts::tr(cornerTexts[id]);
        auto* button = named(new QRadioButton(label, box), label);
        ui.corner->addButton(button, id);
        // Puts each button where its corner is: id 1 goes to row 0, column 1 (top right), id 2 to
        // row 1, column 0 (bottom left).
        corners->addWidget(button, id / 2, id % 2);
    }
    form->addRow(Texts::tr("Corner"), corners);

    // Stays empty here. fillScreens() adds the entries and gives each a screen index as its data,
    // with -1 for the primary screen.
    ui.announceScreen = named(new NamedComboBox(box), Texts::tr("Screen"), Keys::AnnounceScreen);
    form->addRow(Texts::tr("Screen"), ui.announceScreen);

    ui.announceMissed =
        checkBox(box,
                 QT_TRANSLATE_NOOP("PreferencesController", "Announce the events missed since the "
                                                            "last check"),
                 Keys::AnnounceShowMissed);
    form->addRow(ui.announceMissed);

    ui.columns = new ColumnEditor(parts.settings, parts.dialogs, box);
    form->addRow(
        new QLabel(Texts::tr("Columns (double-click a column to edit it, drag its header to "
                             "move it):"),
                   box));
    form->addRow(ui.columns);
    ui.preview = new AnnouncePreview(parts.settings, parts.notifications, box);
    form->addRow(Texts::tr("Preview"), ui.preview);
    box->setLayout(form);
    return box;
}

QWidget* windowPage(QWidget* window, PreferencesUi& ui)
{
    auto* box = new QWidget(window);
    auto* layout = new QVBoxLayout(box);
    ui.announceInitialShow =
        checkBox(box,
                 QT_TRANSLATE_NOOP("PreferencesController", "Show the announcement when there is "
                                                            "something new"),
                 Keys::AnnounceInitialShow);
    ui.announceDontShowIfEmpty = checkBox(
        box, QT_TRANSLATE_NOOP("PreferencesController", "Don't show it when nothing is due"),
        Keys::AnnounceDontShowIfEmpty);
    ui.announceCloseQuits =
        checkBox(box, QT_TRANSLATE_NOOP("PreferencesController", "Closing it quits Quillmere"),
                 Keys::AnnounceCloseQuits);
    ui.announceBounceDockIcon = checkBox(
        box, QT_TRANSLATE_NOOP("PreferencesController", "Ask for attention when announcing"),
        Keys::AnnounceBounceDockIcon);
    ui.announcePlaySound =
        checkBox(box, QT_TRANSLATE_NOOP("PreferencesController", "Play a sound when announcing"),
                 Keys::AnnouncePlaySound);
    ui.dockShowTodays =
        checkBox(box,
                 QT_TRANSLATE_NOOP("PreferencesController", "Mark the tray icon while an event is "
                                                            "today"),
                 Keys::DockShowTodays);
    // This is the order on the page, while Tab by default follows the order of creation above. The
    // two agree now; a box that moves has to move in both places.
    for (QCheckBox* c : {ui.announceInitialShow, ui.announceDontShowIfEmpty, ui.announceCloseQuits,
                         ui.announceBounceDockIcon, ui.announcePlaySound, ui.dockShowTodays})
        layout->addWidget(c);

    layout->addWidget(new QLabel(Texts::tr("Layering:"), box));
    auto* layering = new QVBoxLayout;
    // Indents the choices so that they read as belonging to the label above them.
    layering->setContentsMargins(16, 0, 0, 0);
    ui.layering = radioGroup(
        box, layering,
        {QT_TRANSLATE_NOOP("PreferencesController", "Ordinary window"),
         QT_TRANSLATE_NOOP("PreferencesController", "Above other windows"),
         QT_TRANSLATE_NOOP("PreferencesController", "Hidden while Quillmere is not active")},
        Keys::AnnounceLayering);
    layout->addLayout(layering);

    auto* rowHeight = new QHBoxLayout;
    rowHeight->addWidget(new QLabel(Texts::tr("Extra row height:"), box));
    ui.announceAddToRowHeight = named(new QSlider(Qt::Horizontal, box),
                                      Texts::tr("Extra row height"), Keys::AnnounceAddToRowHeight);
    ui.announceAddToRowHeight->setRange(0, 20);
    ui.announceAddToRowHeight->setSingleStep(1);
    // Five page steps cross the whole range of 20, while the ticks stand at 0, 5, 10, 15 and 20.
    ui.announceAddToRowHeight->setPageStep(4);
    ui.announceAddToRowHeight->setTickPosition(QSlider::TicksBelow);
    ui.announceAddToRowHeight->setTickInterval(5);
    rowHeight->addWidget(ui.announceAddToRowHeight, 1);
    layout->addLayout(rowHeight);
    layout->addStretch(1);
    return box;
}

QWidget* stylePage(QWidget* window, PreferencesUi& ui)
{
    auto* box = new QWidget(window);
    auto* grid = new QGridLayout(box);
    // Holds the addresses of the members of PreferencesUi, not their values, because those
    // pointers are still null here and the loop below fills them in.
    struct Row
    {
        const char* label;
        QMColorWell** well;
        QLineEdit** font;
        QPushButton** button;
        const QString* colorKey;
        const QString* fontKey;
    };
    const Row rows[] = {
        {QT_TRANSLATE_NOOP("PreferencesController", "Standard"), &ui.styleStandardColor,
         &ui.styleStandardFont, &ui.styleStandardFontButton, &Keys::StyleStandardColor,
         &Keys::StyleStandardFont},
        {QT_TRANSLATE_NOOP("PreferencesController", "Today"), &ui.styleTodayColor,
         &ui.styleTodayFont, &ui.styleTodayFontButton, &Keys::StyleTodayColor,
         &Keys::StyleTodayFont},
        {QT_TRANSLATE_NOOP("PreferencesController", "Locked"), &ui.styleLockedColor,
         &ui.styleLockedFont, &ui.styleLockedFontButton, &Keys::StyleLockedColor,
         &Keys::StyleLockedFont},
        {QT_TRANSLATE_NOOP("PreferencesController", "Missed"), &ui.styleMissedColor,
         &ui.styleMissedFont, &ui.styleMissedFontButton, &Keys::StyleMissedColor,
         &Keys::StyleMissedFont},
    };
    int r = 0;
    // Each label is translated first and then put into the longer names: "Today" gives "Today
    // colour", "Today font" and "Choose the Today font". The font field is read-only, so the
    // button beside it is the way to pick a font.
    for (const Row& row : rows) {
        const QString label = Texts::tr(row.label);
        grid->addWidget(new QLabel(label, box), r, 0);
        *row.well = named(new QMColorWell(*ui.colorPanel, box), Texts::tr("%1 colour").arg(label), *row.colorKey);
        *row.font = named(new QLineEdit(box), Texts::tr("%1 font").arg(label), *row.fontKey);
        (*row.font)->setReadOnly(true);
        (*row.font)->setMinimumWidth(180);
        *row.button = named(new QPushButton(Texts::tr("Font…"), box),
                            Texts::tr("Choose the %1 font").arg(label));
        grid->addWidget(*row.well, r, 1);
        grid->addWidget(*row.font, r, 2);
        grid->addWidget(*row.button, r, 3);
        ++r;
    }
    // After the four styles r is 4, so the background takes the fifth row. It has a colour but no
    // font, which leaves columns 2 and 3 empty.
    grid->addWidget(new QLabel(Texts::tr("Background"), box), r, 0);
    ui.styleBackgroundColor =
        named(new QMColorWell(*ui.colorPanel, box), Texts::tr("Background colour"), Keys::StyleBackgroundColor);
    // Its opacity is the announcement window's.
    ui.styleBackgroundColor->setAllowsAlpha(true);
    grid->addWidget(ui.styleBackgroundColor, r, 1);
    grid->setColumnStretch(2, 1);
    // Row 5 holds nothing and takes the spare height, which keeps the rows above together at the
    // top.
    grid->setRowStretch(r + 1, 1);
    return box;
}

QGroupBox* datesGroup(QWidget* window, PreferencesUi& ui)
{
    auto* box = new QGroupBox(Texts::tr("Dates"), window);
    auto* layout = new QVBoxLayout(box);
    ui.februarian = checkBox(box,
                             QT_TRANSLATE_NOOP("PreferencesController",
                                               "In common years, 29 February falls on 28 "
                                               "February (else on 1 March)"),
                             Keys::Februarian);
    ui.nickname =
        checkBox(box, QT_TRANSLATE_NOOP("PreferencesController", "Show nicknames instead of names"),
                 Keys::UseNickname);
    ui.announceDeceased = checkBox(
        box,
        QT_TRANSLATE_NOOP("PreferencesController",
                          "Announce people who have died (the card gives a date of death)"),
        Keys::AnnounceDeceased);
    layout->addWidget(ui.februarian);
    layout->addWidget(ui.nickname);
    layout->addWidget(ui.announceDeceased);
    layout->addWidget(new QLabel(Texts::tr("Keep a calendar feed (iCalendar) in this file:"), box));
    ui.calendarFeedPath = named(new QLineEdit(box), Texts::tr("Calendar feed file"),
                                Keys::CalendarFeedPath);
    // Shown only while the field is empty; text() stays an empty string and never returns this
    // word.
    ui.calendarFeedPath->setPlaceholderText(Texts::tr("None"));
    layout->addWidget(ui.calendarFeedPath);
    return box;
}

QWidget* addressBookPage(QWidget* window, PreferencesUi& ui, const PreferencesParts& parts)
{
    auto* box = new QWidget(window);
    auto* layout = new QVBoxLayout(box);
    ui.ignoreAddressBook =
        checkBox(box, QT_TRANSLATE_NOOP("PreferencesController", "Leave out the address book"),
                 Keys::IgnoreAddressBook);
    layout->addWidget(ui.ignoreAddressBook);
    layout->addWidget(new QLabel(Texts::tr("vCard folders and files:"), box));
    // Receives the address book and the settings itself. The stretch given to it below lets it
    // take the spare height, so this page needs no stretch at its end.
    ui.addressBookLocations = new AddressBookLocations(parts.addressBook, parts.settings, box);
    ui.addressBookLocations->setObjectName(Keys::AddressBookLocations);
    layout->addWidget(ui.addressBookLocations, 1);
    layout->addWidget(new QLabel(Texts::tr("Command to edit a person:"), box));
    ui.addressBookEditor =
        named(new QLineEdit(box), Texts::tr("Command to edit a person"), Keys::AddressBookEditor);
    // An example, not a default: with the field left empty, addressBookEditorAction() stores an
    // empty string.
    ui.addressBookEditor->setPlaceholderText(Texts::tr("x-terminal-emulator -e khard edit {uid}"));
    layout->addWidget(ui.addressBookEditor);
    auto* hint =
        new QLabel(Texts::tr("{uid} stands for the person's identifier, {file} for the file "
                             "of the card. The command is run without a shell."),
                   box);
    // Without wrapping, the hint would be one long line and its width would widen the section, and
    // with it the window.
    hint->setWordWrap(true);
    layout->addWidget(hint);
    return box;
}

QWidget* generalPage(QWidget* window, PreferencesUi& ui)
{
    auto* box = new QWidget(window);
    auto* layout = new QVBoxLayout(box);
    // No settings key is passed because startAtLoginAction() writes through Autostart, not the
    // settings store. The object name set next only makes the box findable.
    ui.startAtLogin =
        checkBox(box, QT_TRANSLATE_NOOP("PreferencesController", "Start at login"), QString());
    ui.startAtLogin->setObjectName(QStringLiteral("StartAtLogin"));
    // The key comes from Updater, and the change goes through the updater as well, in
    // automaticallyCheckForUpdateAction().
    ui.automaticallyCheckForUpdate =
        checkBox(box, QT_TRANSLATE_NOOP("PreferencesController", "Check for updates automatically"),
                 Updater::AutomaticallyCheckKey);
    layout->addWidget(ui.startAtLogin);
    layout->addWidget(ui.automaticallyCheckForUpdate);
    layout->addWidget(datesGroup(box, ui));
    layout->addStretch(1);
    return box;
}

// A section of the window: its controls at their natural size, scrolled only where the screen
// is smaller than that (a large scale on a small screen); Tab scrolls to the control it reaches.
class Section : public QScrollArea
{
public:
    explicit Section(QWidget* content, QWidget* parent) : QScrollArea(parent)
    {
        // Takes ownership of the page and moves it out of the window it was created in. The page
        // must already have its layout, or its contents would not show.
        setWidget(content);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        // Tab goes to the controls inside, not to the area.
        setFocusPolicy(Qt::NoFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Has to come after setWidget(), which switches this property on. Turned off here and on
        // the viewport, it lets the tab's own background show through.
        content->setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
    }
    // Unlike a scroll area's, not capped at a few dozen lines: the window opens as big as its
    // largest section wants, as far as the screen allows.
    QSize sizeHint() const override
    {
        const int f = 2 * frameWidth();
        // Takes the larger value in each direction: a hint of 400 × 300 with a minimum of 420 ×
        // 280 gives 420 × 300. widget() is not null, since the constructor sets it.
        return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(f, f);
    }
};

} // namespace

PreferencesUi buildPreferencesWindow(QWidget* window, const PreferencesParts& parts)
{
    PreferencesUi ui;
    ui.colorPanel = new QMColorPanel(window);
    auto* layout = new QVBoxLayout(window);
    auto* sections = new QTabWidget(window);
    sections->setObjectName(QStringLiteral("sections"));
    sections->setAccessibleName(Texts::tr("Sections"));
    sections->setDocumentMode(true);
    // A braced list is evaluated from left to right, so the pages are built in the order of their
    // tabs.
    const std::pair<QWidget*, QString> pages[] = {
        {announcementPage(window, ui, parts), Texts::tr("Announcement")},
        {windowPage(window, ui), Texts::tr("Window")},
        {stylePage(window, ui), Texts::tr("Style")},
        {addressBookPage(window, ui, parts), Texts::tr("Address Book")},
        {generalPage(window, ui), Texts::tr("General")},
    };
    for (const auto& [page, title] : pages)
        sections->addTab(new Section(page, sections), title);
    layout->addWidget(sections, 1);

    // Sits below the tabs, not in one, so a message remains visible whichever section is open. It
    // takes no room until showProblem() gives it a text.
    ui.problem = new QLabel(window);
    ui.problem->setObjectName(QStringLiteral("problem"));
    ui.problem->setWordWrap(true);
    ui.problem->setAccessibleDescription(Texts::tr("Problem"));
    ui.problem->hide();
    layout->addWidget(ui.problem);
    return ui;
}

QSize fittedWindowSize(const QWidget* window, const QSize& wanted, const QRect& available)
{
    // The window's frame stays on the screen too.
    const QSize room = available.size() - QSize(16, 48);
    // The order matters: the minimum is applied last and wins over the screen. With 1024 × 768
    // available, room is 1008 × 720, so a wanted 700 × 900 becomes 700 × 720, or taller if the
    // window's minimum is.
    return wanted.boundedTo(room).expandedTo(window->minimumSizeHint());
}

// The window's hint comes through its layout and the tab widget from Section::sizeHint(), so it
// covers the pages that are not in front too.
QSize preferencesWindowSize(const QWidget* window, const QRect& available)
{
    return fittedWindowSize(window, window->sizeHint(), available);
}
