/*
 * Ties the birthday announcer to what the user sees: the announcement window, the tray icon and
 * its menu, the dock badge, and requests for attention. setUp() builds and connects these once;
 * afterwards the code runs from signals and notifications. A refresh starts in the announcer and
 * comes back through updated(), which sizes the window, updates the badge and the tray menu, and
 * last decides whether to draw attention. Showing goes through presentWindow(), which finishes
 * loading the window on its first call. Two flags carry state between calls: m_forceNext lasts for
 * one refresh, and m_hiddenOnDeactivation remembers that the window was hidden here and not closed
 * by the user.
 */
#include "announcewindow/announcewindowcontroller.h"

#include "announce/announcecontroller.h"
#include "announce/announcetablemodel.h"
#include "announcewindow/announcecontextmenu.h"
#include "announcewindow/announcegeometry.h"
#include "announcewindow/announceicons.h"
#include "announcewindow/announceview.h"
#include "announcewindow/announcewindow.h"
#include "announcewindow/attentiondecision.h"
#include "announcewindow/centeredtextfieldcell.h"
#include "announcewindow/dockicon.h"
#include "announcewindow/traymenu.h"
#include "desktop/ui/attention.h"
#include "desktop/ui/screeninfo.h"
#include "desktop/ui/tray.h"
#include "platform/notificationcenter.h"
#include "platform/settingsstore.h"
#include "settings/archiving.h"
#include "settings/guivalues.h"
#include "settings/settingskeys.h"
#include "store/qmevents.h"

#include <QApplication>
#include <QHeaderView>
#include <QWindow>
#include <cmath>

AnnounceWindowController::AnnounceWindowController(const Parts& parts, QObject* parent)
    : QObject(parent), m_announcer(parts.announcer), m_screens(parts.screens),
      m_attention(parts.attention), m_tray(parts.tray), m_launcher(parts.launcher),
      m_openInAddressBook(parts.openInAddressBook)
{
    setUp();
}

SettingsStore& AnnounceWindowController::settings() const
{
    return m_announcer.store().settings();
}

AnnounceWindowController::~AnnounceWindowController()
{
    // The dock icon puts the standard icon back as it goes, while the tray is still there.
    delete m_dock;
    m_dock = nullptr;
    // The window and its table go now, while the model and the delegate the table uses still
    // exist; as children of this object those are freed only later, by QObject's destructor.
    m_window.reset();
}

void AnnounceWindowController::setUp()
{
    // The rows follow the announcer before this controller does (connected first).
    m_model = new AnnounceTableModel(m_announcer, this);
    m_window = std::make_unique<AnnounceWindow>();
    m_cell = new CenteredTextFieldCell(this);
    AnnounceView* table = m_window->view();
    table->setItemDelegate(m_cell);
    table->setModel(m_model);
    m_cell->setSpacing(table->cellSpacing());
    connect(m_model, &QAbstractItemModel::modelReset, m_cell,
            &CenteredTextFieldCell::clearPictures);

    m_contextMenu = new AnnounceContextMenu(table, m_announcer.store().notifications(), m_launcher,
                                            m_openInAddressBook, this);
    // The lambda reaches m_contextMenu through this object, which holds because the destructor
    // frees the window, and the view with it, first.
    table->setMenuProvider([this](const QMEventPtr& event, QWidget* parent) {
        return m_contextMenu->menuForEvent(event, parent);
    });
    connect(m_contextMenu, &AnnounceContextMenu::showInListRequested, this,
            &AnnounceWindowController::showInListRequested);

    m_dock = new DockIcon(m_announcer.store(), m_tray);
    m_trayMenu = new TrayMenu(this);
    connect(m_trayMenu, &TrayMenu::showBirthdaysRequested, this,
            &AnnounceWindowController::showWindow);
    connect(m_trayMenu, &TrayMenu::showInListRequested, this,
            &AnnounceWindowController::showInListRequested);
    connect(m_trayMenu, &TrayMenu::showAllBirthdaysRequested, this,
            &AnnounceWindowController::showAllBirthdaysRequested);
    connect(m_trayMenu, &TrayMenu::preferencesRequested, this,
            &AnnounceWindowController::preferencesRequested);
    connect(m_trayMenu, &TrayMenu::quitRequested, this, &AnnounceWindowController::quitRequested);
    // Built again at each opening, because the entries are made for the current date, which may
    // have moved on since the last refresh.
    connect(m_trayMenu->menu(), &QMenu::aboutToShow, this, [this] {
        rebuildTrayMenu(m_announcer.birthdaysToAnnounce());
    });
    m_tray.setIcon(AnnounceIcons::application());
    m_tray.setToolTip(tr("Birthdays"));
    m_tray.setContextMenu(m_trayMenu->menu());
    m_tray.setVisible(true);
    // A click on the tray icon is a reopen of the running program.
    connect(&m_tray, &Tray::activated, this, [this] {
        // Posted instead of calling showWindow(), so that a click follows the rules of
        // applicationReopen(): nothing happens while the window is visible, or while the list is
        // empty and the user wants no empty window.
        m_announcer.store().notifications().post(Notifications::ApplicationReopen, this);
    });
    connect(&m_attention, &Attention::notificationActivated, this,
            &AnnounceWindowController::showWindow);
    // A screen that comes, goes or changes its usable area may leave less room for the rows.
    connect(&m_screens, &ScreenInfo::changed, this, &AnnounceWindowController::replaceWindow);

    connect(m_window.get(), &AnnounceWindow::closing, this,
            &AnnounceWindowController::windowShouldClose);
    // Connected before the showWindow() at the end, whose first refresh has to arrive in
    // updated().
    connect(&m_announcer, &AnnounceController::updated, this, &AnnounceWindowController::updated);
    auto& center = m_announcer.store().notifications();
    connect(&center, &NotificationCenter::windowAlphaNotification, this,
            [this](const Notification&) { setWindowAlpha(); });
    connect(&center, &NotificationCenter::prefsChangedNotification, this,
            &AnnounceWindowController::prefsChanged);
    connect(&center, &NotificationCenter::screenRectChanged, this,
            &AnnounceWindowController::screenChanged);
    connect(&center, &NotificationCenter::applicationReopen, this,
            &AnnounceWindowController::applicationReopen);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &AnnounceWindowController::applicationStateChanged);

    // Shown, the window's first refresh fills the tray menu.
    if (m_announcer.birthdaysToAnnounce().isEmpty() &&
        settings().boolForKey(Keys::AnnounceDontShowIfEmpty)) {
        // Nothing is shown on this path, so the menu is filled directly. The window stays unloaded
        // until the first presentWindow().
        rebuildTrayMenu(m_announcer.birthdaysToAnnounce());
        return;
    }
    showWindow();
}

QWidget* AnnounceWindowController::window() const
{
    return m_window.get();
}

AnnounceView* AnnounceWindowController::view() const
{
    return m_window->view();
}

QMenu* AnnounceWindowController::trayMenu() const
{
    return m_trayMenu->menu();
}

QWindow* AnnounceWindowController::windowHandle() const
{
    if (!m_window->windowHandle())
        m_window->winId(); // the native window, so that a hidden one can be marked too
    return m_window->windowHandle();
}

// Runs once, from presentWindow() and before the first show(), so the window first appears with
// its layering flag and colour already set.
void AnnounceWindowController::windowDidLoad()
{
    updateLayeringState();
    setWindowAlpha();
}

void AnnounceWindowController::presentWindow(bool activate)
{
    // The flag is set before the work: updateView() can lead through updated() to drawAttention(),
    // which may itself ask for the window, and the load must not start a second time from there.
    if (!m_loaded) {
        m_loaded = true;
        windowDidLoad();
        updateView();
    }
    // An explicit show settles the matter, so the next activation of the application has nothing
    // to bring back.
    m_hiddenOnDeactivation = false;
    m_window->setComposited(m_screens.isCompositing());
    const bool wasHidden = !m_window->isVisible();
    if (wasHidden)
        replaceWindow(); // a corner chosen while it was hidden
    // Qt reads this attribute during show(), so it has to be set before. It is written on every
    // call because an earlier one may have left the opposite value.
    m_window->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    m_window->show();
    m_window->raise();
    if (wasHidden) {
        // It opens on its first rows: the missed and today's.
        view()->setCurrentIndex(QModelIndex());
        view()->scrollToTop();
    }
    if (activate)
        m_window->activateWindow();
}

void AnnounceWindowController::updateForcingDisplay(bool force)
{
    // The announcer's updateView() takes no argument, so the wish travels in this member until
    // updated() picks it up.
    m_forceNext = force;
    m_announcer.updateView(); // computes the selection and comes back through updated()
}

void AnnounceWindowController::updated(const QMEventList& oldList, bool firstCheckToday)
{
    const bool force = m_forceNext;
    // Cleared before anything else runs, so a refresh the announcer later starts by itself is not
    // forced too.
    m_forceNext = false;
    resolveStyles();
    positionWindowWithSize(windowSizeAfterResizingColumns(), false);
    dockBang(false);
    const QMEventList list = m_announcer.birthdaysToAnnounce();
    rebuildTrayMenu(list);
    // Comes last, so that a window shown by drawAttention() already has its new size and the tray
    // menu its new entries.
    if (shouldDrawAttention(force, oldList, list, firstCheckToday,
                            AnnounceController::announceDateComponents()))
        drawAttention();
}

void AnnounceWindowController::rebuildTrayMenu(const QMEventList& list)
{
    m_trayMenu->rebuild(list, QMEvent::currentDateComponents(),
                        m_screens.primaryAvailableGeometry().height());
}

void AnnounceWindowController::drawAttention()
{
    const SettingsStore& settings = this->settings();
    // The user is busy elsewhere: shown, marked urgent, but the keyboard stays where it is.
    if (!m_window->isVisible() && settings.boolForKey(Keys::AnnounceInitialShow))
        showWindowWithoutActivating();
    if (settings.boolForKey(Keys::AnnounceBounceDockIcon)) {
        // windowHandle() creates the native window if need be, so the request has a target even
        // when the window was never shown.
        m_attention.requestUserAttention(windowHandle());
        showNotification();
    }
    if (settings.boolForKey(Keys::AnnouncePlaySound))
        m_attention.playSound();
}

void AnnounceWindowController::showNotification()
{
    // A few lines a notification can show; the window has the rest.
    constexpr qsizetype MaxLines = 8;
    const DateComponents day = AnnounceController::announceDateComponents();
    const QMEventList named = eventsToNotify(m_announcer.birthdaysToAnnounce(), day);
    // The list can be empty here although the window has already been marked for attention; only
    // the notification is dropped.
    if (named.isEmpty())
        return;
    QStringList lines =
        TrayMenu::lines(named.mid(0, MaxLines), QMEvent::currentDateComponents(), QLocale());
    for (QString& line : lines)
        line = line.trimmed();
    // With 11 events, the first 8 are passed on for lines and the last line counts 3 more; with
    // exactly 8 no such line is added.
    if (named.size() > MaxLines)
        lines.append(tr("and %n more", nullptr, int(named.size() - MaxLines)));
    m_attention.showNotification(
        tr("Birthdays"), lines.join(QLatin1Char('\n')), tr("Show Birthdays"),
        isPressing(named, day) ? Attention::Urgency::Normal : Attention::Urgency::Low);
}

// The opacity is the alpha of the background colour, not a property of the window. Without a
// stored colour the panel is white with alpha 230 of 255, about 90 percent.
void AnnounceWindowController::setWindowAlpha()
{
    m_window->setBackgroundColor(
        toQColor(Archiving::colorForKey(Keys::StyleBackgroundColor, settings())
                     .value_or(RgbaColor::fromRgb8(255, 255, 255, 230))));
}

void AnnounceWindowController::dockBlink()
{
    m_dock->blinkDockBang();
}

void AnnounceWindowController::dockBang(bool force)
{
    m_dock->dockBang(force);
}

void AnnounceWindowController::restoreDockIcon()
{
    m_dock->restore();
}

bool AnnounceWindowController::isBadgeShown() const
{
    return m_dock->isBadgeShown();
}

bool AnnounceWindowController::isBlinking() const
{
    return m_dock->isBlinking();
}

// Layering 1 keeps the window above others, 2 hides it whenever the application is not active, and
// any other value leaves it an ordinary window. Visibility is noted first because the steps below
// may hide the window; it is shown again only if it was visible, so a closed window stays closed.
void AnnounceWindowController::updateLayeringState()
{
    const qint64 layering = settings().integerForKey(Keys::AnnounceLayering);
    const bool floating = layering == 1;
    const bool wasVisible = m_window->isVisible();
    if (layering == 2)
        m_window->hide();
    if (m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != floating)
        m_window->setWindowFlag(Qt::WindowStaysOnTopHint, floating); // hides a shown window
    m_hidesOnDeactivate = layering == 2;
    if (wasVisible && !m_window->isVisible()) {
        m_window->show();
        m_window->raise();
    }
}

// Every state but active counts as leaving. If a second such state follows, the window is already
// hidden and the flag keeps its value, so activation still brings the window back. A window that
// was not visible on leaving is not marked, and so does not appear by itself.
void AnnounceWindowController::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        if (m_hiddenOnDeactivation) {
            m_hiddenOnDeactivation = false;
            m_window->show();
        }
        return;
    }
    if (m_hidesOnDeactivate && m_window->isVisible()) {
        m_hiddenOnDeactivation = true;
        m_window->hide();
    }
}

// Reached through closing(), while the close event is still being handled. It returns nothing and
// so cannot refuse the close; it only tidies up and, if the user chose so, asks to quit.
void AnnounceWindowController::windowShouldClose()
{
    m_attention.cancelUserAttentionRequest(windowHandle());
    // Otherwise the next activation could reopen a window the user has closed.
    m_hiddenOnDeactivation = false;
    if (settings().boolForKey(Keys::AnnounceCloseQuits))
        Q_EMIT quitRequested();
}

void AnnounceWindowController::applicationReopen(const Notification&)
{
    if (m_window->isVisible())
        return;
    // The same test as at the end of setUp(), so a reopen shows no empty window that the start
    // would have held back.
    if (m_announcer.birthdaysToAnnounce().isEmpty() &&
        settings().boolForKey(Keys::AnnounceDontShowIfEmpty))
        return;
    showWindow();
}

void AnnounceWindowController::screenChanged(const Notification&)
{
    updateView();
    dockBang(true);
}

// Only the layering is read again here, as updated() does not touch it; the background colour has
// a notification of its own.
void AnnounceWindowController::prefsChanged(const Notification&)
{
    // The announcer refreshes on the same notification.
    updateLayeringState();
}
